// The walk's side of the read-ahead: it waits for each folder in its turn, keeps running the
// window's events meanwhile, and decides what depends on the walk's order. A folder entered
// through a link is read ahead, but what lies below it waits until the walk reaches the link
// and finds that no link met before led to the same folder. So a link farm costs one listing
// per link, never a walk per way through it.
#include "platform/walk/folder_read_ahead.h"

#include "platform/walk/folder_read_ahead_state.h"

namespace oxl::platform {

using namespace read_ahead;
using Node = ReadAheadNode;

FolderReadAhead::Child FolderReadAhead::State::Take(Node& node, const FolderListing*& out) {
  // A folder being read on a fast disk comes within microseconds: looking again a few times
  // costs less than going to sleep and being woken.
  for (int look = 0; look < kLooksBeforeSleeping && !IsDone(node); ++look)
    std::this_thread::yield();
  // The common case when the workers are ahead: an ordinary folder read already.
  if (IsDone(node) && !node.through_link && bytes_ahead.load() < kMaxBytesAhead) {
    bytes_ahead -= node.bytes;
    node.bytes = 0;
    return Enter(node, out);
  }
  std::unique_lock lock(mutex);
  const auto waiting_since = std::chrono::steady_clock::now();
  bool waited = false;
  while (!IsDone(node)) {
    waited = true;
    wanted = &node;
    WakeWorkers(1);  // in case the bound on memory held every worker back
    WakeOwed();
    if (ready.wait_for(lock, kWaitSlice, [&node] { return IsDone(node); }))
      break;
    lock.unlock();
    const bool go_on = !while_waiting || while_waiting();
    lock.lock();
    if (!go_on) {
      wanted = nullptr;
      return Child::kStopped;
    }
  }
  wanted = nullptr;
  // A long wait means each read waits on the medium: more reads at once pay. A short one means
  // the workers are busy on the processor already, where more of them only contend.
  if (waited && std::chrono::steady_clock::now() - waiting_since > kLongWait)
    wanted_workers = std::min(wanted_workers * 2, max_workers);
  const bool was_full = bytes_ahead >= kMaxBytesAhead;
  bytes_ahead -= node.bytes;
  node.bytes = 0;
  if (was_full && bytes_ahead < kMaxBytesAhead)
    WakeWorkers(max_workers);
  WakeOwed();
  if (node.phase == Node::Phase::kRead && node.through_link) {
    if (node.id && !entered_through_links.insert(*node.id).second) {
      DropSubtree(node);  // another link led there first
      return Child::kSkipped;
    }
    // Everything still queued lies after this folder's tree in the walk's order.
    QueueChildren(node, queue.begin());
    WakeOwed();
  }
  return Enter(node, out);
}

FolderReadAhead::Child FolderReadAhead::State::Enter(Node& node, const FolderListing*& out) {
  if (node.phase.load() == Node::Phase::kFailed)
    return Child::kSkipped;
  levels.push_back(&node);
  next_child.push_back(0);
  out = &node.listing;
  return Child::kOpened;
}

FolderReadAhead::FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                                 std::function<bool()> while_waiting)
    : state_(std::make_unique<State>(filter, reads_in_flight, std::move(while_waiting))) {}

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

FolderReadAhead::Child FolderReadAhead::OpenRoot(const std::string& path,
                                                 const FolderListing*& out) {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.root = std::make_unique<Node>();
    s.root->name = path;
    s.Queue(*s.root, s.queue.end());
    s.WakeWorkers(1);
    s.WakeOwed();
  }
  return s.Take(*s.root, out);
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
  return s.Take(*parent.children[s.next_child.back()++], out);
}

void FolderReadAhead::Close() {
  State& s = *state_;
  if (s.levels.empty())
    return;
  Node& leaving = *s.levels.back();
  s.levels.pop_back();
  s.next_child.pop_back();
  // Everything below was walked: nothing of it is queued or read any more, and the workers'
  // lock is needed only for the handles, seldom still open by then.
  if (!State::HoldsHandles(leaving)) {
    s.DropSubtree(leaving);
    return;
  }
  std::lock_guard lock(s.mutex);
  s.DropSubtree(leaving);
}

}  // namespace oxl::platform
