// Linux read-ahead on open folder handles, as FolderTreeReader reads, but with the folders read
// by worker threads in the walk's own order, as far ahead as a bound on memory lets them.
//
// Every folder known and not read yet waits in one queue kept in the walk's order (depth-first,
// pre-order): a folder read is replaced in the queue by its subfolders, which come after
// everything before it and before everything after it. Workers take the earliest folder not
// taken yet, so the folder the walk waits for is always the next one read.
//
// What depends on the order of the walk is decided by the walk's thread: a folder entered through
// a link is read ahead, but what lies below it waits until the walk reaches the link and finds
// that no link met before led to the same folder. So a link farm costs one listing per link,
// never a walk per way through it. What depends only on a folder's place (a link back up the
// walk, a link leading out of the root's tree) is judged by the worker that reads it, from the
// folders above it, exactly as the walk would find them open.
//
// Handles: a folder's handle stays open while some of its subfolders are still to be opened,
// within a budget; beyond it the outermost ones are closed, and a worker that needs one again
// reopens it name by name from the nearest open folder, checking each folder's identity.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/folder_entries_posix.h"
#include "platform/folder_read_ahead.h"

namespace oxl::platform {

namespace {

constexpr std::size_t kMaxBytesAhead = 16 << 20;
constexpr std::size_t kFirstWorkers = 4;
constexpr int kLooksBeforeSleeping = 50;
constexpr auto kLongWait = std::chrono::microseconds(500);
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

struct Node {
  enum class Phase { kHeld, kQueued, kReading, kRead, kFailed };

  Node* parent = nullptr;
  std::string name;  // within the parent; the root keeps its whole path
  std::size_t depth = 0;
  std::atomic<Phase> phase = Phase::kQueued;  // read by the walk without the lock
  bool through_link = false;                  // its open found a link
  FolderId id{};
  int fd = -1;
  int pins = 0;              // workers opening something relative to fd
  std::size_t unopened = 0;  // subfolders not opened yet
  std::size_t bytes = 0;     // counted as read ahead until the walk reaches the folder
  FolderListing listing;
  std::vector<std::unique_ptr<Node>> children;  // one per folder entry, in listing order
  std::list<Node*>::iterator in_queue;
};

struct OutermostFirst {
  bool operator()(const Node* a, const Node* b) const {
    return a->depth != b->depth ? a->depth < b->depth : a < b;
  }
};

std::size_t SoftHandleLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return 1024;
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

struct FolderReadAhead::State {
  EntryFilter filter;
  std::size_t max_workers;
  // Workers allowed now: grows each time the walk waits long for the folder it needs, so a warm
  // disk is read by a few threads and a slow share by many.
  std::size_t wanted_workers = kFirstWorkers;
  std::size_t handle_budget;
  std::function<bool()> while_waiting;

  std::mutex mutex;
  std::condition_variable work;   // workers wait here for folders to read
  std::condition_variable ready;  // the walk waits here for the folder it needs
  bool stopping = false;
  std::list<Node*> queue;  // in the walk's order; folders being read stay until they are read
  std::atomic<std::size_t> bytes_ahead = 0;
  Node* wanted = nullptr;  // read whatever the bound says
  std::vector<std::thread> workers;
  std::size_t idle = 0;
  std::set<Node*, OutermostFirst> holding_handles;
  FolderIdSet entered_through_links;  // written by the walk's thread only

  std::mutex tree_mutex;  // for root_tree, used by every worker
  RootTree root_tree;

  std::unique_ptr<Node> root;
  std::vector<Node*> levels;  // the walk's open folders
  std::vector<std::size_t> next_child;

  // --- everything below runs with `mutex` held, unless it says otherwise

  void CloseHandle(Node& node) {
    if (node.fd >= 0) {
      ::close(node.fd);
      node.fd = -1;
      holding_handles.erase(&node);
    }
  }

