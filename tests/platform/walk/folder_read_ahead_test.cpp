// A walk may pass over subfolders: the read-ahead must then give up what it read below them and
// go on with the folder asked for, so that what the walk meets is exactly what a walk reading
// one folder at a time meets when it passes over the same folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/path.h"
#include "platform/walk/folder_listing.h"
#include "platform/walk/folder_read_ahead.h"
#include "support/temp_tree.h"

namespace oxl::platform {
namespace {

// Opens the root and the subfolders of the innermost open folder, whichever reader is behind.
struct Reader {
  std::function<const FolderListing*(const std::string& path)> open_root;
  std::function<const FolderListing*(std::string_view name, const std::string& path)> open_child;
  std::function<void()> close;
};

// Walks depth-first from `folder`, writing every entry met into `met` and entering every
// subfolder but those `pass_over` names.
void WalkFrom(Reader& reader, const std::string& folder, const FolderListing& listing,
              const std::function<bool(std::string_view)>& pass_over,
              std::vector<std::string>& met) {
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const FolderListing::Entry& entry = listing[i];
    const std::string name(listing.Name(entry));
    std::string path = folder;
    path += name;
    if (entry.is_folder)
      path += PathDelim();
    met.push_back(path);
    if (!entry.is_folder || pass_over(name))
      continue;
    // The listing below is the reader's own, valid until this folder is closed.
    if (const FolderListing* child = reader.open_child(name, path)) {
      WalkFrom(reader, path, *child, pass_over, met);
      reader.close();
    }
  }
}

std::vector<std::string> Walk(Reader reader, const std::string& root,
                              const std::function<bool(std::string_view)>& pass_over) {
  std::vector<std::string> met;
  if (const FolderListing* listing = reader.open_root(root)) {
    WalkFrom(reader, root, *listing, pass_over, met);
    reader.close();
  }
  return met;
}

// The same walk, by the standard library's reading of the folders: in the order the system
// lists each folder, as every reader of the program meets them, and free of the read-ahead's code.
void WalkByTheLibrary(const std::string& folder,
                      const std::function<bool(std::string_view)>& pass_over,
                      std::vector<std::string>& met) {
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const bool is_folder = entry.is_directory() && !entry.is_symlink();
    const std::string path =
        folder + name + (is_folder ? std::string(1, PathDelim()) : std::string());
    met.push_back(path);
    if (is_folder && !pass_over(name))
      WalkByTheLibrary(path, pass_over, met);
  }
}

std::vector<std::string> WalkOneAtATime(const std::string& root,
                                        const std::function<bool(std::string_view)>& pass_over) {
  std::vector<std::string> met;
  WalkByTheLibrary(root, pass_over, met);
  return met;
}

std::vector<std::string> WalkReadingAhead(const std::string& root, unsigned reads_in_flight,
                                          const std::function<bool(std::string_view)>& pass_over) {
  FolderReadAhead ahead(EntryFilter::kEverything, reads_in_flight, [] { return true; });
  Reader reader{
      [&](const std::string& path) -> const FolderListing* {
        const FolderListing* listing = nullptr;
        return ahead.OpenRoot(path, listing) == FolderReadAhead::Child::kOpened ? listing : nullptr;
      },
      [&](std::string_view name, const std::string& path) -> const FolderListing* {
        const FolderListing* listing = nullptr;
        return ahead.OpenChild(name, path, listing) == FolderReadAhead::Child::kOpened ? listing
                                                                                       : nullptr;
      },
      [&] { ahead.Close(); }};
  return Walk(reader, root, pass_over);
}

TEST(FolderReadAhead, FoldersPassedOverAreNeverEnteredAndTheRestKeepsItsOrder) {
  test::TempTree tree;
  // Three levels of six folders, each with a file, and a deep chain in some of them: plenty is
  // read ahead below the folders passed over before the walk passes over them.
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      for (int c = 0; c < 6; ++c) {
        std::string folder = "a0/b0/c0/";
        folder[1] = static_cast<char>('0' + a);
        folder[4] = static_cast<char>('0' + b);
        folder[7] = static_cast<char>('0' + c);
        tree.File(folder + "f.txt");
        if (c == 2)
          tree.File(folder + "x/y/z/deep.txt");
      }
    }
  }
  const std::string root = IncludeTrailingPathDelimiter(tree.Root());
  const std::vector<std::function<bool(std::string_view)>> rules = {
      [](std::string_view) { return false; },
      [](std::string_view name) { return name.back() == '1' || name.back() == '4'; },
      [](std::string_view name) { return name != "a5" && name[0] == 'a'; },  // all but the last
      [](std::string_view name) { return name[0] == 'b' || name == "x"; },
  };
  for (std::size_t rule = 0; rule < rules.size(); ++rule) {
    const std::vector<std::string> expected = WalkOneAtATime(root, rules[rule]);
    ASSERT_FALSE(expected.empty());
    for (const unsigned reads : {0u, 1u, 4u, 64u}) {
      SCOPED_TRACE("rule " + std::to_string(rule) + ", reads in flight " + std::to_string(reads));
      EXPECT_EQ(WalkReadingAhead(root, reads, rules[rule]), expected);
    }
  }
}

}  // namespace
}  // namespace oxl::platform
