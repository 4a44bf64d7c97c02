// What only Linux trees have: links, permission bits that even the owner obeys, names in no
// particular encoding, and no limit on the length of a path.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "search/search_command.h"
#include "search/tree_walk.h"
#include "support/deep_chain_posix.h"
#include "support/found_lists.h"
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
  // top and mid only: the three links lead to folders the walk lists where they lie.
  EXPECT_EQ(Walk(false, tree.Root(), tree.Root()),
            (std::vector<std::string>{tree.Path("top") + "/", tree.Path("top/mid") + "/"}));
}

// A folder bound inside itself, as an administrator's bind mount may do, is a folder the walk
// has open above: no link leads there, so only the folder's identity tells it. Neither reader
// enters it again, however many folders are read at once: not where the walk reads the folder
// it needs itself (a/b/loop, met at once), nor where the workers read it long before the walk
// gets there (c/d15/loop, among thirty folders).
TEST(TreeWalkPosix, AFolderOpenAboveIsNeverEnteredAgainEvenWithoutALink) {
  TempTree tree;
  tree.File("a/b/f.txt");
  tree.Folder("a/b/loop");
  std::vector<std::string> files = {tree.Path("a/b/f.txt")};
  std::vector<std::string> folders = {tree.Path("a") + "/", tree.Path("a/b") + "/",
                                      tree.Path("a/b/loop") + "/", tree.Path("c") + "/",
                                      tree.Path("c/d15/loop") + "/"};
  for (int i = 0; i < 30; ++i) {
    const std::string folder = "c/d" + std::to_string(i);
    tree.File(folder + "/x/f.txt");
    files.push_back(tree.Path(folder + "/x/f.txt"));
    folders.push_back(tree.Path(folder) + "/");
    folders.push_back(tree.Path(folder + "/x") + "/");
  }
  tree.Folder("c/d15/loop");
  struct Unbind {
    std::vector<std::string> paths;
    ~Unbind() {
      for (const std::string& path : paths)
        ::umount2(path.c_str(), MNT_DETACH);
    }
  } unbind;
  for (const auto& [folder, inside] : {std::pair{"a", "a/b/loop"}, std::pair{"c", "c/d15/loop"}}) {
    if (::mount(tree.Path(folder).c_str(), tree.Path(inside).c_str(), nullptr, MS_BIND, nullptr) !=
        0) {
      GTEST_SKIP() << "no folder can be bound here: " << std::strerror(errno);
    }
    unbind.paths.push_back(tree.Path(inside));
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  for (const unsigned reads : {0u, 1u, WalkOptions().reads_in_flight}) {
    for (const bool file_mode : {true, false}) {
      SCOPED_TRACE(std::string(file_mode ? "files" : "folders") + ", reads in flight " +
                   std::to_string(reads));
      // A walk that went round the loop would never end of itself.
      int descents = 0;
      const PendingEvents until_it_loops = [&] { return ++descents < 10000; };
      WalkOptions options;
      options.reads_in_flight = reads;
      FoundPaths list;
      const bool completed =
          file_mode
              ? FindFilesContaining(tree.Root(), ".txt", list, until_it_loops, options)
              : FindFoldersContaining(tree.Root(), tree.Root(), list, until_it_loops, options);
      EXPECT_TRUE(completed);
      std::vector<std::string> found = test::Strings(list);
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, file_mode ? files : folders);
    }
  }
}

// What a walk tells its listener.
struct HeardFromTheWalk final : WalkListener {
  void Found(std::string_view path) override { found.emplace_back(path); }
  void Unreadable(std::string_view folder) override { unreadable.emplace_back(folder); }
  void OutOfHandles(std::string_view) override {}
  std::vector<std::string> found;
  std::vector<std::string> unreadable;
};