  void KeepHandle(Node& node, int fd) {
    node.fd = fd;
    holding_handles.insert(&node);
    for (auto it = holding_handles.begin();
         holding_handles.size() > handle_budget && it != holding_handles.end();) {
      Node* holder = *it++;
      if (holder->pins == 0 && holder != &node)
        CloseHandle(*holder);
    }
  }

  void ReleaseIfDone(Node& node) {
    if (node.pins == 0 && node.unopened == 0)
      CloseHandle(node);
  }

  // Gives up everything `node` holds once the walk is done with it (or will never enter it): a
  // folder walked keeps only its name until its own folder is left.
  void DropSubtree(Node& node) {
    for (const std::unique_ptr<Node>& child : node.children)
      DropSubtree(*child);
    CloseHandle(node);
    node.children.clear();
    node.children.shrink_to_fit();
    node.listing = {};
  }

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

  // Subfolders of `node` waiting to be read, in listing order, after what the listing said.
  void MakeChildren(Node& node, Node::Phase phase) {
    for (std::size_t i = 0; i < node.listing.size(); ++i) {
      const FolderListing::Entry& entry = node.listing[i];
      if (!entry.is_folder)
        continue;
      auto child = std::make_unique<Node>();
      child->parent = &node;
      child->name = std::string(node.listing.Name(entry));
      child->depth = node.depth + 1;
      child->phase = phase;
      node.children.push_back(std::move(child));
    }
    node.unopened = node.children.size();
    node.bytes = node.listing.MemoryHeld() + node.children.size() * sizeof(Node);
    for (const std::unique_ptr<Node>& child : node.children)
      node.bytes += child->name.capacity();
  }

  void QueueChildren(Node& node, std::list<Node*>::iterator before) {
    for (const std::unique_ptr<Node>& child : node.children) {
      child->phase = Node::Phase::kQueued;
      child->in_queue = queue.insert(before, child.get());
    }
    WakeWorkers(node.children.size());
  }

  // --- worker threads

  void Work() {
    std::vector<char> buffer;  // one per worker, reused from folder to folder
    std::unique_lock lock(mutex);
    while (!stopping) {
      Node* node = NextToRead();
      if (node == nullptr) {
        ++idle;
        work.wait(lock);
        --idle;
        continue;
      }
      Read(*node, buffer, lock);
    }
  }

  struct Outcome {
    int fd = -1;
    FolderId id{};
    bool through_link = false;
  };

  void Read(Node& node, std::vector<char>& buffer, std::unique_lock<std::mutex>& lock) {
    node.phase = Node::Phase::kReading;
    // The parent's handle, or the nearest one above it from which to open it again.
    std::vector<Node*> closed;
    Node* base = node.parent;
    while (base != nullptr && base->fd < 0) {
      closed.push_back(base);
      base = base->parent;
    }
    if (base != nullptr)
      ++base->pins;
    const int base_fd = base != nullptr ? base->fd : AT_FDCWD;
    lock.unlock();

    // Only the last folder opened again is kept: a worker holds at most two handles of its own.
    int parent_fd = base_fd;
    bool reachable = true;
    for (auto it = closed.rbegin(); it != closed.rend() && reachable; ++it) {
      const int fd = OpenAt(parent_fd, (*it)->name.c_str(), kFolderOpenFlags);
      if (parent_fd != base_fd)
        ::close(parent_fd);
      parent_fd = fd;
      reachable = fd >= 0 && IdentifyOpenFolder(fd) == (*it)->id;
    }
    FolderListing listing;
    Outcome outcome;
    const bool read =
        reachable && Open(node, parent_fd, outcome) && ReadEntries(node, outcome, buffer, listing);
    if (read) {
      // Nobody looks at the folder until it is marked read: no need to hold the lock yet.
      node.id = outcome.id;
      node.through_link = outcome.through_link;
      node.listing = std::move(listing);
      // What lies below a link waits for the walk to accept the link.
      MakeChildren(node, Node::Phase::kHeld);
    }

    lock.lock();
    if (parent_fd != base_fd && parent_fd >= 0) {
      Node& parent_again = *node.parent;
      if (reachable && parent_again.fd < 0 && parent_again.unopened > 1)
        KeepHandle(parent_again, parent_fd);
      else
        ::close(parent_fd);
    }
    if (base != nullptr) {
      --base->pins;
      ReleaseIfDone(*base);
    }
    Node& parent = *node.parent;
    --parent.unopened;
    ReleaseIfDone(parent);

    if (read) {
      if (node.unopened > 0)
        KeepHandle(node, outcome.fd);
      else
        ::close(outcome.fd);
      bytes_ahead += node.bytes;
      if (!node.through_link)
        QueueChildren(node, node.in_queue);
      node.phase = Node::Phase::kRead;
    } else {
      if (outcome.fd >= 0)
        ::close(outcome.fd);
      node.phase = Node::Phase::kFailed;
    }
    queue.erase(node.in_queue);
    if (&node == wanted)
      ready.notify_one();
  }

