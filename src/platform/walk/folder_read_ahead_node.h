// One folder known to the read-ahead: where it lies in the tree, how far its reading went, and
// what it holds until the walk is done with it.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/walk/folder_reader.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

struct ReadAheadNode {
  enum class Phase {
    kHeld,     // below a link the walk has not accepted yet
    kQueued,   // waiting for a worker
    kReading,  // a worker has it
    kRead,
    kFailed,  // cannot be read, or may not be entered
  };

  ReadAheadNode* parent = nullptr;
  std::string name;  // within the parent; the root keeps its whole path
  std::size_t depth = 0;
  std::atomic<Phase> phase = Phase::kQueued;  // looked at by the walk without the lock
  bool listed_as_link = false;                // the parent's listing showed a link
  bool through_link = false;                  // its open found a link to a folder

  FolderHandle handle = kNoHandle;
  int pins = 0;              // reads opening something from its handle
  std::size_t unopened = 0;  // subfolders not opened yet
  std::size_t bytes = 0;     // counted as read ahead until the walk reaches the folder
  FolderListing listing;
  std::vector<std::unique_ptr<ReadAheadNode>> children;  // one per folder entry, in order
  std::list<ReadAheadNode*>::iterator in_queue;

  // Its identity, set by the read when the open tells it (before anyone else looks), otherwise
  // asked once, by whoever needs it first.
  bool id_from_open = false;
  std::once_flag id_asked;
  std::optional<FolderIdentity> id;
};

// Orders the folders holding handles so that the outermost ones are given up first.
struct OutermostFirst {
  bool operator()(const ReadAheadNode* a, const ReadAheadNode* b) const {
    return a->depth != b->depth ? a->depth < b->depth : a < b;
  }
};

}  // namespace oxl::platform
