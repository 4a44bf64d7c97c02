// Windows folders for the read-ahead: each folder enumerated with FindFirstFileExW on its whole
// path, in the form the system takes at any length; nothing stays open between reads. Which
// folder a path leads to is asked only for folder links (reparse points), whose targets the
// read-ahead must judge, and for the folders above one when it judges it.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/text/system_path_win32.h"
#include "platform/walk/file_identity_win32.h"
#include "platform/walk/folder_listing_win32.h"
#include "platform/walk/folder_place_win32.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

namespace {

// The whole path of the last folder of `way`, with its final delimiter.
std::string PathOf(FolderWay way) {
  std::size_t size = 0;
  for (const FolderStep& step : way)
    size += step.name.size() + 1;
  std::string path;
  path.reserve(size);
  for (const FolderStep& step : way) {
    path.append(step.name);
    if (path.empty() || path.back() != '\\')
      path.push_back('\\');
  }
  return path;
}

std::optional<FolderIdentity> IdentityAt(std::string path, bool is_root) {
  // A subfolder is named without its final delimiter, which would name the folder inside a
  // link; a root keeps it ("r:" alone is the current folder of drive r:).
  if (!is_root)
    path.pop_back();
  const std::optional<FileIdentity> id = IdentifyPath(SystemPath(path));
  if (!id)
    return std::nullopt;
  return FolderIdentity{id->volume,
                        (static_cast<std::uint64_t>(id->index_high) << 32) | id->index_low};
}

struct WindowsScratch final : FolderSource::Scratch {
  FolderListingBuffers buffers;
};

class WindowsFolderSource final : public FolderSource {
 public:
  explicit WindowsFolderSource(EntryFilter filter) : filter_(filter) {}

  std::size_t HandlesToKeep() const override { return 0; }
  std::size_t ReadsAtOnce(unsigned asked) const override {
    return std::clamp<std::size_t>(asked, 1, 256);
  }

  Open OpenFolder(FolderWay way, bool listed_as_link, Opened& out) override {
    if (way.size() == 1)
      tree_root_ = ResolvedFolderPath(SystemPath(PathOf(way)));
    if (listed_as_link) {
      // A dangling link tells nothing: its enumeration fails on its own.
      out.id = IdentityAt(PathOf(way), way.size() == 1);
      out.through_link = true;
    }
    return Open::kOpened;
  }

  ScratchPtr NewScratch() const override { return std::make_unique<WindowsScratch>(); }

  bool ListFolder(FolderWay way, const Opened& /*opened*/, Scratch& scratch,
                  FolderListing& out) override {
    return ReadFolderListing(PathOf(way), filter_, static_cast<WindowsScratch&>(scratch).buffers,
                             out, tree_root_ ? &*tree_root_ : nullptr);
  }

  std::optional<FolderIdentity> Identify(FolderWay way) override {
    return IdentityAt(PathOf(way), way.size() == 1);
  }

  void Close(FolderHandle /*handle*/) override {}

 private:
  const EntryFilter filter_;
  // The root as the system resolves it: written by the root's read, which ends before any other
  // read is asked for, and only read afterwards.
  std::optional<std::wstring> tree_root_;
};

}  // namespace

std::unique_ptr<FolderSource> FolderSource::OfSystem(EntryFilter filter) {
  return std::make_unique<WindowsFolderSource>(filter);
}

}  // namespace oxl::platform
