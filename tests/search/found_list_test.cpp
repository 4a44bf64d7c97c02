#include "search/found_list.h"

#include <gtest/gtest.h>

#include "support/found_lists.h"

namespace oxl::search {
namespace {

class CountingObserver : public FoundListObserver {
 public:
  int resets = 0;
  std::vector<std::size_t> changed;
  void FoundListReset() override { ++resets; }
  void FoundEntryChanged(std::size_t index) override { changed.push_back(index); }
};

TEST(FoundList, RefillKeepsOrderAndDuplicatesAndMakesEveryEntryActive) {
  FoundList list = test::ListOf(kFileImage, {"/z/b.txt", "/a/a.txt", "/z/b.txt"});
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.At(0).path, "/z/b.txt");
  EXPECT_EQ(list.At(1).path, "/a/a.txt");
  EXPECT_EQ(list.At(2).path, "/z/b.txt");
  for (std::size_t i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.At(i).image_index, kFileImage);
  EXPECT_EQ(list.ActiveCount(), 3u);
}

TEST(FoundList, ToggleAlternatesWithTheKindOfTheList) {
  FoundList files = test::ListOf(kFileImage, {"/a.txt", "/b.txt"});
  files.Toggle(1);
  EXPECT_EQ(files.At(1).image_index, 0);
  EXPECT_EQ(files.ActiveCount(), 1u);
  files.Toggle(1);
  EXPECT_EQ(files.At(1).image_index, kFileImage);

  FoundList folders = test::ListOf(kFolderImage, {"/a/"});
  folders.Toggle(0);
  EXPECT_EQ(folders.At(0).image_index, 0);
  folders.Toggle(0);
  EXPECT_EQ(folders.At(0).image_index, kFolderImage);
}

TEST(FoundList, ToggleUsesTheLowByteExclusiveOr) {
  FoundList list = test::ListOf(kFileImage, {"/a.txt"});
  list.SetImageIndex(0, 0x105);  // only the low byte counts: 5 xor 3
  list.Toggle(0);
  EXPECT_EQ(list.At(0).image_index, 6);
  // An entry kept from a file search, toggled after a folder search.
  list.SetImageIndex(0, kFileImage);
  list.SetFoundImageIndex(kFolderImage);
  list.Toggle(0);
  EXPECT_EQ(list.At(0).image_index, 2);
}

TEST(FoundList, RefillWithNothingEmptiesTheList) {
  FoundList list = test::ListOf(kFileImage, {"/a.txt"});
  list.SetFoundImageIndex(kFolderImage);
  list.Refill({});
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.FoundImageIndex(), kFolderImage);
}

TEST(FoundList, ObserverHearsOfARefillOnceAndOfEachToggle) {
  FoundList list;
  CountingObserver observer;
  list.SetObserver(&observer);
  list.SetFoundImageIndex(kFolderImage);
  list.Refill({"/a/", "/b/", "/c/"});
  EXPECT_EQ(observer.resets, 1);
  list.Toggle(2);
  EXPECT_EQ(observer.changed, std::vector<std::size_t>{2});
}

}  // namespace
}  // namespace oxl::search
