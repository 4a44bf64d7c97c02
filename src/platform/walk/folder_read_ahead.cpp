// The walk's side of the read-ahead: it waits for each folder in its turn, keeps running the
// window's events meanwhile, and decides what depends on the walk's order. A folder entered
// through a link is read ahead, but what lies below it waits until the walk reaches the link
// and finds that no link met before led to the same folder. So a link farm costs one listing
// per link, never a walk per way through it.
#include "platform/walk/folder_read_ahead.h"

#include <cassert>
#include <thread>

#include "platform/walk/folder_read_ahead_state.h"

namespace oxl::platform {

using namespace read_ahead;
using Node = ReadAheadNode;

FolderReadAhead::Child FolderReadAhead::State::Take(Node& node, const FolderListing*& out) {
  TakeResults();
  // A folder being read on a fast disk comes within microseconds: looking again a few times
  // costs less than going to sleep and being woken.
  for (int look = 0; look < kLooksBeforeSleeping && !node.Done(); ++look) {
    if (workers.HasResults())
      TakeResults();
    else
      std::this_thread::yield();
  }
  // The common case when the workers are ahead: an ordinary folder read already.
  if (node.Done() && !node.through_link && bytes_ahead < kMaxBytesAhead) {
    bytes_ahead -= node.bytes;
    node.bytes = 0;
    return Enter(node, out);
  }
  const auto waiting_since = std::chrono::steady_clock::now();
  auto events_due = waiting_since + kWaitSlice;  // the window's events run this often
  bool waited = false;
  while (!node.Done()) {
    waited = true;
    wanted = &node;
    SendReads();  // in case the bound on memory held every read back
    const auto now = std::chrono::steady_clock::now();
    if (now >= events_due) {
      events_due = now + kWaitSlice;
      if (while_waiting && !while_waiting()) {
        wanted = nullptr;
        return Child::kStopped;
      }
      TakeResults();
      continue;
    }
    if (workers.WaitForResults(std::chrono::ceil<std::chrono::milliseconds>(events_due - now)))
      TakeResults();
  }
  wanted = nullptr;
  // A long wait means each read waits on the medium: more reads at once pay. A short one means
  // the workers are busy on the processor already, where more of them only contend.
  if (waited && std::chrono::steady_clock::now() - waiting_since > kLongWait)
    wanted_workers = std::min(wanted_workers * 2, max_workers);
  bytes_ahead -= node.bytes;
  node.bytes = 0;
  if (node.phase == Node::Phase::kRead && node.through_link) {
    if (node.id && !entered_through_links.insert(*node.id).second) {
      DropSubtree(node);  // another link led there first
      return Child::kSkipped;
    }
    QueueChildren(node);
  }
  SendReads();
  return Enter(node, out);
}

FolderReadAhead::Child FolderReadAhead::State::Enter(Node& node, const FolderListing*& out) {
  if (node.phase == Node::Phase::kFailed)
    return Child::kSkipped;
  levels.push_back(&node);
  next_child.push_back(0);
  out = &node.listing;
  return Child::kOpened;
}

FolderReadAhead::FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                                 std::function<bool()> while_waiting)
    : state_(std::make_unique<State>(filter, reads_in_flight, std::move(while_waiting))) {}

FolderReadAhead::~FolderReadAhead() = default;

FolderReadAhead::Child FolderReadAhead::OpenRoot(const std::string& path,
                                                 const FolderListing*& out) {
  State& s = *state_;
  assert(!s.root && "a read-ahead reads one tree");
  s.root = std::make_unique<Node>();
  s.root->name = path;
  s.Queue(*s.root);
  s.SendReads();
  return s.Take(*s.root, out);
}

FolderReadAhead::Child FolderReadAhead::OpenChild(std::string_view name, const std::string& path,
                                                  const FolderListing*& out) {
  State& s = *state_;
  assert(!s.levels.empty() && "a subfolder is opened inside an open folder");
  if (s.levels.empty())
    return Child::kSkipped;
  Node& parent = *s.levels.back();
  std::size_t& next = s.next_child.back();
  // The walk asks for the folder entries of its folder in listing order; it may pass over some,
  // which are given up with everything read below them.
  std::size_t at = next;
  while (at < parent.children.size() && parent.children[at]->name != name)
    ++at;
  assert(at < parent.children.size() && "a subfolder is asked for in listing order");
  assert(path.size() > name.size() && "the subfolder's path ends with its name");
  (void)path;
  if (at == parent.children.size())
    return Child::kSkipped;
  for (; next < at; ++next) {
    std::unique_ptr<Node>& passed = parent.children[next];
    if (!passed->Done() && parent.unopened > 0)
      --parent.unopened;  // its read will never count for the parent any more
    s.Retire(std::move(passed));
  }
  s.handles.ReleaseIfDone(parent);
  ++next;
  return s.Take(*parent.children[at], out);
}

void FolderReadAhead::Close() {
  State& s = *state_;
  assert(!s.levels.empty() && "a folder is closed after it was opened");
  if (s.levels.empty())
    return;
  Node& leaving = *s.levels.back();
  s.levels.pop_back();
  s.next_child.pop_back();
  s.DropSubtree(leaving);
}

}  // namespace oxl::platform
