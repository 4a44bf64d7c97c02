/*
 * Keeps a depth-ordered set of the folders holding handles, entered through Keep and left through
 * Close, so that trimming starts at the outermost.
 */
#include "platform/walk/folder_read_ahead_handles.h"

namespace oxl::platform {

void KeptHandles::Keep(ReadAheadNode& node, FolderHandle handle) {
  node.handle = handle;
  holders_.insert(&node);
  for (auto it = holders_.begin(); holders_.size() > budget_ && it != holders_.end();) {
    // Steps on before Close erases the holder, which would invalidate the iterator. Pinned folders
    // and `node` itself stay, so the set may remain over budget.
    ReadAheadNode* holder = *it++;
    if (holder->pins == 0 && holder != &node)
      Close(*holder);
  }
}

void KeptHandles::Close(ReadAheadNode& node) {
  if (node.handle != kNoHandle) {
    source_.Close(node.handle);
    node.handle = kNoHandle;
    holders_.erase(&node);
  }
}

void KeptHandles::ReleaseIfDone(ReadAheadNode& node) {
  if (node.pins == 0 && node.unopened == 0)
    Close(node);
}

void KeptHandles::ReleaseUnused() {
  for (auto it = holders_.begin(); it != holders_.end();) {
    ReadAheadNode* holder = *it++;
    if (holder->pins == 0)
      Close(*holder);
  }
}

}  // namespace oxl::platform
