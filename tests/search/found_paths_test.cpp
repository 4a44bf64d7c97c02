#include "search/found_paths.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "search/found_list.h"
#include "support/found_lists.h"

namespace oxl::search {
namespace {

TEST(FoundPaths, AnEmptyStoreHasNoPathAndRefusesEveryIndex) {
  FoundPaths paths;
  EXPECT_TRUE(paths.Empty());
  EXPECT_EQ(paths.Count(), 0u);
  EXPECT_TRUE(paths.begin() == paths.end());
  EXPECT_THROW(paths.Path(0), std::out_of_range);

  paths.Append("/a.txt");
  paths.Clear();
  EXPECT_TRUE(paths.Empty());
  EXPECT_THROW(paths.Path(0), std::out_of_range);
  paths.Append("/b.txt");  // a cleared store takes paths again
  EXPECT_EQ(test::Strings(paths), std::vector<std::string>{"/b.txt"});
}

// Paths of every length, around and beyond the size of the blocks, an empty one among them: each
// comes back byte for byte, in its place, and a path read early is still there, at the same
// address, once many more were added.
TEST(FoundPaths, ManyPathsAcrossTheBlocksComeBackAsTheyWereGiven) {
  std::vector<std::string> given;
  for (std::size_t i = 0; i < 50000; ++i)
    given.push_back("/srv/partage/" + std::string(i % 300, static_cast<char>('a' + i % 26)) + "/" +
                    std::to_string(i));
  given.insert(given.begin() + 5, std::string());
  given.insert(given.begin() + 1000, std::string(4095, 'x'));      // about a first block's size
  given.insert(given.begin() + 1001, std::string(3u << 20, 'y'));  // larger than any block
  given.insert(given.begin() + 1002, "/after/the/large/one");

  FoundPaths paths;
  paths.Append(given[0]);
  const std::string_view first = paths.Path(0);
  for (std::size_t i = 1; i < given.size(); ++i)
    paths.Append(given[i]);

  ASSERT_EQ(paths.Count(), given.size());
  EXPECT_EQ(paths.Path(0).data(), first.data());
  EXPECT_EQ(first, given[0]);
  for (std::size_t i = 0; i < given.size(); ++i) {
    ASSERT_EQ(paths[i], given[i]) << "path " << i;
  }
  EXPECT_EQ(test::Strings(paths), given);
  EXPECT_THROW(paths.Path(given.size()), std::out_of_range);
}

// Paths are bytes: accented letters in UTF-8 or in an 8-bit code page, a byte that is no valid
// text, even a NUL, are kept as they are, and no path runs into the next.
TEST(FoundPaths, KeepsEveryByteOfAPath) {
  const std::vector<std::string> given = {"/Élèves/Été.TXT", "C:\\caf\xe9\\menu.txt",
                                          "/\xff\xfe/odd", std::string("/nul\0in/it", 10),
                                          "/日本語/ファイル.txt"};
  FoundPaths paths;
  for (const std::string& path : given)
    paths.Append(path);
  EXPECT_EQ(test::Strings(paths), given);
  EXPECT_EQ(paths.Path(3).size(), 10u);
}

// The walk writes a folder's path and an entry's name as one path; a piece may even be a path of
// the store itself, at the moment a new block begins.
TEST(FoundPaths, APathWrittenInPiecesIsOnePath) {
  FoundPaths paths;
  paths.Append({"/racine/", "dossier", "/"});
  paths.Append({"", "fichier.txt", ""});
  EXPECT_EQ(test::Strings(paths), (std::vector<std::string>{"/racine/dossier/", "fichier.txt"}));

  const std::string long_name(3000, 'n');
  for (int i = 0; i < 10; ++i)  // the first block fills up on the way
    paths.Append({paths.Path(0), long_name});
  for (std::size_t i = 2; i < paths.Count(); ++i)
    EXPECT_EQ(paths.Path(i), "/racine/dossier/" + long_name);
}

// Handing the paths on moves their text: the list shows the very bytes the walk wrote.
TEST(FoundPaths, AMoveHandsOnTheTextItself) {
  FoundPaths paths{"/a.txt", "/b/c.txt"};
  const char* const text = paths.Path(1).data();
  FoundPaths moved = std::move(paths);
  EXPECT_EQ(moved.Path(1).data(), text);
  EXPECT_EQ(test::Strings(moved), (std::vector<std::string>{"/a.txt", "/b/c.txt"}));

  FoundList list;
  list.SetFoundImageIndex(kFileImage);
  list.Refill(std::move(moved));
  EXPECT_EQ(list.Path(1).data(), text);
  EXPECT_EQ(list.Path(1), "/b/c.txt");
}

}  // namespace
}  // namespace oxl::search
