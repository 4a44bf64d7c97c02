// One status query per name, and an entry's folder resolved once beneath the root: what a name
// is and what the questions of its path answer, the link that leads out of the tree, the folder
// swapped for a link once resolved, and entries of one tree worked on from several threads at
// once.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fileops/shell_file_ops.h"
#include "platform/fileops/entry_folder.h"
#include "platform/fileops/file_system.h"
#include "platform/fileops/file_system_kind_posix.h"
#include "platform/walk/unique_fd_posix.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::platform {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

struct KindCase {
  const char* name;
  EntryKind kind;
  bool same_file_as_target;  // leads to "root/target.txt"
  bool source_file;          // what a copy can take as its source
  bool leads_to_folder;      // a folder, links followed
};

class StatEntryKinds : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override {
    tree.File("root/target.txt");
    tree.Folder("root/folder");
    tree.File("outside.txt");
    fs::create_symlink("target.txt", tree.FsPath("root/to-file"));
    fs::create_directory_symlink("folder", tree.FsPath("root/to-folder"));
    fs::create_symlink("nowhere", tree.FsPath("root/dangling"));
    fs::create_symlink("../outside.txt", tree.FsPath("root/to-outside"));
    ASSERT_EQ(::mkfifo(tree.Path("root/pipe").c_str(), 0644), 0);
  }
  TempTree tree;
};

TEST_P(StatEntryKinds, OneQueryTellsWhatTheNameIsAndWhichFileItLeadsTo) {
  const TreeScope scope(tree.Path("root"));
  const EntryFolder folder(scope, tree.Path("root/target.txt"));
  ASSERT_FALSE(folder.error());
  const EntryStatus status = folder.Stat(GetParam().name);
  EXPECT_EQ(status.kind, GetParam().kind);
  EXPECT_EQ(status.Exists(), GetParam().kind != EntryKind::kMissing);
  // The same answer as the status of the whole path.
  const EntryStatus by_path = StatEntry(tree.Path("root/") + GetParam().name);
  EXPECT_EQ(by_path.kind, status.kind);
  EXPECT_EQ(SameEntry(by_path, status), status.Exists());
  EXPECT_EQ(SameFile(status, folder.Stat("target.txt")), GetParam().same_file_as_target);
}

