// oxl on the real SMB share through smbnetfs while
// the kernel forgets the share's folders, as it does on a desktop short of memory or after a walk
// of a large tree: smbnetfs then makes up another inode number for the same folder when it is next
// asked for it. Nothing moved on the server, so nothing may be taken for a folder moved or replaced
// there: every entry is done. (gvfs-fuse makes up a new number also when the server replaced a
// folder, and within the whole second its times show that is all that tells: there the number is
// still compared, and a command may stop on a folder the kernel forgot.)
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli/oxl_program.h"
#include "core/texts.h"
#include "support/smb_share.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

constexpr int kFolders = 60;

// The Linux kernel's switch that drops its unused folder entries and inodes. (Wine refuses to
// open it for writing, so the Windows build's test of the same is left out.)
constexpr char kDropCaches[] = "/proc/sys/vm/drop_caches";

// Drops the kernel's unused folder entries and inodes, every FUSE client's among them, until
// it is destroyed; nothing when this process may not (only root may).
class KernelForgetting {
 public:
  KernelForgetting() {
    if (!std::ofstream(kDropCaches))
      return;
    able_ = true;
    dropper_ = std::thread([this] {
      while (!done_) {
        std::ofstream(kDropCaches) << "2\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~KernelForgetting() {
    done_ = true;
    if (dropper_.joinable())
      dropper_.join();
  }
  KernelForgetting(const KernelForgetting&) = delete;
  KernelForgetting& operator=(const KernelForgetting&) = delete;
  bool Able() const { return able_; }

 private:
  bool able_ = false;
  std::atomic<bool> done_{false};
  std::thread dropper_;
};

// The public folder of class `i`, below the share's test folder (appended piece by piece, which
// keeps g++ from a false warning on `"..." + std::to_string(...)`).
std::string PublicFolder(int i) {
  std::string folder = "ecole/classe";
  folder.append(std::to_string(10 + i)).append("/public");
  return folder;
}

template <typename Client>
class ForgetfulClient : public Client {};

using Clients = ::testing::Types<SmbShareTest>;
TYPED_TEST_SUITE(ForgetfulClient, Clients);

TYPED_TEST(ForgetfulClient, NoFolderIsTakenForOneMovedAndEveryEntryIsDone) {
  for (int i = 0; i < kFolders; ++i)
    this->share().Folder(PublicFolder(i));
  TempTree elsewhere;
  elsewhere.File("reglement.pdf", "nouveau");
  for (const char* command : {"copy", "delete"}) {
    SCOPED_TRACE(command);
    ProgramRun run;
    {
      const KernelForgetting forgetting;
      if (!forgetting.Able())
        GTEST_SKIP() << "only root may make the kernel forget its folders";
      run = std::string(command) == "copy"
                ? Oxl({"copy", this->share().Path("ecole"), "public",
                       elsewhere.Path("reglement.pdf")})
                : Oxl({"delete", this->share().Path("ecole"), "reglement.pdf"});
    }
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(LastLine(run.error), std::string(command) == "copy"
                                       ? core::texts::FilesCopied(kFolders)
                                       : core::texts::FilesDeleted(kFolders));
    for (int i = 0; i < kFolders; ++i) {
      const std::string file = PublicFolder(i) + "/reglement.pdf";
      EXPECT_EQ(std::filesystem::exists(this->ServedPath(file)), std::string(command) == "copy")
          << file;
    }
  }
}

}  // namespace
}  // namespace oxl::test
