#include "support/smb_share.h"

#include <algorithm>
#include <fstream>
#include <system_error>

// Where the test run's fixture says whether the share is up (tools/smb-share.sh fixture-up).
#ifndef OXL_SMB_SHARE_STATE
#define OXL_SMB_SHARE_STATE ""
#endif
// Under Wine, the server whose share "partage" the program is given as a UNC name; on Linux the
// client's mount, which the fixture's file names.
#ifndef OXL_SMB_SHARE_SERVER
#define OXL_SMB_SHARE_SERVER ""
#endif
// Under Wine, the prefix put before the server's Unix paths to reach them (Wine's drive z:).
#ifndef OXL_SMB_UNIX_PATH_PREFIX
#define OXL_SMB_UNIX_PATH_PREFIX ""
#endif

namespace oxl::test {

namespace fs = std::filesystem;

namespace {

struct ShareState {
  std::string why_not;  // empty when the share is up
  fs::path share;
  fs::path served;
  std::string gvfs_why_not;
  fs::path gvfs;
  std::string rclone_why_not;
  fs::path rclone;
};

ShareState ReadShareState() {
  ShareState state;
  const fs::path file = FromUtf8(std::string(OXL_SMB_SHARE_STATE) + "/share.txt");
  std::ifstream in(file);
  if (!in) {
    state.why_not = Utf8(file) +
                    " is missing: the share's fixture (the test smb_share_up, which ctest runs "
                    "first) did not start a share, and its output says why (it needs root)";
    return state;
  }
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t equal = line.find('=');
    if (equal == std::string::npos)
      continue;
    const std::string key = line.substr(0, equal);
    const std::string value = line.substr(equal + 1);
    if (key == "unavailable")
      state.why_not = value;
    else if (key == "share")
      state.share = FromUtf8(std::string(OXL_SMB_SHARE_SERVER).empty()
                                 ? value
                                 : "\\\\" + std::string(OXL_SMB_SHARE_SERVER) + "\\partage");
    else if (key == "served")
      state.served = FromUtf8(OXL_SMB_UNIX_PATH_PREFIX + value);
    else if (key == "gvfs")
      state.gvfs = FromUtf8(value);
    else if (key == "gvfs-unavailable")
      state.gvfs_why_not = value;
    else if (key == "rclone")
      state.rclone = FromUtf8(value);
    else if (key == "rclone-unavailable")
      state.rclone_why_not = value;
  }
  if (state.gvfs.empty() && state.gvfs_why_not.empty())
    state.gvfs_why_not = "the share's fixture did not mount it through gvfs";
  if (state.rclone.empty() && state.rclone_why_not.empty())
    state.rclone_why_not = "the share's fixture did not mount it through rclone";
  if (state.why_not.empty() && (state.share.empty() || state.served.empty()))
    state.why_not = "the share's fixture left an incomplete " + Utf8(file);
  return state;
}

}  // namespace

void SmbShareTest::SetUp() {
  static const ShareState state = ReadShareState();
  if (!state.why_not.empty())
    GTEST_SKIP() << "no SMB share on this machine: " << state.why_not;
  if (client_ == Client::kGvfs && !state.gvfs_why_not.empty())
    GTEST_SKIP() << "no gvfs view of the SMB share on this machine: " << state.gvfs_why_not;
  if (client_ == Client::kRclone && !state.rclone_why_not.empty())
    GTEST_SKIP() << "no rclone view of the SMB share on this machine: " << state.rclone_why_not;
  share_ = std::make_unique<TempTree>(client_ == Client::kGvfs     ? state.gvfs
                                      : client_ == Client::kRclone ? state.rclone
                                                                   : state.share);
  served_ = state.served / share_->FsPath("").parent_path().filename();
  ASSERT_TRUE(fs::is_directory(served_)) << Utf8(served_);
}

void SmbShareTest::TearDown() {
  share_.reset();
  // What the client could not remove: rclone's view may still list a second spelling of a file
  // the server has already removed, and the removal through it stops there.
  std::error_code ignored;
  if (!served_.empty())
    fs::remove_all(served_, ignored);
}

fs::path SmbShareTest::ServedPath(std::string_view relative) const {
  return (served_ / FromUtf8(relative)).make_preferred();
}

std::vector<std::string> SmbShareTest::ServedNames(std::string_view folder) const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(ServedPath(folder)))
    names.push_back(Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace oxl::test
