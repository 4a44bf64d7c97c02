// A real SMB share, as the school's share is met: a Samba server on the loopback serving a folder
// of the build tree, mounted through the FUSE SMB client smbnetfs (Linux) and seen as
// \\serveur\partage by the Windows build under Wine. The test run starts it once before the tests
// that need it and stops it after them (the CTest fixture smb_share, tools/smb-share.sh). Each
// test gets a folder of its own on the share, removed at the end; where this machine cannot give
// a share (no FUSE, not root), the test is skipped with the reason.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_tree.h"

namespace oxl::test {

class SmbShareTest : public ::testing::Test {
 protected:
  // The client the test goes through.
  enum class Client {
    kSmbnetfs,  // Linux: smbnetfs; Windows: \\serveur\partage, Wine over smbnetfs
    kGvfs,      // Linux: gvfs-fuse, the desktop's view of its SMB mounts
    kRclone,    // Linux: rclone's FUSE mount of its smb remote
  };
  explicit SmbShareTest(Client client = Client::kSmbnetfs) : client_(client) {}

  void SetUp() override;
  void TearDown() override;

  // The test's folder on the share, through the client: what the program is given.
  TempTree& share() const { return *share_; }
  // The same place on the server's side, in the folder Samba serves: changes made there are
  // those of another user of the share.
  std::filesystem::path ServedPath(std::string_view relative) const;
  std::vector<std::string> ServedNames(std::string_view folder) const;

 private:
  Client client_;
  std::unique_ptr<TempTree> share_;
  std::filesystem::path served_;  // the test's folder, server side
};

// The same share as the Linux desktop mounts it, through gvfs-fuse.
class GvfsShareTest : public SmbShareTest {
 protected:
  GvfsShareTest() : SmbShareTest(Client::kGvfs) {}
};

// The same share through rclone's FUSE mount (Linux only). That client keeps letter case where
// the server ignores it: a name written in another spelling than the one the server holds is
// written into the file the server holds, and the view then lists both spellings. Its inode
// numbers come from the path, one for each spelling; it carries out a rename over an existing
// file as a removal then a rename; it keeps folder listings for minutes, so a test sets its
// folder up through share(), not on the server's side, and checks the server's side after.
class RcloneShareTest : public SmbShareTest {
 protected:
  RcloneShareTest() : SmbShareTest(Client::kRclone) {}
};

}  // namespace oxl::test
