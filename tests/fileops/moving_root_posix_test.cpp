// A command on a share whose search root is renamed and replaced on the server's side while the
// command runs. The server resolves every path afresh, so without a check the rest of the
// command would act in the other folder. The latency mirror serves the tree as such a server
// does; the swap is made in the folder it serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/batch_commands.h"
#include "platform/fileops/file_error.h"
#include "support/caseless_mount.h"
#include "support/found_lists.h"
#include "support/recording_view.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;

TEST(CommandsOnAMovingRoot, DeleteStopsOnceTheRootIsReplacedAndTouchesNothingInTheNewFolder) {
  std::string why_not;
  const auto mount = test::CaselessMount::StartLatencyMirror(why_not);
  if (!mount)
    GTEST_SKIP() << "no latency mirror on this machine: " << why_not;
  constexpr int kFiles = 200;
  std::vector<std::string> paths;
  fs::create_directories(mount->StoredPath("racine"));
  fs::create_directories(mount->StoredPath("remplacante"));
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = std::to_string(i).append(".txt");
    std::ofstream(mount->StoredPath("racine/" + name)) << "ancien";
    std::ofstream(mount->StoredPath("remplacante/" + name)) << "autre";
    paths.push_back(mount->Path("racine/" + name));
  }
  test::RecordingView view;
  int progress_calls = 0;
  bool swapped = false;
  // Once the command is under way: the root renamed, another folder put under its name.
  view.on_command_progress = [&] {
    if (++progress_calls != 2)
      return;
    fs::rename(mount->StoredPath("racine"), mount->StoredPath("ancienne"));
    fs::rename(mount->StoredPath("remplacante"), mount->StoredPath("racine"));
    swapped = true;
  };
  const std::string root = mount->Path("racine") + "/";
  const CommandOutcome outcome =
      DeleteFilesExecute(view, test::ListOf(search::kFileImage, paths, root));
  EXPECT_TRUE(outcome.stopped);

  ASSERT_TRUE(swapped) << "the command ended before the root could be swapped";
  EXPECT_EQ(
      std::distance(fs::directory_iterator(mount->StoredPath("racine")), fs::directory_iterator()),
      kFiles)
      << "files deleted in the folder that took the root's place";
  ASSERT_EQ(view.file_errors.size(), 1u);
  EXPECT_EQ(
      view.file_errors.front(),
      core::texts::StoppedFolderMoved(root, core::FileErrorReason(platform::FileErrc::kRootMoved)));
  const auto left = std::distance(fs::directory_iterator(mount->StoredPath("ancienne")),
                                  fs::directory_iterator());
  EXPECT_GT(left, 0);
  EXPECT_LT(left, kFiles);
  EXPECT_EQ(view.count_text,
            core::texts::StoppedCount(
                core::texts::kDeleteStopped,
                core::texts::FilesDeleted(static_cast<std::size_t>(kFiles - left))));
}

}  // namespace
}  // namespace oxl::fileops
