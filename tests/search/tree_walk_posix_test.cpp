// What only Linux trees have: links, permission bits that even the owner obeys, names in no
// particular encoding, and no limit on the length of a path.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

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

// How often each file name occurs in `paths`.
std::map<std::string, int> TimesListed(const std::vector<std::string>& paths) {
  std::map<std::string, int> times;
  for (const std::string& path : paths)
    ++times[fs::path(path).filename().string()];
  return times;
}

// Every path lies below `root`, and so does what it leads to once every link is resolved.
void ExpectAllInside(const std::vector<std::string>& paths, const std::string& root) {
  const std::string real_root = fs::canonical(root).string() + "/";
  for (const std::string& path : paths) {
    EXPECT_EQ(path.rfind(root, 0), 0u) << path;
    std::string real = fs::canonical(path).string();
    if (fs::is_directory(real))
      real += "/";
    EXPECT_EQ(real.rfind(real_root, 0), 0u) << path << " leads to " << real;
  }
}

TEST(TreeWalkPosix, LinksThatLeadOutOfTheRootAreNeitherListedNorFollowed) {
  TempTree tree;
  tree.File("outside/secret.txt");
  tree.File("root/site/readme.txt");
  const std::string root = tree.Path("root") + "/";
  fs::create_directory_symlink("../../outside", tree.FsPath("root/site/to-sibling"));
  fs::create_directory_symlink("/", tree.FsPath("root/site/to-system-root"));
  fs::create_directory_symlink(tree.FsPath(""), tree.FsPath("root/site/to-roots-parent"));
  fs::create_directory_symlink("../site/to-sibling", tree.FsPath("root/site/via-a-link"));
  fs::create_symlink(tree.FsPath("outside/secret.txt"), tree.FsPath("root/site/alias.txt"));
  fs::create_symlink(tree.FsPath("nowhere"), tree.FsPath("root/site/dangling.txt"));

  // Links to files are files, wherever they lead: listing one reaches nothing through it.
  EXPECT_EQ(test::Sorted(Walk(true, root, root)),
            (std::vector<std::string>{tree.Path("root/site/alias.txt"),
                                      tree.Path("root/site/dangling.txt"),
                                      tree.Path("root/site/readme.txt")}));
  EXPECT_EQ(Walk(false, root, root), std::vector<std::string>{tree.Path("root/site") + "/"});
  // From a root that holds both, the link to the sibling is an ordinary way inside.
  const std::vector<std::string> from_above = Walk(true, tree.Root(), "secret.txt");
  EXPECT_EQ(TimesListed(from_above), (std::map<std::string, int>{{"secret.txt", 2}}));
}

TEST(TreeWalkPosix, LinksWithinTheTreeAreEnteredOnceAndNeverBackUpTheWalk) {
  TempTree tree;
  tree.File("docs/shared/s.txt");
  tree.Folder("site1");
  tree.Folder("site2");
  fs::create_directory_symlink("../docs/shared", tree.FsPath("site1/shared"));
  fs::create_directory_symlink(tree.FsPath("docs/shared"), tree.FsPath("site2/shared"));
  fs::create_directory_symlink("../..", tree.FsPath("docs/shared/back-to-root"));

  const std::vector<std::string> files = Walk(true, tree.Root(), "s.txt");
  // Its own place, and one of the two links: the one the walk meets first.
  ASSERT_EQ(files.size(), 2u);
  ExpectAllInside(files, tree.Root());
  std::vector<std::string> expected_files{tree.Path("docs/shared/s.txt")};
  const bool site1_first =
      std::find(files.begin(), files.end(), tree.Path("site1/shared/s.txt")) != files.end();
  const std::string entered = site1_first ? "site1/shared" : "site2/shared";
  expected_files.push_back(tree.Path(entered + "/s.txt"));
  EXPECT_EQ(test::Sorted(files), test::Sorted(expected_files));

  // Every link is listed as a folder; only the one entered shows what the folder holds, and the
  // link back to the root is listed but never walked through.
  std::vector<std::string> expected_folders;
  for (const char* folder : {"docs", "docs/shared", "docs/shared/back-to-root", "site1",
                             "site1/shared", "site2", "site2/shared"}) {
    expected_folders.push_back(tree.Path(folder) + "/");
  }
  expected_folders.push_back(tree.Path(entered + "/back-to-root") + "/");
  const std::vector<std::string> folders = Walk(false, tree.Root(), tree.Root());
  EXPECT_EQ(test::Sorted(folders), test::Sorted(expected_folders));
  ExpectAllInside(folders, tree.Root());
}

