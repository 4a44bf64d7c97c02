// What the read-ahead asks of the platform for one folder of a walk: open it from the way down
// from the root, tell which folder it is, and list it. When and in which order folders are
// read, which of them may be entered and which handles stay open for later is decided above
// this, the same way on every platform (see FolderReadAhead).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/walk/folder_identity.h"
#include "platform/walk/folder_listing.h"

namespace oxl::platform {

// A folder kept open so that its subfolders are opened from it. A platform that opens folders
// by their whole path keeps none.
using FolderHandle = std::intptr_t;
constexpr FolderHandle kNoHandle = -1;

// One folder on the way from the root down to a folder, outermost first.
struct FolderStep {
  std::string_view name;             // within the folder before it; the root's whole path
  std::optional<FolderIdentity> id;  // when it is known already
  FolderHandle handle = kNoHandle;   // set on at most one step: where to open the rest from
};
using FolderWay = std::span<const FolderStep>;

// An interface, so that a test can stand in for the file system where a real tree cannot show
// a case (a folder that is one of its own ancestors without a link, Windows' identities on Linux).
// Every member but the constructor may be called from several threads at once.
class FolderSource {
 public:
  // The system's own folders, read as `filter` says.
  static std::unique_ptr<FolderSource> OfSystem(EntryFilter filter);
  virtual ~FolderSource() = default;

  // How many handles may be kept open for later, and how many folders read at the same time
  // when `asked` are wanted: what the process may open bounds both.
  virtual std::size_t HandlesToKeep() const = 0;
  virtual std::size_t ReadsAtOnce(unsigned asked) const = 0;

  struct Opened {
    FolderHandle handle = kNoHandle;   // the folder itself, where the platform keeps handles
    FolderHandle parent = kNoHandle;   // the folder above it, when it had to be opened again
    std::optional<FolderIdentity> id;  // where the open tells it; always for a link's target
    bool through_link = false;         // the last step is a link to a folder
    FolderStamp stamp;                 // the folder's, where the open tells it
  };
  enum class Open { kOpened, kRefused, kNoHandleLeft };

  // Opens the last folder of `way`, from the step that holds a handle or else from the root's
  // path, opening again the folders in between and checking they are still the same ones.
  // `listed_as_link`: its folder's listing showed it as a link. Both handles of `out` are the
  // caller's to keep or close, whatever the outcome; on kNoHandleLeft nothing is left open.
  virtual Open OpenFolder(FolderWay way, bool listed_as_link, Opened& out) = 0;

  // Buffers one reader reuses from folder to folder.
  struct Scratch {
    virtual ~Scratch() = default;
  };
  using ScratchPtr = std::unique_ptr<Scratch>;
  virtual ScratchPtr NewScratch() const = 0;

  // Reads the entries of the folder that OpenFolder just opened at the end of `way`, with
  // buffers NewScratch made. False when it cannot be listed.
  virtual bool ListFolder(FolderWay way, const Opened& opened, Scratch& scratch,
                          FolderListing& out) = 0;

  // The identity of the last folder of `way`, for a folder whose open did not tell it.
  virtual std::optional<FolderIdentity> Identify(FolderWay way) = 0;

  virtual void Close(FolderHandle handle) = 0;
};

}  // namespace oxl::platform
