// The state of one read-ahead, shared by its worker threads (which read folders into a tree of
// nodes, in the walk's order) and the walk's thread (which takes them one by one).
//
// Every folder known and not read yet waits in one queue kept in the walk's order (depth-first,
// pre-order): a folder read is replaced in the queue by its subfolders, which come after
// everything before it and before everything after it. Workers take the earliest folder not
// taken yet, so the folder the walk waits for is always the next one read.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/walk/folder_read_ahead.h"
#include "platform/walk/folder_read_ahead_handles.h"
#include "platform/walk/folder_read_ahead_node.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

namespace read_ahead {

inline constexpr std::size_t kMaxBytesAhead = 16 << 20;
inline constexpr std::size_t kFirstWorkers = 4;
inline constexpr int kLooksBeforeSleeping = 50;
inline constexpr auto kLongWait = std::chrono::microseconds(500);
inline constexpr auto kWaitSlice = std::chrono::milliseconds(50);

inline bool IsDone(const ReadAheadNode& node) {
  const ReadAheadNode::Phase phase = node.phase.load();
  return phase == ReadAheadNode::Phase::kRead || phase == ReadAheadNode::Phase::kFailed;
}

}  // namespace read_ahead

struct FolderReadAhead::State {
  using Node = ReadAheadNode;

  State(EntryFilter filter, unsigned reads_in_flight, std::function<bool()> waiting)
      : source(filter),
        handles(source, source.HandlesToKeep()),
        max_workers(source.ReadsAtOnce(reads_in_flight)),
        while_waiting(std::move(waiting)) {}

  FolderSource source;
  KeptHandles handles;  // with `mutex` held
  const std::size_t max_workers;
  // Workers allowed now: grows each time the walk waits long for the folder it needs, so a warm
  // disk is read by a few threads and a slow share by many.
  std::size_t wanted_workers = read_ahead::kFirstWorkers;
  const std::function<bool()> while_waiting;

  std::mutex mutex;
  std::condition_variable work;   // workers wait here for folders to read
  std::condition_variable ready;  // the walk waits here for the folder it needs
  bool stopping = false;
  std::list<Node*> queue;  // in the walk's order; folders being read stay until they are read
  std::atomic<std::size_t> bytes_ahead = 0;
  Node* wanted = nullptr;  // read whatever the bound says
  std::vector<std::thread> workers;
  std::size_t idle = 0;
  std::size_t wakes_owed = 0;
  FolderIdentitySet entered_through_links;

  std::unique_ptr<Node> root;
  std::vector<Node*> levels;  // the walk's open folders
  std::vector<std::size_t> next_child;

  // --- everything below runs with `mutex` held, unless it says otherwise

  // Gives up everything `node` holds once the walk is done with it (or will never enter it): a
  // folder walked keeps only its name until its own folder is left. Without `mutex` when no
  // worker can reach the folder any more and it holds no handle.
  void DropSubtree(Node& node);
  // Whether `node` or a folder below it holds a handle; for a folder no worker can reach.
  static bool HoldsHandles(const Node& node);
  Node* NextToRead();
  // Owes a wake-up to as many idle workers as there are `folders` newly queued, and starts one
  // more worker when all are busy and more are wanted.
  void WakeWorkers(std::size_t folders);
  // Wakes the workers owed after leaving the lock: a worker woken while the lock is held would
  // only wait for it. The walk's thread, which wakes workers seldom, wakes them at once.
  void UnlockAndWake(std::unique_lock<std::mutex>& lock);
  void WakeOwed();
  void Queue(Node& node, std::list<Node*>::iterator before);
  void QueueChildren(Node& node, std::list<Node*>::iterator before);

  // --- without `mutex`

  // Subfolders of `node`, in listing order, held until the walk lets them be read.
  static void MakeChildren(Node& node);
  // The way from the root to `node`, with the identities known from the opens.
  static void WayTo(Node& node, std::vector<FolderStep>& way);
  // The identity of a folder read, asked of the file system only the first time it is needed
  // when its open did not tell it.
  const std::optional<FolderIdentity>& IdOf(Node& node);
  // Whether the folder `node`, opened as `opened`, may be entered where it lies: never a folder
  // already open above it, nor one that an earlier link led to.
  bool MayEnter(Node& node, const FolderSource::Opened& opened);

  // --- worker threads

  void Work();
  // Opens `node` from the nearest folder above it that holds a handle, which stays pinned
  // meanwhile. Returns that folder, or null when it was opened from the root's path.
  Node* OpenFrom(Node& node, std::vector<FolderStep>& way, FolderSource::Opened& opened,
                 FolderSource::Open& outcome, std::unique_lock<std::mutex>& lock);
  void Read(Node& node, FolderSource::Scratch& scratch, std::vector<FolderStep>& way,
            std::unique_lock<std::mutex>& lock);

  // --- the walk's thread

  // Waits for `node` to be read, running `while_waiting` about every kWaitSlice, and takes it
  // as the walk's innermost open folder.
  Child Take(Node& node, const FolderListing*& out);
  Child Enter(Node& node, const FolderListing*& out);
};

}  // namespace oxl::platform
