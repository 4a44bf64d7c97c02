// The read-ahead's tree of folders, on the walk's thread: folders queued in the walk's order,
// subfolders made from a listing, and folders given up once the walk is done with them.
#include <cassert>

#include "platform/walk/folder_read_ahead_state.h"

namespace oxl::platform {

using namespace read_ahead;
using Node = ReadAheadNode;

FolderReadAhead::State::~State() {
  // Reads still under way end first; what they opened is closed with everything kept.
  workers.Stop();
  workers.TakeResults(results);
  for (ReadResult& result : results) {
    source.Close(result.opened.handle);
    source.Close(result.opened.parent);
  }
  if (root)
    Retire(std::move(root));
  for (auto& [node, owned] : abandoned)
    handles.Close(*node);
}

void FolderReadAhead::State::Queue(Node& node) {
  node.phase = Node::Phase::kQueued;
  queue.insert(&node);
}

void FolderReadAhead::State::QueueChildren(Node& node) {
  // Siblings follow one another in the walk's order: each goes right after the one before.
  auto after_previous = queue.end();
  for (const std::unique_ptr<Node>& child : node.children) {
    child->phase = Node::Phase::kQueued;
    after_previous = after_previous == queue.end()
                         ? queue.insert(child.get()).first
                         : queue.insert(std::next(after_previous), child.get());
  }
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
    child->index = static_cast<std::uint32_t>(node.children.size());
    node.children.push_back(std::move(child));
  }
  node.unopened = node.children.size();
  node.bytes = node.listing.MemoryHeld() + node.children.size() * sizeof(Node);
  for (const std::unique_ptr<Node>& child : node.children)
    node.bytes += child->name.capacity();
}

void FolderReadAhead::State::DropSubtree(Node& node) {
  for (std::unique_ptr<Node>& child : node.children) {
    if (child)
      Retire(std::move(child));
  }
  node.children.clear();
  node.children.shrink_to_fit();
  node.listing = {};
  node.unopened = 0;
  handles.ReleaseIfDone(node);
}

void FolderReadAhead::State::Retire(std::unique_ptr<Node> node) {
  for (std::unique_ptr<Node>& child : node->children) {
    if (child)
      Retire(std::move(child));
  }
  node->children.clear();
  node->listing = {};
  bytes_ahead -= node->bytes;
  node->bytes = 0;
  const bool reading = node->phase == Node::Phase::kReading;
  if (node->phase == Node::Phase::kQueued)
    queue.erase(node.get());
  if (wanted == node.get())
    wanted = nullptr;
  node->parent = nullptr;
  if (reading || node->pins > 0) {
    node->abandoned = true;
    Node* const key = node.get();
    abandoned.emplace(key, std::move(node));
    return;
  }
  handles.Close(*node);
}

void FolderReadAhead::State::ForgetIfUnused(Node& node) {
  assert(node.abandoned);
  if (node.pins > 0 || node.phase == Node::Phase::kReading)
    return;
  handles.Close(node);
  abandoned.erase(&node);
}

}  // namespace oxl::platform
