// The state of one read-ahead. It belongs to the walk's thread alone: the tree of folders, the
// queue of folders to read in the walk's order, the handles kept and what is read ahead. Worker
// threads (ReadAheadWorkers) only carry out the reads it sends them and hand back what they
// found; the walk's thread takes those results in whenever it asks for a folder or waits.
//
// Every folder known and not read yet is sent to the workers as soon as the bound on what is read
// ahead allows, and the workers carry out the reads earliest in the walk's order first
// (depth-first, pre-order): the folder the walk waits for is always the next one read.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/walk/folder_read_ahead.h"
#include "platform/walk/folder_read_ahead_handles.h"
#include "platform/walk/folder_read_ahead_node.h"
#include "platform/walk/folder_read_ahead_workers.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

namespace read_ahead {

inline constexpr std::size_t kMaxBytesAhead = 16 << 20;
inline constexpr std::size_t kFirstWorkers = 4;
// Reads sent for each worker: enough that a worker finds the next read waiting while the walk's
// thread is busy elsewhere.
inline constexpr std::size_t kReadsPerWorker = 4;
inline constexpr int kLooksBeforeSleeping = 50;
inline constexpr auto kLongWait = std::chrono::microseconds(500);
inline constexpr auto kWaitSlice = std::chrono::milliseconds(50);
// The walk reads the folder it needs itself, rather than wait for a worker to start it, only on
// a medium that answers within this: the window's events are never held back longer.
inline constexpr auto kQuickRead = std::chrono::milliseconds(2);

}  // namespace read_ahead

struct FolderReadAhead::State {
  using Node = ReadAheadNode;

  State(std::unique_ptr<FolderSource> from, unsigned reads_in_flight, std::function<bool()> waiting)
      : owned_source(std::move(from)),
        source(*owned_source),
        handles(source, source.HandlesToKeep()),
        reads_ahead(reads_in_flight > 0),
        max_workers(reads_ahead ? source.ReadsAtOnce(reads_in_flight) : 0),
        while_waiting(std::move(waiting)),
        workers(source) {}
  ~State();

  const std::unique_ptr<FolderSource> owned_source;
  FolderSource& source;
  KeptHandles handles;
  // Without it, nothing is sent to workers: the walk's thread reads each folder once it is asked.
  const bool reads_ahead;
  const std::size_t max_workers;
  // Workers allowed now: grows each time the walk waits long for the folder it needs, so a warm
  // disk is read by a few threads and a slow share by many.
  std::size_t wanted_workers = read_ahead::kFirstWorkers;
  const std::function<bool()> while_waiting;

  std::set<Node*, InWalkOrder> queue;  // folders to read, not sent yet
  std::size_t reads_sent = 0;          // and not taken back yet
  // Out of file handles. Short: a read found none left while other reads or kept handles held
  // some; reads are then sent one at a time, each once every other read has ended and every
  // handle kept is given up, until one succeeds. Out: a read sent so found none either; the
  // process has no handle to give, and nothing more is read.
  bool short_of_handles = false;
  bool out_of_handles = false;
  std::size_t bytes_ahead = 0;
  Node* wanted = nullptr;  // read whatever the bound says
  FolderIdentitySet entered_through_links;

  std::unique_ptr<Node> root;
  std::vector<Node*> levels;        // the walk's open folders
  FolderIdentitySet open_ids;       // the identities of those that are known
  std::size_t open_without_id = 0;  // and how many are not known yet
  std::vector<std::size_t> next_child;
  // Folders passed over by the walk while a read still used them, kept until it has ended.
  std::unordered_map<Node*, std::unique_ptr<Node>> abandoned;
  std::vector<ReadResult> results;             // reused
  std::vector<ReadRequestPtr> spent_requests;  // their buffers reused
  std::vector<Node*> way_scratch;
  // For the reads the walk carries out itself, while the medium answers quickly.
  bool walk_reads = false;
  FolderSource::ScratchPtr walk_scratch;
  std::vector<FolderStep> walk_way;

  // Declared last: its workers are stopped and joined first, before anything they read from.
  ReadAheadWorkers workers;

  // The tree (folder_read_ahead_tree.cpp).
  void Queue(Node& node);
  void QueueChildren(Node& node);
  static void MakeChildren(Node& node);
  // Gives up everything below `node` once the walk is done with it: a folder walked keeps only
  // its name until its own folder is left.
  void DropSubtree(Node& node);
  // Gives up `node` and everything below it; what a read still uses waits for its end.
  void Retire(std::unique_ptr<Node> node);
  void ForgetIfUnused(Node& node);

  // The reads (folder_read_ahead_reads.cpp).
  bool MaySend(const Node& node) const;
  void SendReads();
  // While short of handles: the one read sent once nothing else holds a handle.
  void SendReadAlone();
  void StartWorkers();
  // Marks `node`, just taken off the queue, as being read.
  void MarkReading(Node& node);
  // The read of `node`, which is marked as being read.
  ReadRequestPtr Request(Node& node);
  // Takes in every result handed back, then sends what may be read now.
  void TakeResults();
  void TakeResult(ReadResult& result);

  // The walk's side (folder_read_ahead.cpp). Waits for `node` to be read, running
  // `while_waiting` about every kWaitSlice, and takes it as the walk's innermost open folder.
  Child Take(Node& node, const FolderListing*& out);
  // Carries out the read of `node` on the walk's thread, as a worker would, when no worker has
  // started it yet; false when one has. ReadHereIfWaiting: only on a medium that answers quickly.
  bool ReadHere(Node& node);
  void ReadHereIfWaiting(Node& node);
  // Notes the identity of a folder whose open did not tell it.
  void LearnId(Node& node, const std::optional<FolderIdentity>& id);
  // What the walk does with `node`, now read: enters it, or is told why not.
  Child Reached(Node& node, const FolderListing*& out);
  Child Enter(Node& node, const FolderListing*& out);
};

}  // namespace oxl::platform
