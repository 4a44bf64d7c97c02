/*
 * Checks the file search and the folder search against small trees built on disk. Each test fills
 * its fixture's own tree, searches it with a filter and compares the paths that come back. Where
 * order matters, the expectation comes from the file system's own enumeration, or from a second
 * walk that reads one folder at a time, and the lists are compared unsorted. The remaining tests
 * pin down single results, counts or sorted lists. Most searches go through the `FilesFound` and
 * `FoldersFound` helpers; the last two tests call the search functions directly, because they need
 * to set the callback and the number of reads in flight.
 */
#include "search/tree_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/text/path.h"
#include "platform/text/text_case.h"
#include "support/hidden.h"
#include "support/temp_tree.h"
#include "support/walk.h"

namespace oxl::search {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

using test::FilesFound;
using test::FoldersFound;

// The expected result, built from the file system's own enumeration order at each level:
// depth-first, pre-order, each subfolder's results where the subfolder stands among its siblings.
void ExpectedPreOrder(const fs::path& folder, bool folders, std::vector<std::string>& out) {
  // The standard leaves this order unspecified, so no fixed list could be written down. The tree
  // must stay unchanged between this enumeration and the walk it is compared with.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string path = test::Utf8(entry.path());
    // This test follows symbolic links, so a link to a folder would be entered like a real one.
    // The function suits only trees without such links.
    if (entry.is_directory()) {
      if (folders)
        out.push_back(platform::IncludeTrailingPathDelimiter(path));
      // The folder was added before this call, which makes the order pre-order; siblings that come
      // later wait until the whole branch is done.
      ExpectedPreOrder(entry.path(), folders, out);
    } else if (!folders) {
      out.push_back(path);
    }
  }
}

class TreeWalkTest : public ::testing::Test {
 protected:
  // gtest constructs a new fixture for each test, so no test sees another's files.
  TempTree tree;
};

TEST_F(TreeWalkTest, ListsInPreOrderInTheFileSystemsOwnOrder) {
  // Each name gives both a folder and a file beside it, so files and subfolders have to interleave
  // correctly at the top level too.
  for (const char* name : {"m", "b", "z", "a", "k"}) {
    tree.File(std::string(name) + "/f1.txt");
    tree.File(std::string(name) + "/sub/f2.txt");
    tree.File(std::string(name) + "/sub/deeper/f3.txt");
    tree.File(std::string(name) + ".txt");
  }
  std::vector<std::string> expected_files;
  ExpectedPreOrder(tree.FsPath(""), false, expected_files);
  EXPECT_EQ(FilesFound(tree.Root(), ".txt"), expected_files);
  std::vector<std::string> expected_folders;
  ExpectedPreOrder(tree.FsPath(""), true, expected_folders);
  // Every path below the root contains the root's path, so this filter matches all folders.
  EXPECT_EQ(FoldersFound(tree.Root(), tree.Root()), expected_folders);
  // Five names with three nested folders each (`m`, `m/sub`, `m/sub/deeper`). The count also rules
  // out two empty lists passing as equal.
  EXPECT_EQ(expected_folders.size(), 15u);
}

TEST_F(TreeWalkTest, MatchesTheWholePathAndListsFoldersBelowAMatch) {
  tree.Folder("abc/def");
  tree.Folder("xyz/abcd");
  tree.Folder("other");
  const std::vector<std::string> found = FoldersFound(tree.Root(), "ABC");
  // `abc` and `xyz/abcd` match by name, `abc/def` through its parent; `xyz` and `other` do not
  // match. The root's own path must not contain "abc", or all five folders would be found.
  EXPECT_EQ(found.size(), 3u);
  EXPECT_NE(std::find(found.begin(), found.end(), tree.Path("abc") + platform::PathDelim()),
            found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), tree.Path("abc/def") + platform::PathDelim()),
            found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), tree.Path("xyz/abcd") + platform::PathDelim()),
            found.end());
}

TEST_F(TreeWalkTest, AFilterInTheRootMatchesEverythingButTheRootItself) {
  tree.File("a/1.txt");
  tree.File("a/b/2.dat");
  tree.File("3.txt");
  const std::string root = tree.Root();
  // The root ends with the delimiter, so the directory part is taken first to drop it, and then
  // its last name.
  const std::string root_name = platform::ExtractFileName(platform::ExtractFileDir(root));
  EXPECT_EQ(FilesFound(root, root_name).size(), 3u);
  const std::vector<std::string> folders = FoldersFound(root, root_name);
  EXPECT_EQ(folders.size(), 2u);
  EXPECT_EQ(std::count(folders.begin(), folders.end(), root), 0);
}