  // Without `mutex`: openat, and when the process has no handle left, once more after giving up
  // every handle kept for later that no worker is using (they are opened again when needed).
  int OpenAt(int folder_fd, const char* name, int flags) {
    const int fd = ::openat(folder_fd, name, flags);
    if (fd >= 0 || (errno != EMFILE && errno != ENFILE))
      return fd;
    {
      std::lock_guard lock(mutex);
      for (auto it = holding_handles.begin(); it != holding_handles.end();) {
        Node* holder = *it++;
        if (holder->pins == 0)
          CloseHandle(*holder);
      }
    }
    return ::openat(folder_fd, name, flags);
  }

  // Without `mutex`: opens `node` in its parent, open as `parent_fd`, with the rules of
  // FolderTreeReader. False when it may not or cannot be entered.
  bool Open(const Node& node, int parent_fd, Outcome& out) {
    out.fd = OpenAt(parent_fd, node.name.c_str(), kFolderOpenFlags | O_NOFOLLOW);
    if (out.fd < 0) {
      if (errno != ENOTDIR && errno != ELOOP)
        return false;
      // Not an ordinary folder: a link, which the listing showed leading to a folder.
      out.fd = OpenAt(parent_fd, node.name.c_str(), kFolderOpenFlags);
      if (out.fd < 0)
        return false;
      out.through_link = true;
    }
    const std::optional<FolderId> id = IdentifyOpenFolder(out.fd);
    if (!id)
      return false;
    out.id = *id;
    for (const Node* above = node.parent; above != nullptr; above = above->parent) {
      if (above->id == out.id)
        return false;  // a link back up the walk
    }
    if (!out.through_link)
      return true;
    {
      std::lock_guard lock(mutex);
      // Entered through an earlier link already: the walk will refuse it whatever comes.
      if (entered_through_links.count(out.id) != 0)
        return false;
    }
    const FolderIdSet inside = Ancestry(node.parent);
    std::lock_guard lock(tree_mutex);
    return root_tree.Holds(out.fd, out.id, inside);
  }

  bool ReadEntries(const Node& node, const Outcome& opened, std::vector<char>& buffer,
                   FolderListing& out) {
    std::optional<FolderIdSet> inside;  // asked for by links only
    ReadFolderEntries(opened.fd, filter, buffer, out, [&](const char* name) {
      if (!inside) {
        inside = Ancestry(node.parent);
        inside->insert(opened.id);
      }
      std::lock_guard lock(tree_mutex);
      return ClassifyLink(opened.fd, name, root_tree, *inside);
    });
    return true;
  }

