// The read-ahead's rules on where a folder may be entered, on a tree held in memory that stands
// in for the file system: a folder that is one of its own ancestors without any link, and on
// Linux the way Windows tells identities (only a link's open tells which folder it leads to; the
// folders above are asked when a link is judged), neither of which a real tree here can show to
// every user. Each case is walked reading one folder at a time and reading many ahead: the
// walk's own thread and the workers judge by the same rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/walk/folder_read_ahead.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {
namespace {

constexpr std::string_view kRoot = "/stand-in/";

class StandInTree final : public FolderSource {
 public:
  // As Linux tells identities, from every open; as Windows does, from a link's open only.
  enum class Ids { kFromEveryOpen, kFromLinksOnly };
  using Folder = std::size_t;
  static constexpr Folder kTop = 0;

  explicit StandInTree(Ids ids) : ids_(ids), folders_(1) {}

  Folder AddFolder(Folder in, std::string name) {
    folders_.emplace_back();
    folders_[in].push_back({std::move(name), true, false, folders_.size() - 1});
    return folders_.size() - 1;
  }
  void AddFile(Folder in, std::string name) { folders_[in].push_back({std::move(name), false}); }
  // An entry that is no link yet leads to `to`, as a bind mount does.
  void Bind(Folder in, std::string name, Folder to) {
    folders_[in].push_back({std::move(name), true, false, to});
  }
  void Link(Folder in, std::string name, Folder to) {
    folders_[in].push_back({std::move(name), true, true, to});
  }

  std::size_t HandlesToKeep() const override { return 0; }
  std::size_t ReadsAtOnce(unsigned asked) const override {
    return std::clamp<std::size_t>(asked, 1, 8);
  }
  Open OpenFolder(FolderWay way, bool listed_as_link, Opened& out) override {
    const std::optional<Folder> folder = Resolve(way);
    if (!folder)
      return Open::kRefused;
    out.through_link = listed_as_link;
    if (listed_as_link || ids_ == Ids::kFromEveryOpen)
      out.id = IdOf(*folder);
    return Open::kOpened;
  }
  ScratchPtr NewScratch() const override { return std::make_unique<Scratch>(); }
  bool ListFolder(FolderWay way, const Opened&, Scratch&, FolderListing& out) override {
    const std::optional<Folder> folder = Resolve(way);
    if (!folder)
      return false;
    for (const Entry& entry : folders_[*folder])
      out.Add(entry.name, entry.is_folder, entry.is_link);
    return true;
  }
  std::optional<FolderIdentity> Identify(FolderWay way) override {
    const std::optional<Folder> folder = Resolve(way);
    return folder ? std::optional(IdOf(*folder)) : std::nullopt;
  }
  void Close(FolderHandle) override {}

 private:
  struct Entry {
    std::string name;
    bool is_folder = false;
    bool is_link = false;
    Folder leads_to = kTop;
  };

  static FolderIdentity IdOf(Folder folder) { return {7, folder + 1}; }

  // Read from several threads at once: the tree no longer changes then.
  std::optional<Folder> Resolve(FolderWay way) const {
    if (way.empty() || way.front().name != kRoot)
      return std::nullopt;
    Folder folder = kTop;
    for (const FolderStep& step : way.subspan(1)) {
      const std::vector<Entry>& entries = folders_[folder];
      const auto entry = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.is_folder && e.name == step.name;
      });
      if (entry == entries.end())
        return std::nullopt;
      folder = entry->leads_to;
    }
    return folder;
  }

  const Ids ids_;
  std::vector<std::vector<Entry>> folders_;
};

// A walk that went round a loop would never end of itself: it stops this deep, saying so.
constexpr std::size_t kTooDeep = 12;

void WalkFrom(FolderReadAhead& ahead, const std::string& folder, const FolderListing& listing,
              std::size_t depth, std::vector<std::string>& met) {
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const FolderListing::Entry& entry = listing[i];
    const std::string path =
        folder + std::string(listing.Name(entry)) + (entry.is_folder ? "/" : "");
    met.push_back(path);
    if (!entry.is_folder)
      continue;
    if (depth == kTooDeep) {
      met.push_back("too deep");
      return;
    }
    const FolderListing* below = nullptr;
    if (ahead.OpenChild(listing.Name(entry), path, below) == FolderReadAhead::Child::kOpened) {
      WalkFrom(ahead, path, *below, depth + 1, met);
      ahead.Close();
    }
  }
}