TEST_F(TreeWalkTest, FolderPathsEndWithTheDelimiterAndFilePathsNever) {
  tree.File("dir.v1/file.txt");
  for (const std::string& path : FoldersFound(tree.Root(), "dir")) {
    EXPECT_EQ(path.back(), platform::PathDelim());
  }
  const std::vector<std::string> files = FilesFound(tree.Root(), "dir.v1");
  // An assertion rather than an expectation, since the next line reads the first element.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], tree.Path("dir.v1/file.txt"));
}

TEST_F(TreeWalkTest, RootGivenWithOrWithoutDelimiterBehavesAlike) {
  tree.File("a/x.txt");
  std::string without = tree.Root();
  without.pop_back();
  EXPECT_EQ(FilesFound(without, "x.txt"), FilesFound(tree.Root(), "x.txt"));
  // Guards against two equal but empty lists, and shows that the delimiter missing from the root
  // is supplied in the paths.
  EXPECT_EQ(FilesFound(without, "x.txt"), std::vector<std::string>{tree.Path("a/x.txt")});
}

TEST_F(TreeWalkTest, HiddenFoldersAreSkippedForFoldersButSearchedForFiles) {
  tree.File(".cache/wanted/inside.txt");
  // A leading dot hides a name only by Unix convention, hence the extra call.
  test::MakeHidden(tree.Path(".cache"));
  tree.Folder("visible/wanted");
  const std::vector<std::string> folders = FoldersFound(tree.Root(), "wanted");
  // `.cache/wanted` is not hidden itself, yet it is absent: skipping a hidden folder leaves out
  // its whole branch.
  EXPECT_EQ(folders, std::vector<std::string>{tree.Path("visible/wanted") + platform::PathDelim()});
  EXPECT_TRUE(FoldersFound(tree.Root(), ".cache").empty());
  EXPECT_EQ(FilesFound(tree.Root(), "inside.txt"),
            std::vector<std::string>{tree.Path(".cache/wanted/inside.txt")});
}

TEST_F(TreeWalkTest, IgnoresCaseInAccentedNames) {
  tree.File("Élèves/Été.TXT");
  // The decoy: case is ignored but accents are not, so neither accented filter below may find
  // these names.
  tree.File("eleves/ete.txt");
  const std::string delim(1, platform::PathDelim());
  EXPECT_EQ(FilesFound(tree.Root(), "élèves" + delim + "été.txt"),
            std::vector<std::string>{tree.Path("Élèves/Été.TXT")});
  EXPECT_EQ(FoldersFound(tree.Root(), "ÉLÈVES"),
            std::vector<std::string>{tree.Path("Élèves") + platform::PathDelim()});
}

// A filter that runs up to a folder delimiter: the candidate is the folder's path with its
// delimiter followed by the entry's name, so such a filter finds everything below the folders it
// names, however deep, and nothing in them when it names only their beginning.
TEST_F(TreeWalkTest, FilterEndingWithTheDelimiterFindsWhatIsBelowTheFoldersItNames) {
  // `Documents.old` and `v1.20` begin like folders named in the filters, but no delimiter follows
  // at that point, so their contents must stay out.
  for (const char* file :
       {"Documents/a.txt", "Documents/sub/b.txt", "work/Documents/c.txt", "work/notes.txt",
        "Documents.old/d.txt", "v1.2/e.txt", "v1.2/inner/f.txt", "v1.20/g.txt", "s/h.txt"}) {
    tree.File(file);
  }
  for (const char* folder : {"Documents/sub/empty", "work/Documents/x", "s/t"})
    tree.Folder(folder);

  struct Case {
    std::string filter;  // written with "/", searched with the platform's delimiter
    std::vector<std::string> files;
    // Written without the closing delimiter, which is added before comparing.
    std::vector<std::string> folders;
  };
  // A folder does not match by its own closing delimiter: "Documents/" finds `Documents/sub` but
  // not `Documents`. The filter "s/" also matches the end of `Documents/`, so it finds more than
  // what lies in `s`.
  const std::vector<Case> cases = {
      {"Documents/",
       {"Documents/a.txt", "Documents/sub/b.txt", "work/Documents/c.txt"},
       {"Documents/sub", "Documents/sub/empty", "work/Documents/x"}},
      {"documents/SUB/", {"Documents/sub/b.txt"}, {"Documents/sub/empty"}},
      {"s/",
       {"Documents/a.txt", "Documents/sub/b.txt", "work/Documents/c.txt", "s/h.txt"},
       {"Documents/sub", "Documents/sub/empty", "work/Documents/x", "s/t"}},
      {"v1.2/", {"v1.2/e.txt", "v1.2/inner/f.txt"}, {"v1.2/inner"}},
  };
  const char delim = platform::PathDelim();
  const auto native = [delim](std::string text) {
    std::replace(text.begin(), text.end(), '/', delim);
    return text;
  };
  // Everything in the tree, kept for the case where the root's path already contains the filter.
  std::vector<std::string> every_file, every_folder;
  for (const fs::path& entry : fs::recursive_directory_iterator(tree.FsPath(""))) {
    const std::string path = test::Utf8(entry);
    if (fs::is_directory(entry))
      every_folder.push_back(path + delim);
    else
      every_file.push_back(path);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::string filter = native(c.filter);
    std::vector<std::string> files, folders;
    for (const std::string& file : c.files)
      files.push_back(tree.Path(file));
    for (const std::string& folder : c.folders)
      folders.push_back(tree.Path(folder) + delim);
    if (platform::AnsiContainsText(tree.Root(), filter)) {
      // The root's own path holds the filter (Wine's temporary folder lies below "users"):
      // then every entry below it matches.
      files = every_file;
      folders = every_folder;
    }
    // Sorted on both sides, since only the set of matches is at stake here.
    EXPECT_EQ(test::Sorted(FilesFound(tree.Root(), filter)), test::Sorted(files));
    EXPECT_EQ(test::Sorted(FoldersFound(tree.Root(), filter)), test::Sorted(folders));
  }
}