TEST(TreeWalkPosix, TheListenerHearsEachPathInTheListsOrderAndEachFolderThatCouldNotBeRead) {
  TempTree tree;
  tree.File("a/locked/secret.txt");
  tree.File("a/open/visible.txt");
  tree.File("b/visible.txt");
  fs::create_directory_symlink(tree.FsPath("a"), tree.FsPath("a/open/up"));  // refused, no failure
  ::chmod(tree.Path("a/locked").c_str(), 0);
  for (const bool files : {true, false}) {
    SCOPED_TRACE(files ? "files" : "folders");
    HeardFromTheWalk heard;
    WalkOptions options;
    options.listener = &heard;
    FoundPaths list;
    {
      PermissionsApply as_a_user;
      const PendingEvents go_on = [] { return true; };
      if (files)
        EXPECT_TRUE(FindFilesContaining(tree.Root(), ".txt", list, go_on, options));
      else
        EXPECT_TRUE(FindFoldersContaining(tree.Root(), tree.Root(), list, go_on, options));
    }
    EXPECT_EQ(heard.found, test::Strings(list));
    EXPECT_EQ(heard.unreadable, std::vector<std::string>{tree.Path("a/locked") + "/"});
  }
  ::chmod(tree.Path("a/locked").c_str(), 0700);

  // A root that cannot be read is told too; one that does not exist likewise.
  for (const std::string& root : {tree.Path("a/locked"), tree.Path("absent")}) {
    if (root == tree.Path("a/locked"))
      ::chmod(root.c_str(), 0);
    HeardFromTheWalk heard;
    WalkOptions options;
    options.listener = &heard;
    FoundPaths list;
    {
      PermissionsApply as_a_user;
      EXPECT_TRUE(FindFilesContaining(
          root, ".txt", list, [] { return true; }, options));
    }
    ::chmod(tree.Path("a/locked").c_str(), 0700);
    EXPECT_EQ(heard.unreadable, std::vector<std::string>{root + "/"});
    EXPECT_TRUE(list.Empty());
  }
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
  // From a root that holds both, the link to the sibling leads to a folder the walk reaches
  // where it lies: the file is found once, there.
  EXPECT_EQ(Walk(true, tree.Root(), "secret.txt"),
            std::vector<std::string>{tree.Path("outside/secret.txt")});
}

// A folder is listed once, where it lies: a link to it from inside the tree would only list it,
// and all it holds, a second time (and Copy would then ask about the copy it just made).
TEST(TreeWalkPosix, AFolderThatALinkLeadsToIsListedOnlyWhereItLies) {
  TempTree tree;
  tree.File("docs/shared/s.txt");
  tree.Folder("site1");
  tree.Folder("site2");
  fs::create_directory_symlink("../docs/shared", tree.FsPath("site1/shared"));
  fs::create_directory_symlink(tree.FsPath("docs/shared"), tree.FsPath("site2/shared"));
  fs::create_directory_symlink("../..", tree.FsPath("docs/shared/back-to-root"));

  EXPECT_EQ(Walk(true, tree.Root(), "s.txt"),
            std::vector<std::string>{tree.Path("docs/shared/s.txt")});
  std::vector<std::string> expected_folders;
  for (const char* folder : {"docs", "docs/shared", "site1", "site2"})
    expected_folders.push_back(tree.Path(folder) + "/");
  EXPECT_EQ(test::Sorted(Walk(false, tree.Root(), tree.Root())), expected_folders);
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

  // Every target lies inside the root's tree, whatever way the links take: each file is found
  // once, where it lies.
  EXPECT_EQ(test::Sorted(Walk(true, root, ".txt")),
            (std::vector<std::string>{tree.Path("root/b/b.txt"), tree.Path("root/c/c.txt"),
                                      tree.Path("root/docs/d.txt")}));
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
  std::map<std::string, int> expected{{"top.txt", 1}, {"user.reg", 1}};
  for (int level = 0; level <= kLevels; ++level)
    expected[Numbered("f", level, ".txt")] = 1;  // where it lies, never through a link
  EXPECT_EQ(TimesListed(files), expected);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());

  const std::vector<std::string> folders = Walk(false, root, root);
  ExpectAllInside(folders, root);
  // The folders themselves (farm, L0 to L10, wine, dosdevices), none of the links.
  EXPECT_EQ(folders.size(), 14u);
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
