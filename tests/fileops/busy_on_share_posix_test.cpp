// A file the share's server still holds open cannot be renamed (smbnetfs answers EBUSY), and the
// client hears of a close only after the program has moved on: a copy written under a name of
// ours may still be open on the server when it is renamed onto its place. The rename waits out
// such a moment; a file that stays open is reported busy, and stays where it was.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/fileops/file_ops.h"
#include "support/smb_share.h"

namespace oxl::fileops {
namespace {

using Names = std::vector<std::string>;

class BusyOnShare : public test::SmbShareTest {
 protected:
  // held.txt on the share, opened through the client, as a copy just written is.
  int HoldOpen() {
    share().File("held.txt", "contenu");
    const int fd = ::open(share().Path("held.txt").c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    return fd;
  }
};

TEST_F(BusyOnShare, ARenameWaitsForTheClientToLetGoOfTheFile) {
  const int fd = HoldOpen();
  std::thread closer([fd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(fd);
  });
  const platform::FileError error =
      platform::RenameEntry(share().Path("held.txt"), share().Path("moved.txt"), false);
  closer.join();
  EXPECT_FALSE(error) << error.message();
  EXPECT_EQ(ServedNames(""), (Names{"moved.txt"}));
}

TEST_F(BusyOnShare, AFileThatStaysOpenIsReportedBusyAndKeptUnderItsName) {
  const int fd = HoldOpen();
  const platform::FileError error =
      platform::RenameEntry(share().Path("held.txt"), share().Path("moved.txt"), false);
  ::close(fd);
  EXPECT_EQ(error, std::errc::device_or_resource_busy) << error.message();
  EXPECT_EQ(ServedNames(""), (Names{"held.txt"}));
  EXPECT_EQ(share().Read("held.txt"), "contenu");
}

}  // namespace
}  // namespace oxl::fileops
