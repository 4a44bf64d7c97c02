// What only Linux trees have: links, permission bits that even the owner obeys, names in no
// particular encoding, and no limit on the length of a path.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "search/search_command.h"
#include "search/tree_walk.h"
#include "support/deep_chain_posix.h"
#include "support/permissions_posix.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"
#include "support/walk.h"

namespace oxl::search {
namespace {

namespace fs = std::filesystem;
using test::PermissionsApply;
using test::TempTree;

// Files (true) or folders (false) found below `root`.
std::vector<std::string> Walk(bool files, const std::string& root, const std::string& filter) {
  return files ? test::FilesFound(root, filter) : test::FoldersFound(root, filter);
}

TEST(TreeWalkPosix, UnreadableFolderContributesNothingAndTheWalkGoesOn) {
  TempTree tree;
  tree.File("a/locked/secret.txt");
  tree.File("a/open/visible.txt");
  tree.File("b/visible.txt");
  ::chmod(tree.Path("a/locked").c_str(), 0);
  std::vector<std::string> files, folders;
  {
    PermissionsApply as_a_user;
    files = Walk(true, tree.Root(), ".txt");
    folders = Walk(false, tree.Root(), tree.Root());
  }
  ::chmod(tree.Path("a/locked").c_str(), 0700);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{tree.Path("a/open/visible.txt"),
                                             tree.Path("b/visible.txt")}));
  // The locked folder itself is seen and listed; only what is inside stays out of reach.
  EXPECT_EQ(folders.size(), 4u);
}

TEST(TreeWalkPosix, LinkBackIntoItsAncestryIsNotDescendedAgain) {
  TempTree tree;
  tree.File("top/mid/f.txt");
  fs::create_directory_symlink(tree.FsPath("top"), tree.FsPath("top/mid/up"));
  fs::create_directory_symlink("..", tree.FsPath("top/mid/parent"));
  fs::create_directory_symlink(tree.FsPath(""), tree.FsPath("top/root"));
  const std::vector<std::string> files = Walk(true, tree.Root(), "f.txt");
  EXPECT_EQ(files, std::vector<std::string>{tree.Path("top/mid/f.txt")});
  const std::vector<std::string> folders = Walk(false, tree.Root(), tree.Root());
  // top, mid and the three links, each listed once and none walked through.
  EXPECT_EQ(folders.size(), 5u);
}

TEST(TreeWalkPosix, LinksToFoldersElsewhereAreFollowedAndLinksToFilesAreFiles) {
  TempTree tree;
  tree.File("shared/doc.txt");
  tree.File("site/readme.txt");
  fs::create_directory_symlink(tree.FsPath("shared"), tree.FsPath("site/shared-link"));
  fs::create_symlink(tree.FsPath("site/readme.txt"), tree.FsPath("site/alias.txt"));
  fs::create_symlink(tree.FsPath("nowhere"), tree.FsPath("site/dangling.txt"));
  std::vector<std::string> files = Walk(true, tree.Path("site"), ".txt");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{
                       tree.Path("site/alias.txt"), tree.Path("site/dangling.txt"),
                       tree.Path("site/readme.txt"), tree.Path("site/shared-link/doc.txt")}));
}

TEST(TreeWalkPosix, NamesThatAreNotUtf8AreListedAndMatchedByTheirBytes) {
  TempTree tree;
  const std::string latin1 = "caf\xe9";  // "café" written in Latin-1
  tree.File(latin1 + "/menu.txt");
  tree.File("café/menu.txt");
  EXPECT_EQ(Walk(true, tree.Root(), "CAF\xe9"),
            std::vector<std::string>{tree.Path(latin1 + "/menu.txt")});
  EXPECT_EQ(Walk(true, tree.Root(), "CAFÉ"), std::vector<std::string>{tree.Path("café/menu.txt")});
  EXPECT_EQ(Walk(true, tree.Root(), "menu.txt").size(), 2u);
}

TEST(TreeWalkPosix, VeryDeepTreeNeitherExhaustsTheStackNorTheHandles) {
  TempTree tree;
  constexpr int kDepth = 3000;  // about 6000 characters of path, more than the system's limit
  ASSERT_TRUE(test::MakeDeepChain(tree.Root(), kDepth));
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  rlimit tight = saved;
  tight.rlim_cur = 100;  // far fewer handles than levels
  ::setrlimit(RLIMIT_NOFILE, &tight);
  const std::vector<std::string> files = Walk(true, tree.Root(), "bottom.txt");
  const std::vector<std::string> folders = Walk(false, tree.Root(), "d");
  ::setrlimit(RLIMIT_NOFILE, &saved);
  test::RemoveDeepChain(tree.Root(), kDepth);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].size(), tree.Root().size() + 2 * kDepth + std::string("bottom.txt").size());
  EXPECT_EQ(folders.size(), static_cast<std::size_t>(kDepth));
}

TEST(TreeWalkPosix, HandlesClosedOnTheWayDownAreReopenedOnTheWayBack) {
  // A deep chain with a side branch at every level: coming back up, each level opens one more
  // child after its handle was given up.
  TempTree tree;
  std::string relative;
  for (int i = 0; i < 150; ++i) {
    relative += "n/";
    tree.File(relative + "side/x.txt");
  }
  const std::vector<std::string> files = Walk(true, tree.Root(), "x.txt");
  EXPECT_EQ(files.size(), 150u);
}

}  // namespace
}  // namespace oxl::search
