// Windows read-ahead: worker threads enumerate folders with FindFirstFileExW on their whole
// paths, ahead of the walk, and the walk meets them in its own order, as FolderTreeReader reads
// them. Nothing stays open between reads, so no handles need keeping.
//
// Every folder known and not read yet waits in one queue kept in the walk's order (depth-first,
// pre-order): a folder read is replaced in the queue by its subfolders, which come after
// everything before it and before everything after it. Workers take the earliest folder not
// taken yet, so the folder the walk waits for is always the next one read. A folder link that
// leads back to a folder above it is not entered, judged by the worker from the folders above.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/file_identity_win32.h"
#include "platform/folder_listing_win32.h"
#include "platform/folder_read_ahead.h"
#include "platform/wide_text_win32.h"

namespace oxl::platform {

namespace {

constexpr std::size_t kMaxBytesAhead = 16 << 20;
constexpr std::size_t kFirstWorkers = 4;
constexpr auto kLongWait = std::chrono::microseconds(500);
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

struct Node {
  enum class Phase { kQueued, kReading, kRead, kFailed };

  Node* parent = nullptr;
  std::string path;  // whole path with its final delimiter
  bool listed_as_link = false;
  std::atomic<Phase> phase = Phase::kQueued;  // read by the walk without the lock
  std::size_t bytes = 0;  // counted as read ahead until the walk reaches the folder
  FolderListing listing;
  std::vector<std::unique_ptr<Node>> children;  // one per folder entry, in listing order
  std::list<Node*>::iterator in_queue;
  std::once_flag id_asked;  // asked only when a link below it must be judged
  std::optional<FileIdentity> id;
};

std::string ChildPath(const std::string& parent, std::string_view name) {
  std::string path;
  path.reserve(parent.size() + name.size() + 1);
  path.append(parent).append(name).push_back('\\');
  return path;
}

}  // namespace

struct FolderReadAhead::State {
  EntryFilter filter;
  std::size_t max_workers;
  std::size_t wanted_workers = kFirstWorkers;  // grows while the walk waits long
  std::function<bool()> while_waiting;

  std::mutex mutex;
  std::condition_variable work;
  std::condition_variable ready;
  bool stopping = false;
  std::list<Node*> queue;  // in the walk's order; folders being read stay until they are read
  std::atomic<std::size_t> bytes_ahead = 0;
  Node* wanted = nullptr;
  std::vector<std::thread> workers;
  std::size_t idle = 0;

  std::unique_ptr<Node> root;
  std::vector<Node*> levels;
  std::vector<std::size_t> next_child;

  // --- with `mutex` held

  Node* NextToRead() {
    for (Node* node : queue) {
      if (node->phase != Node::Phase::kQueued)
        continue;
      if (bytes_ahead >= kMaxBytesAhead && node != wanted)
        return nullptr;
      return node;
    }
    return nullptr;
  }

  void WakeWorkers(std::size_t folders) {
    for (std::size_t i = 0; i < folders && i < idle; ++i)
      work.notify_one();
    if (!stopping && folders > idle && workers.size() < std::min(wanted_workers, max_workers))
      workers.emplace_back([this] { Work(); });
  }

  void QueueChildren(Node& node, std::list<Node*>::iterator before) {
    for (const std::unique_ptr<Node>& child : node.children)
      child->in_queue = queue.insert(before, child.get());
    WakeWorkers(node.children.size());
  }

  // --- without `mutex`

  static void MakeChildren(Node& node) {
    for (std::size_t i = 0; i < node.listing.size(); ++i) {
      const FolderListing::Entry& entry = node.listing[i];
      if (!entry.is_folder)
        continue;
      auto child = std::make_unique<Node>();
      child->parent = &node;
      child->path = ChildPath(node.path, node.listing.Name(entry));
      child->listed_as_link = entry.is_link;
      node.bytes += child->path.capacity() + sizeof(Node);
      node.children.push_back(std::move(child));
    }
    node.bytes += node.listing.MemoryHeld();
  }

  static const std::optional<FileIdentity>& IdOf(Node& node) {
    std::call_once(node.id_asked, [&node] { node.id = IdentifyPath(Wide(node.path)); });
    return node.id;
  }

  // True when `node`, listed as a folder link, leads to a folder above it in the walk.
  static bool LeadsBackUp(Node& node) {
    std::wstring path = Wide(node.path);
    path.pop_back();
    const std::optional<FileIdentity> target = IdentifyPath(path);
    if (!target)
      return false;  // a dangling link: its enumeration fails on its own
    for (Node* above = node.parent; above != nullptr; above = above->parent) {
      if (IdOf(*above) == target)
        return true;
    }
    return false;
  }

