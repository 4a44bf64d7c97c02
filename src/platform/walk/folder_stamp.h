// What a folder shows of itself at one moment: which folder it is, where its file system tells
// it, and when its entries last changed. A share's FUSE client makes up the identity for each
// path, so that a folder the server moved and replaced keeps it; its times are the server's own,
// and those of another folder put in its place differ. The walk takes a stamp of each folder it
// reads, the commands compare it with what the folder shows before they change anything there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/walk/folder_identity.h"

namespace oxl::platform {

struct FolderStamp {
  std::optional<FolderIdentity> identity;
  std::int64_t modified_ns = 0;  // last change of its entries, in ns since 1970; 0: not known
  std::int64_t changed_ns = 0;   // last change of its status, where the system keeps one apart
  bool Known() const { return identity || modified_ns != 0; }
  bool operator==(const FolderStamp&) const = default;
};

// The stamps of the folders a search read, by their path as the search wrote it (ending with
// the delimiter): the folders its entries lie in, each listed folder, and the folder that holds
// each of them, whose stamp vouches for them (see FolderWatch).
class WalkedFolders {
 public:
  struct Walked {
    FolderStamp stamp;
    bool vouches = false;  // it holds a folder of the record, or it is the search's root
  };

  // The first stamp recorded for a path holds; `vouches` adds to what was recorded.
  void Record(std::string_view folder, const FolderStamp& stamp, bool vouches) {
    if (!stamp.Known())
      return;
    Walked& walked = stamps_.try_emplace(std::string(folder), Walked{stamp, vouches}).first->second;
    walked.vouches = walked.vouches || vouches;
  }
  const Walked* Find(const std::string& folder) const {
    const auto found = stamps_.find(folder);
    return found == stamps_.end() ? nullptr : &found->second;
  }
  std::size_t size() const { return stamps_.size(); }

 private:
  std::unordered_map<std::string, Walked> stamps_;
};

}  // namespace oxl::platform