std::vector<std::string> Walk(std::unique_ptr<StandInTree> tree, unsigned reads_in_flight) {
  FolderReadAhead ahead(std::move(tree), reads_in_flight, [] { return true; });
  std::vector<std::string> met;
  const FolderListing* listing = nullptr;
  const std::string root(kRoot);
  if (ahead.OpenRoot(root, listing) == FolderReadAhead::Child::kOpened) {
    WalkFrom(ahead, root, *listing, 0, met);
    ahead.Close();
  }
  return met;
}

// The path of `rest` below the folder `d`'s ("c/d7/"), spelt without operator+, which g++ 12
// mistakes for an overlapping copy.
std::string Below(const std::string& d, std::string_view rest) {
  return std::string("c/").append(d).append("/").append(rest);
}

struct Case {
  const char* what;
  StandInTree::Ids ids;
  // Builds the tree and writes what the walk must meet, in its order.
  void (*build)(StandInTree& tree, std::vector<std::string>& met);
};

TEST(FolderReadAheadRule, AFolderOpenAboveIsNeverEnteredAgainAndALinkLeadsInOnce) {
  using Ids = StandInTree::Ids;
  const Case cases[] = {
      {"a folder bound inside itself, met at once and among thirty read ahead", Ids::kFromEveryOpen,
       [](StandInTree& tree, std::vector<std::string>& met) {
         const auto a = tree.AddFolder(StandInTree::kTop, "a");
         const auto b = tree.AddFolder(a, "b");
         tree.Bind(b, "loop", a);
         tree.AddFile(b, "f");
         met = {"a/", "a/b/", "a/b/loop/", "a/b/f", "c/"};
         const auto c = tree.AddFolder(StandInTree::kTop, "c");
         for (int i = 0; i < 30; ++i) {
           const std::string name = std::string("d").append(std::to_string(i));
           const auto d = tree.AddFolder(c, name);
           tree.AddFile(tree.AddFolder(d, "x"), "f");
           met.insert(met.end(), {Below(name, ""), Below(name, "x/"), Below(name, "x/f")});
           if (i == 15) {
             tree.Bind(d, "loop", c);
             met.push_back(Below(name, "loop/"));
           }
         }
       }},
      {"links known only by their own open: back up, to the root, twice to one folder",
       Ids::kFromLinksOnly,
       [](StandInTree& tree, std::vector<std::string>& met) {
         const auto a = tree.AddFolder(StandInTree::kTop, "a");
         const auto b = tree.AddFolder(a, "b");
         const auto e = tree.AddFolder(StandInTree::kTop, "e");
         tree.AddFile(e, "f");
         tree.Link(b, "up", a);
         tree.Link(b, "top", StandInTree::kTop);
         tree.Link(b, "to_e", e);
         tree.Link(b, "to_e_again", e);
         met = {"a/", "a/b/", "a/b/up/", "a/b/top/", "a/b/to_e/", "a/b/to_e/f", "a/b/to_e_again/",
                "e/", "e/f"};
       }},
      {"links back up among thirty folders read ahead, known only by their own open",
       Ids::kFromLinksOnly,
       [](StandInTree& tree, std::vector<std::string>& met) {
         const auto c = tree.AddFolder(StandInTree::kTop, "c");
         met = {"c/"};
         for (int i = 0; i < 30; ++i) {
           const std::string name = std::string("d").append(std::to_string(i));
           const auto d = tree.AddFolder(c, name);
           const auto x = tree.AddFolder(d, "x");
           tree.Link(x, "back", i % 2 == 0 ? c : d);
           met.insert(met.end(), {Below(name, ""), Below(name, "x/"), Below(name, "x/back/")});
         }
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    StandInTree described(c.ids);
    c.build(described, expected);
    for (std::string& path : expected)
      path.insert(0, kRoot);
    for (const unsigned reads : {0u, 1u, 4u, 32u}) {
      SCOPED_TRACE(std::string(c.what) + ", reads in flight " + std::to_string(reads));
      auto tree = std::make_unique<StandInTree>(c.ids);
      std::vector<std::string> ignored;
      c.build(*tree, ignored);
      EXPECT_EQ(Walk(std::move(tree), reads), expected);
    }
  }
}

}  // namespace
}  // namespace oxl::platform