  void Work() {
    FolderListingBuffers buffers;
    std::unique_lock lock(mutex);
    while (!stopping) {
      Node* node = NextToRead();
      if (node == nullptr) {
        ++idle;
        work.wait(lock);
        --idle;
        continue;
      }
      node->phase = Node::Phase::kReading;
      lock.unlock();
      const bool read = !(node->listed_as_link && LeadsBackUp(*node)) &&
                        ReadFolderListing(node->path, filter, buffers, node->listing);
      if (read)
        MakeChildren(*node);  // nobody looks at the folder until it is marked read
      lock.lock();
      if (read) {
        bytes_ahead += node->bytes;
        QueueChildren(*node, node->in_queue);
      }
      node->phase = read ? Node::Phase::kRead : Node::Phase::kFailed;
      queue.erase(node->in_queue);
      if (node == wanted)
        ready.notify_one();
    }
  }
};

FolderReadAhead::FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                                 std::function<bool()> while_waiting)
    : state_(std::make_unique<State>()) {
  state_->filter = filter;
  state_->max_workers = std::clamp<std::size_t>(reads_in_flight, 1, 256);
  state_->while_waiting = std::move(while_waiting);
}

FolderReadAhead::~FolderReadAhead() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stopping = true;
  }
  s.work.notify_all();
  for (std::thread& worker : s.workers)
    worker.join();
}

const FolderListing* FolderReadAhead::OpenRoot(const std::string& path) {
  State& s = *state_;
  auto root = std::make_unique<Node>();
  root->path = path;
  if (root->path.empty() || root->path.back() != '\\')
    root->path.push_back('\\');
  FolderListingBuffers buffers;
  if (!ReadFolderListing(path, s.filter, buffers, root->listing))
    return nullptr;
  State::MakeChildren(*root);
  root->phase = Node::Phase::kRead;
  std::lock_guard lock(s.mutex);
  s.QueueChildren(*root, s.queue.end());
  s.root = std::move(root);
  s.levels.assign(1, s.root.get());
  s.next_child.assign(1, 0);
  return &s.root->listing;
}

FolderReadAhead::Child FolderReadAhead::OpenChild(std::string_view /*name*/,
                                                  const std::string& /*path*/,
                                                  const FolderListing*& out) {
  State& s = *state_;
  if (s.levels.empty())
    return Child::kSkipped;
  Node& parent = *s.levels.back();
  if (s.next_child.back() >= parent.children.size())
    return Child::kSkipped;
  Node& child = *parent.children[s.next_child.back()++];
  const auto done = [&child] {
    const Node::Phase phase = child.phase.load();
    return phase == Node::Phase::kRead || phase == Node::Phase::kFailed;
  };
  if (!done() || s.bytes_ahead.load() >= kMaxBytesAhead) {
    std::unique_lock lock(s.mutex);
    const auto waiting_since = std::chrono::steady_clock::now();
    bool waited = false;
    while (!done()) {
      waited = true;
      s.wanted = &child;
      s.WakeWorkers(1);  // in case the bound on memory held every worker back
      if (s.ready.wait_for(lock, kWaitSlice, done))
        break;
      lock.unlock();
      const bool go_on = !s.while_waiting || s.while_waiting();
      lock.lock();
      if (!go_on) {
        s.wanted = nullptr;
        return Child::kStopped;
      }
    }
    s.wanted = nullptr;
    if (waited && std::chrono::steady_clock::now() - waiting_since > kLongWait)
      s.wanted_workers = std::min(s.wanted_workers * 2, s.max_workers);
    const bool was_full = s.bytes_ahead >= kMaxBytesAhead;
    s.bytes_ahead -= child.bytes;
    if (was_full && s.bytes_ahead < kMaxBytesAhead)
      s.WakeWorkers(s.max_workers);
  } else {
    s.bytes_ahead -= child.bytes;
  }
  child.bytes = 0;
  if (child.phase.load() == Node::Phase::kFailed)
    return Child::kSkipped;
  s.levels.push_back(&child);
  s.next_child.push_back(0);
  out = &child.listing;
  return Child::kOpened;
}

void FolderReadAhead::Close() {
  State& s = *state_;
  if (s.levels.empty())
    return;
  // Everything below was walked: nothing of it is queued or read any more. A folder walked
  // keeps only its path until its own folder is left.
  s.levels.back()->children.clear();
  s.levels.back()->children.shrink_to_fit();
  s.levels.back()->listing = {};
  s.levels.pop_back();
  s.next_child.pop_back();
}

}  // namespace oxl::platform