TEST(TreeWalkPosix, ALinkCountsForWhereItLeadsWhateverLinksItGoesThrough) {
  TempTree tree;
  tree.File("root/docs/d.txt");
  tree.File("root/b/b.txt");
  tree.File("root/c/c.txt");
  const std::string root = tree.Path("root") + "/";
  tree.Folder("outside");
  tree.Folder("root/site");
  tree.Folder("root/a");
  // A link out of the root whose own target lies inside again, reached through a link inside.
  fs::create_directory_symlink(tree.FsPath("root/docs"), tree.FsPath("outside/hop"));
  fs::create_directory_symlink("../../outside/hop", tree.FsPath("root/site/via"));
  // A link met inside a folder that was itself entered through a link.
  fs::create_directory_symlink("../b", tree.FsPath("root/a/to-b"));
  fs::create_directory_symlink("../c", tree.FsPath("root/b/to-c"));

  const std::vector<std::string> files = Walk(true, root, ".txt");
  ExpectAllInside(files, root);
  // Each file at its own place and once through the one link entered to its folder.
  EXPECT_EQ(TimesListed(files),
            (std::map<std::string, int>{{"b.txt", 2}, {"c.txt", 2}, {"d.txt", 2}}));
  EXPECT_NE(std::find(files.begin(), files.end(), tree.Path("root/site/via/d.txt")), files.end());
}

std::string Numbered(std::string_view before, int number, std::string_view after) {
  std::string text(before);
  text.append(std::to_string(number)).append(after);
  return text;
}

// A Wine prefix's "z:" leads to "/", and links that branch and join again would be walked once
// per way through them: 2^10 times for the last of ten levels with two links each.
TEST(TreeWalkPosix, ALinkToTheSystemRootAndALinkFarmAreWalkedOnceEach) {
  TempTree tree;
  const std::string root = tree.Path("root") + "/";
  tree.File("root/top.txt");
  tree.File("root/wine/user.reg");
  tree.File("outside/secret.txt");
  tree.Folder("root/wine/dosdevices");
  fs::create_directory_symlink("/", tree.FsPath("root/wine/dosdevices/z:"));
  fs::create_directory_symlink("../../../outside", tree.FsPath("root/wine/dosdevices/d:"));
  constexpr int kLevels = 10;
  for (int level = 0; level <= kLevels; ++level) {
    const std::string name = Numbered("root/farm/L", level, "");
    tree.File(name + Numbered("/f", level, ".txt"));
    if (level < kLevels) {
      const std::string next = Numbered("../L", level + 1, "");
      fs::create_directory_symlink(next, tree.FsPath(name + "/a"));
      fs::create_directory_symlink(next, tree.FsPath(name + "/b"));
    }
  }

  const std::vector<std::string> files = Walk(true, root, root);
  ExpectAllInside(files, root);
  std::map<std::string, int> expected{{"top.txt", 1}, {"user.reg", 1}, {"f0.txt", 1}};
  for (int level = 1; level <= kLevels; ++level)
    expected[Numbered("f", level, ".txt")] = 2;  // its own place and one link
  EXPECT_EQ(TimesListed(files), expected);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());

  const std::vector<std::string> folders = Walk(false, root, root);
  ExpectAllInside(folders, root);
  // The folders themselves (farm, L0 to L10, wine, dosdevices), the two links of L0 to L9, and
  // the two links of each of L1 to L9 once more where a link led into it.
  EXPECT_EQ(folders.size(), 14u + 2 * kLevels + 2 * (kLevels - 1));
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size());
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
