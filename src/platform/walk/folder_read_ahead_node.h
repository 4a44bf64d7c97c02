// One folder known to the read-ahead: where it lies in the tree, how far its reading went, and
// what it holds until the walk is done with it. Nodes belong to the walk's thread alone: workers
// never see one (they are handed copies of what a read needs, and hand back what it found).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/walk/folder_listing.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

// The life of a folder in the read-ahead:
//
//   made, from its parent's listing
//     |  kHeld while it lies below a link the walk has not accepted yet
//     v
//   asked: kQueued, in the walk's order  <----------------------------.
//     |  sent to a worker, or read by the walk's thread itself (always | no handle left: asked
//     v  when nothing is read ahead), both by ReadAheadWorkers::Carry  | again, read alone once
//   kReading: opened, judged where it lies, listed   -----------------'  nothing else holds one
//     |
//     +--> kRead: its subfolders are made, and asked unless it lies below a link
//     '--> kFailed: unreadable, may not be entered where it lies, or no handle even alone
//     |
//     v
//   reached: the walk enters it (kRead) or is told why not (kFailed, or a link to a folder that
//     |      an earlier link in the walk's order led to: skipped, with what was read below it)
//     |  the walk goes down into its subfolders one after the other
//     v
//   left: its subfolders are freed; it keeps its name until its own parent is left.
//
// Passed over (the walk asked for a later sibling) at any phase: freed at once with everything
// below it, or kept aside, abandoned, until the read under way with its handle has ended.
struct ReadAheadNode {
  enum class Phase {
    kHeld,     // below a link the walk has not accepted yet
    kQueued,   // waiting to be sent to a worker, or read by the walk's thread
    kReading,  // being read
    kRead,
    kFailed,  // cannot be read (`unreadable`), or may not be entered
  };

  ReadAheadNode* parent = nullptr;  // null for the root, and once abandoned
  std::string name;                 // within the parent; the root keeps its whole path
  std::size_t depth = 0;
  Phase phase = Phase::kQueued;
  bool listed_as_link = false;  // the parent's listing showed a link
  bool through_link = false;    // its open found a link to a folder
  bool unreadable = false;      // failed: its open or its listing failed
  bool no_handle_left = false;  // failed: even read alone, it found no handle left
  bool read_alone = false;      // read while no other read was under way and no handle kept
  bool abandoned = false;       // passed over by the walk while a read still uses it
  bool open = false;            // one of the walk's open folders

  FolderHandle handle = kNoHandle;
  ReadAheadNode* read_from = nullptr;  // the folder whose handle its read uses (pinned)
  int pins = 0;                        // reads opening something from its handle
  std::size_t unopened = 0;            // subfolders whose read has not ended yet
  std::size_t bytes = 0;               // counted as read ahead until the walk reaches the folder
  FolderListing listing;
  std::vector<std::unique_ptr<ReadAheadNode>> children;  // one per folder entry, in order
  std::uint32_t index = 0;                               // its place among its parent's subfolders

  // Its identity: told by its open, or asked of the file system once for a folder whose open
  // did not tell it (`id_known` then, even when the answer was none).
  std::optional<FolderIdentity> id;
  bool id_from_open = false;
  bool id_known = false;

  bool Done() const { return phase == Phase::kRead || phase == Phase::kFailed; }
};

// Orders folders as the walk meets them (depth-first, pre-order), for folders of one tree.
struct InWalkOrder {
  bool operator()(const ReadAheadNode* a, const ReadAheadNode* b) const {
    if (a == b)
      return false;
    // Up to the same depth: a folder comes before what lies below it.
    while (a->depth > b->depth) {
      a = a->parent;
      if (a == b)
        return false;
    }
    while (b->depth > a->depth) {
      b = b->parent;
      if (a == b)
        return true;
    }
    // Then up to the two folders of one parent on their ways.
    while (a->parent != b->parent) {
      a = a->parent;
      b = b->parent;
    }
    return a->index < b->index;
  }
};

// Orders the folders holding handles so that the outermost ones are given up first.
struct OutermostFirst {
  bool operator()(const ReadAheadNode* a, const ReadAheadNode* b) const {
    return a->depth != b->depth ? a->depth < b->depth : a < b;
  }
};

}  // namespace oxl::platform
