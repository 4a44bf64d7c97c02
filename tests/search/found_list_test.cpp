#include "search/found_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
  EXPECT_EQ(list.Path(0), "/z/b.txt");
  EXPECT_EQ(list.Path(1), "/a/a.txt");
  EXPECT_EQ(list.Path(2), "/z/b.txt");
  for (std::size_t i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.ImageIndex(i), kFileImage);
  EXPECT_EQ(list.ActiveCount(), 3u);
}

TEST(FoundList, ToggleAlternatesWithTheKindOfTheList) {
  FoundList files = test::ListOf(kFileImage, {"/a.txt", "/b.txt"});
  files.Toggle(1);
  EXPECT_EQ(files.ImageIndex(1), 0);
  EXPECT_EQ(files.ActiveCount(), 1u);
  files.Toggle(1);
  EXPECT_EQ(files.ImageIndex(1), kFileImage);

  FoundList folders = test::ListOf(kFolderImage, {"/a/"});
  folders.Toggle(0);
  EXPECT_EQ(folders.ImageIndex(0), 0);
  folders.Toggle(0);
  EXPECT_EQ(folders.ImageIndex(0), kFolderImage);
}

TEST(FoundList, ToggleUsesTheLowByteExclusiveOr) {
  FoundList list = test::ListOf(kFileImage, {"/a.txt"});
  list.SetImageIndex(0, 0x105);  // only the low byte counts: 5 xor 3
  list.Toggle(0);
  EXPECT_EQ(list.ImageIndex(0), 6);
  // An entry kept from a file search, toggled after a folder search.
  list.SetImageIndex(0, kFileImage);
  list.SetFoundImageIndex(kFolderImage);
  list.Toggle(0);
  EXPECT_EQ(list.ImageIndex(0), 2);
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

// What the observer sees at each notice: a model that brackets its reset must be warned while
// the entries are still the old ones, and only once for a whole update.
class BracketObserver : public FoundListObserver {
 public:
  explicit BracketObserver(const FoundList& list) : list_(list) {}
  std::vector<std::string> heard;
  void FoundListAboutToReset() override { Hear("about"); }
  void FoundListReset() override { Hear("reset"); }
  void FoundEntryChanged(std::size_t index) override { Hear("entry", index); }

 private:
  // What was told, then the count and image indices the list holds at that moment.
  void Hear(const char* what, std::optional<std::size_t> index = std::nullopt) {
    std::string line = what;
    if (index) {
      line += ' ';
      line += std::to_string(*index);
    }
    line += ' ';
    line += std::to_string(list_.Count());
    for (std::size_t i = 0; i < list_.Count(); ++i) {
      line += ':';
      line += std::to_string(list_.ImageIndex(i));
    }
    heard.push_back(line);
  }
  const FoundList& list_;
};

TEST(FoundList, ObserverIsWarnedBeforeTheEntriesChangeAndOncePerUpdate) {
  FoundList list = test::ListOf(kFileImage, {"/a.txt", "/b.txt"});
  BracketObserver observer(list);
  list.SetObserver(&observer);

  list.Refill({"/c.txt"});
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"about 2:3:3", "reset 1:3"}));

  observer.heard.clear();
  list.Clear();
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"about 1:3", "reset 0"}));

  observer.heard.clear();
  list.BeginUpdate();
  list.Add("/d.txt", kFileImage);
  list.Add("/e.txt", kFileImage);
  list.SetImageIndex(0, kInactiveImage);
  list.EndUpdate();
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"about 0", "reset 2:0:3"}));

  // Outside an update one entry's change is told after it, alone.
  observer.heard.clear();
  list.Toggle(0);
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"entry 0 2:3:3"}));

  observer.heard.clear();
  list.BeginUpdate();
  list.EndUpdate();
  EXPECT_TRUE(observer.heard.empty()) << "an update that changed nothing is not told";
}

// Entries added one by one (as the window may) and then a search: the search's paths replace
// them all, every one active, and entries added afterwards follow them with their own pictures.
TEST(FoundList, RefillAfterAddReplacesEverythingAndAddingGoesOnAfterIt) {
  FoundList list;
  list.SetFoundImageIndex(kFolderImage);
  for (int i = 0; i < 5000; ++i)
    list.Add("/ajout/" + std::to_string(i) + "/", i % 2 == 0 ? kFolderImage : kInactiveImage);
  EXPECT_EQ(list.ActiveCount(), 2500u);
  list.Add(list.Path(7), kFolderImage);  // a path of the list itself
  EXPECT_EQ(list.Path(5000), "/ajout/7/");

  list.SetFoundImageIndex(kFileImage);
  list.Refill({"/x.txt", "/y.txt"});
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Path(0), "/x.txt");
  EXPECT_EQ(list.Path(1), "/y.txt");
  EXPECT_EQ(list.ActiveCount(), 2u);
  EXPECT_THROW(list.Path(2), std::out_of_range);  // an index of the old list reads nothing
  EXPECT_THROW(list.Toggle(2), std::out_of_range);

  list.Add("/z.txt", kInactiveImage);
  list.Toggle(0);
  EXPECT_EQ(list.Path(2), "/z.txt");
  EXPECT_FALSE(list.Active(0));
  EXPECT_TRUE(list.Active(1));
  EXPECT_FALSE(list.Active(2));
  list.Toggle(2);
  EXPECT_EQ(list.ImageIndex(2), kFileImage);
  EXPECT_EQ(list.ActiveCount(), 2u);
}

// Switches of many entries, spread over the whole list, each on its own.
TEST(FoundList, TogglingSomeEntriesOfALongListLeavesTheOthersAlone) {
  std::vector<std::string> paths;
  for (int i = 0; i < 20000; ++i)
    paths.push_back("/arbre/dossier " + std::to_string(i) + "/fichier.txt");
  FoundList list = test::ListOf(kFileImage, paths);
  for (std::size_t i = 0; i < list.Count(); i += 7)
    list.Toggle(i);
  std::size_t off = 0;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Active(i), i % 7 != 0) << i;
    EXPECT_EQ(list.Path(i), paths[i]);
    off += list.Active(i) ? 0 : 1;
  }
  EXPECT_EQ(list.ActiveCount(), list.Count() - off);
}

}  // namespace
}  // namespace oxl::search
