// The workers' side of the read-ahead: the queue in the walk's order and the reading of one
// folder through FolderSource.
//
// What depends only on a folder's place (a link back up the walk, and on Linux a link leading
// out of the root's tree) is judged by the worker that reads it, from the folders above it,
// exactly as the walk would find them open. Handles: a folder's handle stays open while some of
// its subfolders are still to be opened, within a budget (KeptHandles).
#include <algorithm>

#include "platform/walk/folder_read_ahead_state.h"

namespace oxl::platform {

using namespace read_ahead;
using Node = ReadAheadNode;

void FolderReadAhead::State::DropSubtree(Node& node) {
  for (const std::unique_ptr<Node>& child : node.children)
    DropSubtree(*child);
  handles.Close(node);
  node.children.clear();
  node.children.shrink_to_fit();
  node.listing = {};
}

bool FolderReadAhead::State::HoldsHandles(const Node& node) {
  if (node.handle != kNoHandle)
    return true;
  for (const std::unique_ptr<Node>& child : node.children) {
    if (HoldsHandles(*child))
      return true;
  }
  return false;
}

ReadAheadNode* FolderReadAhead::State::NextToRead() {
  for (Node* node : queue) {
    if (node->phase != Node::Phase::kQueued)
      continue;
    if (bytes_ahead >= kMaxBytesAhead && node != wanted)
      return nullptr;
    return node;
  }
  return nullptr;
}

void FolderReadAhead::State::WakeWorkers(std::size_t folders) {
  wakes_owed = std::min(wakes_owed + folders, idle);
  if (!stopping && folders > idle && workers.size() < std::min(wanted_workers, max_workers))
    workers.emplace_back([this] { Work(); });
}

void FolderReadAhead::State::UnlockAndWake(std::unique_lock<std::mutex>& lock) {
  const std::size_t wakes = wakes_owed;
  wakes_owed = 0;
  lock.unlock();
  for (std::size_t i = 0; i < wakes; ++i)
    work.notify_one();
}

void FolderReadAhead::State::WakeOwed() {
  for (; wakes_owed > 0; --wakes_owed)
    work.notify_one();
}

void FolderReadAhead::State::Queue(Node& node, std::list<Node*>::iterator before) {
  node.phase = Node::Phase::kQueued;
  node.in_queue = queue.insert(before, &node);
}

void FolderReadAhead::State::QueueChildren(Node& node, std::list<Node*>::iterator before) {
  for (const std::unique_ptr<Node>& child : node.children)
    Queue(*child, before);
  WakeWorkers(node.children.size());
}

void FolderReadAhead::State::MakeChildren(Node& node) {
  for (std::size_t i = 0; i < node.listing.size(); ++i) {
    const FolderListing::Entry& entry = node.listing[i];
    if (!entry.is_folder)
      continue;
    auto child = std::make_unique<Node>();
    child->parent = &node;
    child->name = std::string(node.listing.Name(entry));
    child->depth = node.depth + 1;
    child->phase = Node::Phase::kHeld;
    child->listed_as_link = entry.is_link;
    node.children.push_back(std::move(child));
  }
  node.unopened = node.children.size();
  node.bytes = node.listing.MemoryHeld() + node.children.size() * sizeof(Node);
  for (const std::unique_ptr<Node>& child : node.children)
    node.bytes += child->name.capacity();
}

void FolderReadAhead::State::WayTo(Node& node, std::vector<FolderStep>& way) {
  way.clear();
  for (Node* step = &node; step != nullptr; step = step->parent)
    way.push_back({step->name, step->id_from_open ? step->id : std::nullopt, kNoHandle});
  std::reverse(way.begin(), way.end());
}

const std::optional<FolderIdentity>& FolderReadAhead::State::IdOf(Node& node) {
  if (node.id_from_open)
    return node.id;
  std::call_once(node.id_asked, [&] {
    std::vector<FolderStep> way;
    WayTo(node, way);
    node.id = source.Identify(way);
  });
  return node.id;
}

bool FolderReadAhead::State::MayEnter(Node& node, const FolderSource::Opened& opened) {
  if (!opened.id)
    return true;
  for (Node* above = node.parent; above != nullptr; above = above->parent) {
    if (IdOf(*above) == opened.id)
      return false;  // a link back up the walk
  }
  if (!opened.through_link)
    return true;
  std::lock_guard lock(mutex);
  // Entered through an earlier link already: the walk will refuse it whatever comes.
  return entered_through_links.count(*opened.id) == 0;
}

void FolderReadAhead::State::Work() {
  const FolderSource::ScratchPtr scratch = FolderSource::NewScratch();
  std::vector<FolderStep> way;  // reused from folder to folder
  std::unique_lock lock(mutex);
  while (!stopping) {
    Node* node = NextToRead();
    if (node == nullptr) {
      if (wakes_owed > 0) {
        UnlockAndWake(lock);
        lock.lock();
        continue;
      }
      ++idle;
      work.wait(lock);
      --idle;
      continue;
    }
    Read(*node, *scratch, way, lock);
  }
}

ReadAheadNode* FolderReadAhead::State::OpenFrom(Node& node, std::vector<FolderStep>& way,
                                                FolderSource::Opened& opened,
                                                FolderSource::Open& outcome,
                                                std::unique_lock<std::mutex>& lock) {
  WayTo(node, way);
  Node* base = node.parent;
  std::size_t base_step = way.size() - 1;
  while (base != nullptr && base->handle == kNoHandle) {
    base = base->parent;
    --base_step;
  }
  if (base != nullptr) {
    ++base->pins;
    way[base_step - 1].handle = base->handle;
  }
  UnlockAndWake(lock);
  outcome = source.OpenFolder(way, node.listed_as_link, opened);
  if (outcome == FolderSource::Open::kNoHandleLeft) {
    // Every handle kept for later that no read is using goes, and is opened again if needed.
    lock.lock();
    handles.ReleaseUnused();
    lock.unlock();
    opened = {};
    outcome = source.OpenFolder(way, node.listed_as_link, opened);
  }
  return base;
}

void FolderReadAhead::State::Read(Node& node, FolderSource::Scratch& scratch,
                                  std::vector<FolderStep>& way,
                                  std::unique_lock<std::mutex>& lock) {
  node.phase = Node::Phase::kReading;
  FolderSource::Opened opened;
  FolderSource::Open outcome;
  Node* base = OpenFrom(node, way, opened, outcome, lock);
  FolderListing listing;
  const bool read = outcome == FolderSource::Open::kOpened && MayEnter(node, opened) &&
                    source.ListFolder(way, opened, scratch, listing);
  if (read) {
    // Nobody looks at the folder until it is marked read: no need to hold the lock yet.
    node.id = opened.id;
    node.id_from_open = opened.id.has_value();
    node.through_link = opened.through_link;
    node.listing = std::move(listing);
    MakeChildren(node);
  }

  lock.lock();
  if (opened.parent != kNoHandle) {
    Node& parent = *node.parent;
    if (parent.handle == kNoHandle && parent.unopened > 1)
      handles.Keep(parent, opened.parent);
    else
      source.Close(opened.parent);
  }
  if (base != nullptr) {
    --base->pins;
    handles.ReleaseIfDone(*base);
  }
  if (node.parent != nullptr) {
    --node.parent->unopened;
    handles.ReleaseIfDone(*node.parent);
  }
  if (read && node.unopened > 0 && opened.handle != kNoHandle)
    handles.Keep(node, opened.handle);
  else if (opened.handle != kNoHandle)
    source.Close(opened.handle);
  if (read) {
    bytes_ahead += node.bytes;
    // What lies below a link waits for the walk to accept the link.
    if (!node.through_link)
      QueueChildren(node, node.in_queue);
    node.phase = Node::Phase::kRead;
  } else {
    node.phase = Node::Phase::kFailed;
  }
  queue.erase(node.in_queue);
  if (&node == wanted)
    ready.notify_one();
}

}  // namespace oxl::platform