// The questions asked of a path alone answer as its status does.
TEST_P(StatEntryKinds, EachQuestionOfAPathIsAnsweredByItsStatus) {
  const std::string path = tree.Path("root/") + GetParam().name;
  const bool exists = GetParam().kind != EntryKind::kMissing;
  EXPECT_EQ(EntryExists(path), exists);
  EXPECT_EQ(IsFolderEntry(path), GetParam().kind == EntryKind::kFolder);
  EXPECT_EQ(SourceFileExists(path), GetParam().source_file);
  EXPECT_EQ(DirectoryExists(path), GetParam().leads_to_folder);
  EXPECT_EQ(FileExists(path), exists && !GetParam().leads_to_folder);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StatEntryKinds,
    ::testing::Values(KindCase{"missing", EntryKind::kMissing, false, false, false},
                      KindCase{"target.txt", EntryKind::kFile, true, true, false},
                      KindCase{"folder", EntryKind::kFolder, false, false, true},
                      KindCase{"to-file", EntryKind::kLinkToFile, true, true, false},
                      KindCase{"to-folder", EntryKind::kLinkToFolder, false, false, true},
                      KindCase{"dangling", EntryKind::kDanglingLink, false, false, false},
                      KindCase{"to-outside", EntryKind::kLinkToFile, false, true, false},
                      KindCase{"pipe", EntryKind::kOther, false, true, false}),
    [](const ::testing::TestParamInfo<KindCase>& param_info) {
      std::string name = param_info.param.name;
      for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(EntryFolder, AFolderThatLeadsOutOfTheTreeIsNeverResolved) {
  TempTree tree;
  tree.File("root/a/notes.txt", "inside");
  tree.File("outside/notes.txt", "outside");
  fs::create_directory_symlink("../outside", tree.FsPath("root/out"));
  const TreeScope scope(tree.Path("root"));
  const EntryFolder folder(scope, tree.Path("root/out/notes.txt"));
  EXPECT_EQ(folder.error(), FileErrc::kOutsideTree);
  EXPECT_EQ(folder.RemoveFile("notes.txt"), FileErrc::kOutsideTree);
  EXPECT_FALSE(folder.Stat("notes.txt").Exists());
  EXPECT_TRUE(tree.Exists("outside/notes.txt"));
}

// Once resolved, the folder is the one that was open: swapped for a link that leads out of the
// tree, it leads nothing there.
TEST(EntryFolder, AFolderSwappedForALinkOnceResolvedStillActsInTheFolderItOpened) {
  TempTree tree;
  tree.File("root/a/notes.txt", "inside");
  tree.File("root/a/old.txt", "old");
  tree.File("outside/notes.txt", "outside");
  tree.File("outside/old.txt", "outside");
  tree.File("modele.txt", "new");
  const TreeScope scope(tree.Path("root"));
  const EntryFolder folder(scope, tree.Path("root/a/notes.txt"));
  ASSERT_FALSE(folder.error());
  fs::rename(tree.FsPath("root/a"), tree.FsPath("root/a.moved"));
  fs::create_directory_symlink(tree.FsPath("outside"), tree.FsPath("root/a"));

  EXPECT_FALSE(folder.RemoveFile("old.txt"));
  CopyRequest request;
  request.replace_existing = true;
  request.temporary = ".~notes.txt.000000000000.tmp";
  EXPECT_FALSE(folder.CopyInto(tree.Path("modele.txt"), StatEntry(tree.Path("modele.txt")),
                               "notes.txt", request));
  EXPECT_EQ(tree.Read("outside/notes.txt"), "outside");
  EXPECT_EQ(tree.Read("outside/old.txt"), "outside");
  EXPECT_EQ(tree.Read("root/a.moved/notes.txt"), "new");
  EXPECT_FALSE(tree.Exists("root/a.moved/old.txt"));
}

// The primitives keep no state of their own between entries: copies into many folders of one
// tree, reached through absolute links that stay inside it (each judged by the tree's shared
// record of folders), run on several threads at once.
TEST(EntryFolder, CopiesOfOneTreeRunOnSeveralThreadsAtOnce) {
  TempTree tree;
  constexpr int kThreads = 4;
  constexpr int kEach = 25;
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kEach; ++i)
      tree.Folder("root/real/t" + std::to_string(t) + "/f" + std::to_string(i));
    fs::create_directory_symlink(tree.FsPath("root/real/t" + std::to_string(t)),
                                 tree.FsPath("root/l" + std::to_string(t)));
  }
  tree.File("modele.txt", "new");
  const TreeScope scope(tree.Path("root"));
  std::vector<std::thread> threads;
  std::vector<int> copied(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      test::RecordingView view;
      for (int i = 0; i < kEach; ++i) {
        const std::string dest =
            tree.Path("root/l" + std::to_string(t) + "/f" + std::to_string(i)) + "/modele.txt";
        if (fileops::ShellCopyFile(view, tree.Path("modele.txt"), dest, scope) ==
            fileops::EntryOutcome::kDone) {
          ++copied[t];
        }
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(copied[t], kEach);
    for (int i = 0; i < kEach; ++i) {
      EXPECT_EQ(
          tree.Read("root/real/t" + std::to_string(t) + "/f" + std::to_string(i) + "/modele.txt"),
          "new");
    }
  }
}

// The file system's kind is asked once for the root's, but a folder of the tree on another file
// system is judged by its own: here /dev (devtmpfs, a local kind) holds /dev/pts (devpts, which the
// program does not know), as a local tree may hold a share's mount.
TEST(EntryFolder, AFolderOnAnotherFileSystemThanTheRootsIsJudgedByItsOwn) {
  const auto kind_of = [](const char* folder) {
    const UniqueFd fd(::open(folder, O_PATH | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() ? KindOfFileSystem(fd.get()) : FileSystemKind::kOther;
  };
  const bool root_local = kind_of("/dev") != FileSystemKind::kOther;
  const bool mount_local = kind_of("/dev/pts") != FileSystemKind::kOther;
  if (root_local == mount_local)
    GTEST_SKIP() << "/dev and /dev/pts are of one kind here";
  const TreeScope scope("/dev/");
  const EntryFolder in_root(scope, "/dev/null");
  const EntryFolder in_mount(scope, "/dev/pts/ptmx");
  ASSERT_FALSE(in_root.error());
  ASSERT_FALSE(in_mount.error());
  EXPECT_EQ(in_mount.OnKnownLocalFileSystem(), mount_local);
  EXPECT_EQ(in_root.OnKnownLocalFileSystem(), root_local);
}

}  // namespace
}  // namespace oxl::platform
