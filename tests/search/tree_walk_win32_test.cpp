// What only Windows trees have: hidden and system attributes, folder links made as reparse
// points, names that the ANSI code pages cannot spell, and paths beyond the old 260-character
// limit.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fileops/file_system.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "search/tree_walk.h"
#include "support/hidden.h"
#include "support/temp_tree.h"
#include "support/walk.h"
#include "support/wide_tree_win32.h"

namespace oxl::search {
namespace {

using test::TempTree;

// Files (true) or folders (false) found below `root`.
std::vector<std::string> Walk(bool files, const std::string& root, const std::string& filter) {
  return test::Sorted(files ? test::FilesFound(root, filter) : test::FoldersFound(root, filter));
}

std::string FolderEntry(const TempTree& tree, const std::string& relative) {
  return tree.Path(relative) + platform::PathDelim();
}

TEST(TreeWalkWin32, HiddenAndSystemEntriesAreLeftOutOfFolderWalksOnly) {
  TempTree tree;
  tree.File("cache/wanted/in-hidden.txt");
  tree.File("sys/wanted/in-system.txt");
  tree.File("visible/hidden-file.txt");
  tree.File("visible/system-file.txt");
  tree.Folder("visible/wanted/hidden-wanted");
  tree.Folder("visible/read-only");
  test::MakeHidden(tree.Path("cache"));
  test::MakeSystem(tree.Path("sys"));
  test::MakeHidden(tree.Path("visible/hidden-file.txt"));
  test::MakeSystem(tree.Path("visible/system-file.txt"));
  test::MakeHidden(tree.Path("visible/wanted/hidden-wanted"));
  // Read-only and archive entries are never left out.
  ASSERT_TRUE(::SetFileAttributesW(tree.FsPath("visible/read-only").c_str(),
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));

  EXPECT_EQ(Walk(false, tree.Root(), "wanted"),
            std::vector<std::string>{FolderEntry(tree, "visible/wanted")});
  EXPECT_EQ(Walk(false, tree.Root(), tree.Root()),
            (std::vector<std::string>{FolderEntry(tree, "visible"),
                                      FolderEntry(tree, "visible/read-only"),
                                      FolderEntry(tree, "visible/wanted")}));
  EXPECT_EQ(Walk(true, tree.Root(), ".txt"),
            (std::vector<std::string>{
                tree.Path("cache/wanted/in-hidden.txt"), tree.Path("sys/wanted/in-system.txt"),
                tree.Path("visible/hidden-file.txt"), tree.Path("visible/system-file.txt")}));
  // A hidden root is still walked: only what lies below it is sorted out.
  EXPECT_EQ(Walk(false, tree.Path("cache"), "wanted"),
            std::vector<std::string>{FolderEntry(tree, "cache/wanted")});
  ::SetFileAttributesW(tree.FsPath("visible/read-only").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(TreeWalkWin32, NamesOutsideAnyCodePageAreFoundMatchedAndReachable) {
  TempTree tree;
  tree.File("Ελληνικά 日本語/Ωμέγα ✓.txt");
  tree.File("emoji/😀 smile.txt");  // beyond the first 65536 characters: two UTF-16 units
  const std::vector<std::string> files = Walk(true, tree.Root(), "ωμέγα ✓.TXT");
  ASSERT_EQ(files, std::vector<std::string>{tree.Path("Ελληνικά 日本語/Ωμέγα ✓.txt")});
  EXPECT_TRUE(platform::FileExists(files[0]));
  const std::vector<std::string> folders = Walk(false, tree.Root(), "ελληνικά");
  ASSERT_EQ(folders, std::vector<std::string>{FolderEntry(tree, "Ελληνικά 日本語")});
  EXPECT_TRUE(platform::DirectoryExists(folders[0]));
  EXPECT_EQ(Walk(true, tree.Root(), "😀 SMILE"),
            std::vector<std::string>{tree.Path("emoji/😀 smile.txt")});
}

// A tree whose paths reach far beyond 260 characters: a chain of long folder names with a file
// and a short side folder at every level. Made and removed through the wide API in its extended
// form, which is what such paths need.
class LongPathTree {
 public:
  explicit LongPathTree(const std::string& root) {
    std::string folder = root;
    for (int level = 0; folder.size() < 700; ++level) {
      const std::string name = std::to_string(level);
      folder += name + std::string(48 - name.size(), 'l') + "\\";
      MakeFolder(folder);
      MakeFolder(folder + "side " + name + "\\");
      MakeFile(folder + "side " + name + "\\in side " + name + ".txt");
      MakeFile(folder + "at " + name + ".txt");
    }
    deepest_ = folder.size();
  }
  ~LongPathTree() {
    for (auto entry = made_.rbegin(); entry != made_.rend(); ++entry) {
      const std::wstring path = platform::SystemPath(*entry);
      if (entry->back() == '\\')
        ::RemoveDirectoryW(path.c_str());
      else
        ::DeleteFileW(path.c_str());
    }
  }
  LongPathTree(const LongPathTree&) = delete;
  LongPathTree& operator=(const LongPathTree&) = delete;

  std::vector<std::string> Entries(bool files) const {
    std::vector<std::string> entries;
    for (const std::string& entry : made_) {
      if ((entry.back() != '\\') == files)
        entries.push_back(entry);
    }
    return test::Sorted(entries);
  }
  std::size_t Deepest() const { return deepest_; }

 private:
  void MakeFolder(const std::string& path) {
    ASSERT_TRUE(::CreateDirectoryW(platform::SystemPath(path).c_str(), nullptr))
        << path.size() << " " << ::GetLastError();
    made_.push_back(path);
  }
  void MakeFile(const std::string& path) {
    const HANDLE handle = ::CreateFileW(platform::SystemPath(path).c_str(), GENERIC_WRITE, 0,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path.size() << " " << ::GetLastError();
    ::CloseHandle(handle);
    made_.push_back(path);
  }

  std::vector<std::string> made_;  // in the order made, so removed deepest first
  std::size_t deepest_ = 0;
};

TEST(TreeWalkWin32, PathsBeyondTheOldLimitAreWalkedWholeAndListedInTheirUsualSpelling) {
  TempTree tree;
  const LongPathTree long_tree(tree.Root());
  ASSERT_GT(long_tree.Deepest(), 600u);
  for (const bool files : {true, false}) {
    for (const unsigned reads : {0u, 1u, 32u}) {
      SCOPED_TRACE(std::string(files ? "files" : "folders") + ", reads in flight " +
                   std::to_string(reads));
      search::FoundPaths found;
      if (files)
        FindFilesContaining(tree.Root(), tree.Root(), found, [] { return true; }, {reads});
      else
        FindFoldersContaining(tree.Root(), tree.Root(), found, [] { return true; }, {reads});
      EXPECT_EQ(test::Sorted(test::Strings(found)), long_tree.Entries(files));
    }
  }
  // The filter meets the deepest names as well as the shallow ones.
  search::FoundPaths deepest;
  FindFilesContaining(tree.Root(), "IN SIDE 12.TXT", deepest, [] { return true; });
  ASSERT_EQ(deepest.Count(), 1u);
  EXPECT_GT(deepest.Path(0).size(), 600u);
}

// Links made for one test, removed at its end, whatever happens in it, before the tree itself.
class FolderLinks {
 public:
  explicit FolderLinks(const TempTree& tree) : tree_(tree) {}
  ~FolderLinks() {
    // Removing a link removes the link only; the tree's own removal must not walk through them.
    for (auto link = made_.rbegin(); link != made_.rend(); ++link) {
      test::RemoveFolderLink(tree_.Path(*link));
      EXPECT_FALSE(test::ExistsWide(tree_.Path(*link))) << *link;
    }
  }
  FolderLinks(const FolderLinks&) = delete;
  FolderLinks& operator=(const FolderLinks&) = delete;

  bool Make(const std::string& link, const std::string& target) {
    if (!test::MakeFolderLink(tree_.Path(link), tree_.Path(target)))
      return false;
    made_.push_back(link);
    return true;
  }

 private:
  const TempTree& tree_;
  std::vector<std::string> made_;
};

// What a walk finds, read one folder at a time; reading ahead must find the same in the same
// order, with one read in flight as with many.
std::vector<std::string> FoundInEveryMode(bool files, const std::string& root,
                                          const std::string& filter) {
  const auto found = [&](unsigned reads) {
    search::FoundPaths list;
    if (files)
      FindFilesContaining(root, filter, list, [] { return true; }, {reads});
    else
      FindFoldersContaining(root, filter, list, [] { return true; }, {reads});
    return test::Strings(list);
  };
  const std::vector<std::string> one_at_a_time = found(0);
  for (const unsigned reads : {1u, 32u})
    EXPECT_EQ(found(reads), one_at_a_time) << (files ? "files, " : "folders, ") << reads;
  return one_at_a_time;
}

TEST(TreeWalkWin32, LinkBackIntoItsAncestryEndsTheDescent) {
  TempTree tree;
  tree.File("top/mid/f.txt");
  FolderLinks links(tree);
  if (!links.Make("top/mid/up", "top") || !links.Make("top/mid/root", ""))
    GTEST_SKIP() << "this system makes neither folder symbolic links nor junctions";
  EXPECT_EQ(FoundInEveryMode(true, tree.Root(), "f.txt"),
            std::vector<std::string>{tree.Path("top/mid/f.txt")});
  // top and mid only: both links lead to folders the walk lists where they lie.
  EXPECT_EQ(test::Sorted(FoundInEveryMode(false, tree.Root(), tree.Root())),
            (std::vector<std::string>{FolderEntry(tree, "top"), FolderEntry(tree, "top/mid")}));
}

TEST(TreeWalkWin32, LinkToAFolderElsewhereIsFollowed) {
  TempTree tree;
  tree.File("shared/doc.txt");
  tree.Folder("site");
  FolderLinks links(tree);
  if (!links.Make("site/shared-link", "shared"))
    GTEST_SKIP() << "this system makes neither folder symbolic links nor junctions";
  EXPECT_EQ(FoundInEveryMode(true, tree.Path("site"), ".txt"),
            std::vector<std::string>{tree.Path("site/shared-link/doc.txt")});
}

// Two links to one folder, and links that lead from one branch to the other and back: each
// folder is walked through one link at most, the first one the walk meets, and never through a
// link to a folder open above it. Without this, links that form a loop through several folders
// would list the same folders again at every turn.
TEST(TreeWalkWin32, EachFolderIsEnteredThroughLinksOnceAtMost) {
  TempTree tree;
  tree.File("shared/doc.txt");
  tree.File("shared/inner/deep.txt");
  tree.File("site/x/in-x.txt");
  tree.File("site/y/in-y.txt");
  FolderLinks links(tree);
  if (!links.Make("site/first", "shared") || !links.Make("site/second", "shared") ||
      !links.Make("site/x/to-y", "site/y") || !links.Make("site/y/to-x", "site/x") ||
      !links.Make("shared/inner/site", "site")) {
    GTEST_SKIP() << "this system makes neither folder symbolic links nor junctions";
  }
  const std::vector<std::string> files = FoundInEveryMode(true, tree.Path("site"), ".txt");
  const std::vector<std::string> folders =
      FoundInEveryMode(false, tree.Path("site"), tree.Path("site"));

  // Which of the two links to "shared" the walk meets first depends on the folder's order.
  const auto at = [&](const std::string& entry) {
    return std::find(folders.begin(), folders.end(), entry) - folders.begin();
  };
  const bool first_wins =
      at(FolderEntry(tree, "site/first")) < at(FolderEntry(tree, "site/second"));
  const std::string way = first_wins ? "site/first" : "site/second";
  const std::string other = first_wins ? "site/second" : "site/first";
  // x and y are each walked once, where they lie: their links to each other lead inside the
  // searched tree, as does the way back from "shared" to "site", and are left out.
  std::vector<std::string> expected_files = {
      tree.Path(way + "/doc.txt"), tree.Path(way + "/inner/deep.txt"), tree.Path("site/x/in-x.txt"),
      tree.Path("site/y/in-y.txt")};
  EXPECT_EQ(test::Sorted(files), test::Sorted(expected_files));
  for (const char* inside : {"site/x/to-y", "site/y/to-x"})
    EXPECT_EQ(at(FolderEntry(tree, inside)), static_cast<std::ptrdiff_t>(folders.size())) << inside;
  // The second link is listed, as a folder, but not walked through.
  EXPECT_NE(at(FolderEntry(tree, other)), static_cast<std::ptrdiff_t>(folders.size()));
  const std::string other_entry = FolderEntry(tree, other);
  for (const std::string& folder : folders) {
    if (folder != other_entry) {
      EXPECT_NE(folder.rfind(other_entry, 0), 0u) << folder;
    }
  }
}

}  // namespace
}  // namespace oxl::search
