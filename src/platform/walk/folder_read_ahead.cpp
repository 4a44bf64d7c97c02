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

bool FolderReadAhead::State::ReadHere(Node& node) {
  ReadRequestPtr request;
  if (node.phase == Node::Phase::kQueued) {
    queue.erase(&node);
    // Short of handles, a read goes alone: with no other read under way and no handle kept.
    const bool alone = short_of_handles;
    if (alone) {
      assert(reads_sent == 0);
      handles.ReleaseUnused();
    }
    request = Request(node);
    node.read_alone = alone;
  } else if (node.phase == Node::Phase::kReading) {
    request = workers.TakeBack(reinterpret_cast<std::uintptr_t>(&node));
  }
  if (!request)
    return false;
  if (!walk_scratch)
    walk_scratch = source.NewScratch();
  ReadResult result = workers.Carry(std::move(request), *walk_scratch, walk_way);
  TakeResult(result);
  return true;
}

void FolderReadAhead::State::ReadHereIfWaiting(Node& node) {
  // Short of handles, reads go out one at a time, through the workers.
  if (!walk_reads || levels.empty() || short_of_handles || out_of_handles)
    return;
  const auto start = std::chrono::steady_clock::now();
  if (!ReadHere(node))
    return;
  // A read that took long says the medium is slow now: the workers read everything from here.
  if (std::chrono::steady_clock::now() - start > kQuickRead)
    walk_reads = false;
  SendReads();
}

void FolderReadAhead::State::LearnId(Node& node, const std::optional<FolderIdentity>& id) {
  assert(!node.id_known);
  node.id = id;
  node.id_known = true;
  if (node.open) {
    --open_without_id;
    if (id)
      open_ids.insert(*id);
  }
}

FolderReadAhead::Child FolderReadAhead::State::Take(Node& node, const FolderListing*& out) {
  if (!reads_ahead) {
    // Once more, alone, when the first read found no handle left.
    while (node.phase == Node::Phase::kQueued)
      ReadHere(node);
    assert(node.Done());
    return Reached(node, out);
  }
  TakeResults();
  // On a quick medium, waiting for a worker to wake costs more than the read itself.
  ReadHereIfWaiting(node);
  // A folder being read on a fast disk comes within microseconds: looking again a few times
  // costs less than going to sleep and being woken.
  for (int look = 0; look < kLooksBeforeSleeping && !node.Done(); ++look) {
    if (workers.HasResults())
      TakeResults();
    else
      std::this_thread::yield();
  }
  // The common case when the workers are ahead: an ordinary folder read already.
  if (node.Done() && !node.through_link && bytes_ahead < kMaxBytesAhead)
    return Reached(node, out);
  const auto waiting_since = std::chrono::steady_clock::now();
  auto events_due = waiting_since + kWaitSlice;  // the window's events run this often
  bool waited = false;
  while (!node.Done()) {
    if (out_of_handles) {
      wanted = nullptr;
      return Child::kNoHandleLeft;  // nothing more is read
    }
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
  const Child reached = Reached(node, out);
  SendReads();
  return reached;
}

FolderReadAhead::Child FolderReadAhead::State::Reached(Node& node, const FolderListing*& out) {
  bytes_ahead -= node.bytes;
  node.bytes = 0;
  if (node.phase == Node::Phase::kRead && node.through_link) {
    if (node.id && !entered_through_links.insert(*node.id).second) {
      DropSubtree(node);  // another link led there first
      return Child::kSkipped;
    }
    QueueChildren(node);
  }
  return Enter(node, out);
}

FolderReadAhead::Child FolderReadAhead::State::Enter(Node& node, const FolderListing*& out) {
  if (node.phase == Node::Phase::kFailed) {
    if (node.no_handle_left)
      return Child::kNoHandleLeft;
    return node.unreadable ? Child::kUnreadable : Child::kSkipped;
  }
  levels.push_back(&node);
  node.open = true;
  if (!node.id_known)
    ++open_without_id;
  else if (node.id)
    open_ids.insert(*node.id);
  next_child.push_back(0);
  out = &node.listing;
  return Child::kOpened;
}

FolderReadAhead::FolderReadAhead(EntryFilter filter, unsigned reads_in_flight,
                                 std::function<bool()> while_waiting)
    : FolderReadAhead(FolderSource::OfSystem(filter), reads_in_flight, std::move(while_waiting)) {}

FolderReadAhead::FolderReadAhead(std::unique_ptr<FolderSource> source, unsigned reads_in_flight,
                                 std::function<bool()> while_waiting)
    : state_(
          std::make_unique<State>(std::move(source), reads_in_flight, std::move(while_waiting))) {}

FolderReadAhead::~FolderReadAhead() = default;

FolderReadAhead::Child FolderReadAhead::OpenRoot(const std::string& path,
                                                 const FolderListing*& out) {
  State& s = *state_;
  assert(!s.root && "a read-ahead reads one tree");
  s.root = std::make_unique<Node>();
  s.root->name = path;
  s.Queue(*s.root);
  s.SendReads();
  // Read ahead, the root is read by a worker, so that a slow one never holds the window's events
  // back; how long it takes tells whether the walk may read the folders it needs itself.
  const auto start = std::chrono::steady_clock::now();
  const Child root = s.Take(*s.root, out);
  s.walk_reads = std::chrono::steady_clock::now() - start < kQuickRead;
  return root;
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
  leaving.open = false;
  if (!leaving.id_known)
    --s.open_without_id;
  else if (leaving.id)
    s.open_ids.erase(*leaving.id);
  s.levels.pop_back();
  s.next_child.pop_back();
  s.DropSubtree(leaving);
}

}  // namespace oxl::platform
