// A case-insensitive folder on Linux, as a FAT stick or a Windows share gives one: the mirror
// tests/support/caseless_mirror.c serves a temporary folder through FUSE (or, on request, the
// latency mirror, which serves it as a share's server does). Each test gets its own
// mount, taken down with everything in it at the end, whether the test passed or not. Where the
// machine cannot give one (no libfuse when the tests were configured, no /dev/fuse, mounting
// not permitted), the test is skipped with the reason.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_tree.h"

namespace oxl::test {

class CaselessMount {
 public:
  // A new, empty case-insensitive folder, mounted and serving; nothing when this machine cannot
  // give one, with the reason in `why_not`. With `delay_us`, each request that names a path
  // waits that long first, as a share answering after a round trip.
  static std::unique_ptr<CaselessMount> Start(std::string& why_not, unsigned delay_us = 0);
  // The same from the latency mirror (tests/support/latency_mirror.c), which ignores no letter
  // case but serves the stored folder as a share's server does: each request answered after a
  // round trip of 1 ms, each path resolved afresh in the stored folder, nothing kept. With
  // `failing_lists`, a folder whose name begins with "unlistable" opens but each read of its
  // entries fails (EINVAL, as on davfs2), and one whose name begins with "cut-short" gives its
  // first batch of entries, then fails (EIO).
  static std::unique_ptr<CaselessMount> StartLatencyMirror(std::string& why_not,
                                                           bool failing_lists = false);
  ~CaselessMount();
  CaselessMount(const CaselessMount&) = delete;
  CaselessMount& operator=(const CaselessMount&) = delete;

  // The mounted folder as UTF-8 path text with the trailing delimiter, and paths inside it.
  std::string Root() const;
  std::string Path(std::string_view relative) const;
  std::filesystem::path FsPath(std::string_view relative) const;
  // The same place in the folder the mirror serves, where the names are stored as they are.
  std::filesystem::path StoredPath(std::string_view relative) const;

  // Through the mount.
  void Folder(std::string_view relative) const;
  void File(std::string_view relative, std::string_view content = "x") const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // The names a folder holds, sorted: as the mount lists them, and as they are stored.
  std::vector<std::string> Names(std::string_view folder) const;
  std::vector<std::string> StoredNames(std::string_view folder) const;

 private:
  CaselessMount() = default;
  bool Mount(std::string& why_not, unsigned delay_us);
  void Unmount();

  bool latency_ = false;  // the latency mirror rather than the case-insensitive one
  bool failing_lists_ = false;
  TempTree tree_;  // stored/ is served at mounted/; mirror.log holds what the mirror says
  pid_t mirror_ = -1;
};

// The fixture: mount() is the test's own case-insensitive folder, or the test is skipped. A
// fixture that adds its own SetUp returns from it when IsSkipped() after this one's.
class CaselessMountTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  CaselessMount& mount() const { return *mount_; }

 private:
  std::unique_ptr<CaselessMount> mount_;
};

}  // namespace oxl::test
