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

// The read of `node`, the next subfolder of the walk's innermost open folder, on the walk's
// thread: opened from the nearest folder above that holds a handle, and judged against the
// walk's open folders, which are exactly the folders above it.
ReadResult FolderReadAhead::State::ReadHere(Node& node) {
  assert(!levels.empty() && node.parent == levels.back());
  queue.erase(&node);
  MarkReading(node);
  Node* base = node.parent;
  while (base != nullptr && base->handle == kNoHandle)
    base = base->parent;
  if (base != nullptr) {
    node.read_from = base;
    ++base->pins;
  }
  // From the folder holding the handle down, or from the root: a share's folders one below the
  // other cost nothing more on the way.
  walk_way.clear();
  for (Node* step = &node; step != nullptr; step = step->parent) {
    walk_way.push_back({step->name, step->id_from_open ? step->id : std::nullopt,
                        step == base ? step->handle : kNoHandle});
    if (step == base)
      break;
  }
  std::reverse(walk_way.begin(), walk_way.end());

  ReadResult result;
  result.folder = reinterpret_cast<std::uintptr_t>(&node);
  result.outcome = source.OpenFolder(walk_way, node.listed_as_link, result.opened);
  if (result.outcome != FolderSource::Open::kOpened)
    return result;
  if (const std::optional<FolderIdentity>& id = result.opened.id) {
    // The open folders whose open did not tell their identity (on Windows, all but links) are
    // asked once, when a link is first judged below them.
    for (std::size_t level = levels.size(); open_without_id > 0 && level-- > 0;) {
      Node& above = *levels[level];
      if (above.id_known)
        continue;
      // Without handles (Windows) the way above is whole, from the root.
      assert(walk_way.size() == levels.size() + 1);
      LearnId(above, source.Identify(std::span(walk_way).first(level + 1)));
    }
    if (open_ids.count(*id) != 0) {
      result.refused_where_it_lies = true;  // a folder open above: a link back up the walk
      return result;
    }
  }
  result.listed = source.ListFolder(walk_way, result.opened, *walk_scratch, result.listing);
  return result;
}

void FolderReadAhead::State::ReadHereIfWaiting(Node& node) {
  // Short of handles, reads go out one at a time, through the workers.
  if (!walk_reads || levels.empty() || short_of_handles || out_of_handles)
    return;
  if (!walk_scratch)
    walk_scratch = FolderSource::NewScratch();
  const auto start = std::chrono::steady_clock::now();
  ReadResult result;
  if (node.phase == Node::Phase::kQueued) {
    result = ReadHere(node);
  } else if (ReadRequestPtr request =
                 node.phase == Node::Phase::kReading
                     ? workers.TakeBack(reinterpret_cast<std::uintptr_t>(&node))
                     : nullptr) {
    result = workers.Carry(std::move(request), *walk_scratch, walk_way);
  } else {
    return;
  }
  // A read that took long says the medium is slow now: the workers read everything from here.
  if (std::chrono::steady_clock::now() - start > kQuickRead)
    walk_reads = false;
  TakeResult(result);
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
  if (node.Done() && !node.through_link && bytes_ahead < kMaxBytesAhead) {
    bytes_ahead -= node.bytes;
    node.bytes = 0;
    return Enter(node, out);
  }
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
  // The root is read by a worker, so that a slow one never holds the window's events back; how
  // long it takes tells whether the walk may read the folders it needs itself.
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