TEST_F(TreeWalkTest, MissingRootYieldsNothing) {
  EXPECT_TRUE(FilesFound(tree.Path("missing"), ".txt").empty());
  EXPECT_TRUE(FoldersFound(tree.Path("missing"), "a").empty());
}

TEST_F(TreeWalkTest, RunsPendingEventsBeforeEachDescentAndStopsWhenAsked) {
  tree.File("a/1.txt");
  tree.File("b/2.txt");
  tree.File("c/3.txt");
  for (const unsigned reads : {0u, WalkOptions().reads_in_flight}) {
    SCOPED_TRACE(reads);
    int calls = 0;
    FoundPaths list;
    // The callback returns true each time, so it counts the calls without ever stopping the walk.
    EXPECT_TRUE(FindFilesContaining(
        tree.Root(), ".txt", list, [&calls] { return ++calls > 0; }, WalkOptions{reads}));
    // Once before each descent; reading ahead, also while a folder takes long to come.
    if (reads == 0) {
      // One call each for `a`, `b` and `c`; starting on the root does not count as a descent.
      EXPECT_EQ(calls, 3);
    } else {
      EXPECT_GE(calls, 3);
    }
    EXPECT_EQ(list.Count(), 3u);

    list.Clear();
    calls = 0;
    // The first call gives 1 < 2 and lets the walk go on, the second gives 2 < 2, which is false,
    // and stops it. The search then returns false.
    EXPECT_FALSE(FindFoldersContaining(
        tree.Root(), "x", list, [&calls] { return ++calls < 2; }, WalkOptions{reads}));
    // Exactly two: after a refusal the callback is not called again, with or without reading
    // ahead.
    EXPECT_EQ(calls, 2);
  }
}

// Folders read ahead reach the walk in the order of a walk reading one folder at a time.
TEST_F(TreeWalkTest, ReadingAheadListsInTheOrderOfReadingOneFolderAtATime) {
  std::string chain;
  // Each level nests in the one before (`deep0/deep1/...`) and has a side branch, so the walk must
  // come back to 40 unfinished folders.
  for (int level = 0; level < 40; ++level) {
    chain += "deep" + std::to_string(level) + "/";
    tree.File(chain + "side/a.txt");
    tree.File(chain + "f.txt");
  }
  for (int i = 0; i < 200; ++i) {
    tree.File("wide/w" + std::to_string(i) + "/b.txt");
    tree.File("wide/f" + std::to_string(i) + ".txt");
  }
  for (const bool files : {true, false}) {
    // The root matches every entry, while "side" matches only the side folders and what they hold,
    // so order is checked with and without gaps.
    for (const std::string& filter : {tree.Root(), std::string("side")}) {
      FoundPaths one_at_a_time, ahead;
      const PendingEvents no_window = [] { return true; };
      if (files) {
        // Zero reads in flight gives the reference order; 64 must reproduce it on the same tree.
        FindFilesContaining(tree.Root(), filter, one_at_a_time, no_window, WalkOptions{0});
        FindFilesContaining(tree.Root(), filter, ahead, no_window, WalkOptions{64});
      } else {
        FindFoldersContaining(tree.Root(), filter, one_at_a_time, no_window, WalkOptions{0});
        FindFoldersContaining(tree.Root(), filter, ahead, no_window, WalkOptions{64});
      }
      SCOPED_TRACE((files ? "files, " : "folders, ") + filter);
      // Without this, a filter that found nothing would let the comparison below pass.
      EXPECT_FALSE(one_at_a_time.Empty());
      EXPECT_EQ(test::Strings(ahead), test::Strings(one_at_a_time));
    }
  }
}

}  // namespace
}  // namespace oxl::search
