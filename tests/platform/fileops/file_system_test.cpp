/*
 * Checks the existence queries and folder creation against real entries in a temporary tree. Each
 * test builds its own tree, so none depends on what another left behind.
 */
#include "platform/fileops/file_system.h"

#include <gtest/gtest.h>

#include "platform/fileops/file_ops.h"
#include "support/temp_tree.h"

namespace oxl::platform {
namespace {

TEST(FileSystem, TellsFilesFromFolders) {
  test::TempTree tree;
  tree.File("a/file.txt");
  EXPECT_TRUE(DirectoryExists(tree.Path("a")));
  EXPECT_TRUE(DirectoryExists(tree.Root()));
  EXPECT_FALSE(DirectoryExists(tree.Path("a/file.txt")));
  EXPECT_TRUE(FileExists(tree.Path("a/file.txt")));
  EXPECT_FALSE(FileExists(tree.Path("a")));
  EXPECT_FALSE(FileExists(tree.Path("a/missing.txt")));
  EXPECT_FALSE(DirectoryExists(tree.Path("missing")));
  // An empty path names neither a file nor a folder, so both queries answer false.
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST(FileSystem, FileExistsWhateverTheFileTimes) {
  test::TempTree tree;
  tree.File("old.txt");
  namespace fs = std::filesystem;
  // Far before 1980, where the old date-based test failed.
  fs::last_write_time(tree.FsPath("old.txt"),
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 60));
  // The time set is 525,600 hours back, 60 years of 365 days; existence must not hinge on it.
  EXPECT_TRUE(FileExists(tree.Path("old.txt")));
}

TEST(FileSystem, CreateFolderChainCreatesTheWholeChain) {
  test::TempTree tree;
  const std::string deep = tree.Path("x/y/z");
  // A default FileError means success; the failures below are only compared as unequal to it, so
  // no particular code is pinned.
  EXPECT_EQ(CreateFolderChain(deep), FileError());
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_EQ(CreateFolderChain(deep), FileError());  // nothing to do the second time
  EXPECT_EQ(CreateFolderChain(tree.Root()), FileError());
  tree.File("plain");
  EXPECT_NE(CreateFolderChain(tree.Path("plain/sub")), FileError());  // a file is in the way
  EXPECT_NE(CreateFolderChain(tree.Path("plain")), FileError());      // a file at its end
  // An empty path is an error, not a chain with nothing to create.
  EXPECT_NE(CreateFolderChain(""), FileError());
}

TEST(FileSystem, AcceptsNamesOutsideAnyCodePage) {
  test::TempTree tree;
  // Greek, Japanese and a check mark together fit no single-byte code page, so a lossy conversion
  // would miss the folder.
  const std::string name = "Ελληνικά 日本語 ✓";
  tree.File(name + "/f.txt");
  EXPECT_TRUE(DirectoryExists(tree.Path(name)));
  EXPECT_TRUE(FileExists(tree.Path(name + "/f.txt")));
  EXPECT_EQ(CreateFolderChain(tree.Path(name + "/neuf/dossier")), FileError());
  EXPECT_TRUE(DirectoryExists(tree.Path(name + "/neuf/dossier")));
}

}  // namespace
}  // namespace oxl::platform