  static FolderIdSet Ancestry(const Node* node) {
    FolderIdSet ids;
    for (; node != nullptr; node = node->parent)
      ids.insert(node->id);
    return ids;
  }
};

FolderReadAhead::FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                                 std::function<bool()> while_waiting)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.filter = filter;
  // Handles kept for later get an eighth of what the process may open, and each read two or
  // three of its own, for at most half as many reads: most is left to the rest of the program.
  const std::size_t eighth = SoftHandleLimit() / 8;
  s.handle_budget = std::clamp<std::size_t>(eighth, 2, 256);
  s.max_workers = std::clamp<std::size_t>(reads_in_flight, 1, std::max<std::size_t>(eighth / 2, 1));
  s.while_waiting = std::move(while_waiting);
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
  if (s.root)
    s.DropSubtree(*s.root);
}

const FolderListing* FolderReadAhead::OpenRoot(const std::string& path) {
  State& s = *state_;
  const int fd = ::open(path.c_str(), kFolderOpenFlags);
  if (fd < 0)
    return nullptr;
  const std::optional<FolderId> id = IdentifyOpenFolder(fd);
  if (!id) {
    ::close(fd);
    return nullptr;
  }
  s.root_tree.SetRoot(fd, *id);
  auto root = std::make_unique<Node>();
  root->name = path;
  root->id = *id;
  FolderListing listing;
  const FolderIdSet inside{*id};
  std::vector<char> buffer;
  ReadFolderEntries(fd, s.filter, buffer, listing, [&](const char* name) {
    std::lock_guard lock(s.tree_mutex);
    return ClassifyLink(fd, name, s.root_tree, inside);
  });
  std::lock_guard lock(s.mutex);
  root->listing = std::move(listing);
  root->phase = Node::Phase::kRead;
  s.MakeChildren(*root, Node::Phase::kHeld);
  if (root->unopened > 0)
    s.KeepHandle(*root, fd);
  else
    ::close(fd);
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
  // A folder being read on a fast disk comes within microseconds: looking again a few times
  // costs less than going to sleep and being woken.
  for (int look = 0; look < kLooksBeforeSleeping && !done(); ++look)
    std::this_thread::yield();
  // The common case when the workers are ahead: an ordinary folder read already.
  if (done() && !child.through_link && s.bytes_ahead.load() < kMaxBytesAhead) {
    s.bytes_ahead -= child.bytes;
    child.bytes = 0;
    if (child.phase.load() == Node::Phase::kFailed)
      return Child::kSkipped;
    s.levels.push_back(&child);
    s.next_child.push_back(0);
    out = &child.listing;
    return Child::kOpened;
  }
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
  // A long wait means each read waits on the medium: more reads at once pay. A short one means
  // the workers are busy on the processor already, where more of them only contend.
  if (waited && std::chrono::steady_clock::now() - waiting_since > kLongWait)
    s.wanted_workers = std::min(s.wanted_workers * 2, s.max_workers);
  const bool was_full = s.bytes_ahead >= kMaxBytesAhead;
  s.bytes_ahead -= child.bytes;
  child.bytes = 0;
  if (was_full && s.bytes_ahead < kMaxBytesAhead)
    s.WakeWorkers(s.max_workers);
  if (child.phase == Node::Phase::kFailed)
    return Child::kSkipped;
  if (child.through_link) {
    if (!s.entered_through_links.insert(child.id).second) {
      s.DropSubtree(child);  // another link led there first
      return Child::kSkipped;
    }
    // Everything still queued lies after this folder's tree in the walk's order.
    s.QueueChildren(child, s.queue.begin());
  }
  s.levels.push_back(&child);
  s.next_child.push_back(0);
  out = &child.listing;
  return Child::kOpened;
}

void FolderReadAhead::Close() {
  State& s = *state_;
  if (s.levels.empty())
    return;
  Node& leaving = *s.levels.back();
  s.levels.pop_back();
  s.next_child.pop_back();
  std::lock_guard lock(s.mutex);
  // Everything below was walked: nothing of it is queued or read any more.
  s.DropSubtree(leaving);
}

}  // namespace oxl::platform
