// The read-ahead's worker threads. A worker carries out one request at a time: it opens a
// folder from the way down to it, judges whether it may be entered where it lies, lists it, and
// hands the result back. Carry is the one way a read is carried out, by a worker or by the
// walk's own thread, and MayEnter the one place that judges where a folder lies. A request holds
// copies of everything the read needs and a result everything it found, so a worker never touches
// the walk's tree; once it has handed a result back it touches nothing of that read again.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/walk/folder_listing.h"
#include "platform/walk/folder_source.h"

namespace oxl::platform {

struct ReadRequest {
  // One folder on the way from the root down to the folder read, outermost first.
  struct Step {
    std::uint32_t name_end;                      // where its name ends in `names`
    std::uint32_t index;                         // its place among the subfolders above it
    std::optional<FolderIdentity> id_from_open;  // what its open told
    bool id_known;  // `id` holds what is known of its identity, however it was learned
    std::optional<FolderIdentity> id;
  };

  std::uintptr_t folder = 0;  // the walk's own token for the folder, never used by workers
  std::string names;
  std::vector<Step> steps;
  std::size_t handle_step = 0;  // the step whose handle the rest is opened from, if any
  FolderHandle handle = kNoHandle;
  bool listed_as_link = false;

  // Whether this folder comes before `other` in the walk's order (depth-first, pre-order): the
  // order of the steps' indexes below the root.
  bool BeforeInWalk(const ReadRequest& other) const;
};

// Requests are handed on by their pointer, and their buffers reused from read to read.
using ReadRequestPtr = std::unique_ptr<ReadRequest>;

struct ReadResult {
  std::uintptr_t folder = 0;
  ReadRequestPtr request;  // handed back for its buffers
  FolderSource::Open outcome = FolderSource::Open::kRefused;
  FolderSource::Opened opened;         // its handles are the walk's to keep or close
  bool listed = false;                 // opened, allowed where it lies, and listed
  bool refused_where_it_lies = false;  // opened, but a folder open further up the walk
  FolderListing listing;
  // Identities of steps above the folder that the read had to ask: (step, identity).
  std::vector<std::pair<std::size_t, std::optional<FolderIdentity>>> ids_learned;
};

class ReadAheadWorkers {
 public:
  explicit ReadAheadWorkers(FolderSource& source) : source_(source) {}
  // Stops the workers and waits for each of them to end.
  ~ReadAheadWorkers() { Stop(); }
  ReadAheadWorkers(const ReadAheadWorkers&) = delete;
  ReadAheadWorkers& operator=(const ReadAheadWorkers&) = delete;

  // --- the walk's thread

  // Adds a read; the workers hear of the reads added once they are flushed. Reads are carried
  // out earliest in the walk's order first.
  void Submit(ReadRequestPtr request);
  void Flush();
  std::size_t Started() const { return threads_.size(); }
  void StartOne();
  bool HasResults() const { return results_waiting_.load(std::memory_order_acquire) > 0; }
  // Moves every result handed back so far to the end of `out`.
  void TakeResults(std::vector<ReadResult>& out);
  // Waits until a result is there or `timeout` has passed; true when one is there.
  bool WaitForResults(std::chrono::milliseconds timeout);
  // Ends every worker; requests not started are dropped, results handed back stay to be taken.
  void Stop();

  // The read of `folder` back from the workers, when none of them has started it yet: it is
  // then the earliest in the walk's order. Null otherwise.
  ReadRequestPtr TakeBack(std::uintptr_t folder);
  // Carries out one read on the calling thread, with buffers of its own.
  ReadResult Carry(ReadRequestPtr request, FolderSource::Scratch& scratch,
                   std::vector<FolderStep>& way);

 private:
  void Work();
  // Never a folder already open further up the walk: a link (or a bind mount) back up ends there.
  bool MayEnter(const ReadRequest& request, FolderWay way, ReadResult& result);

  FolderSource& source_;
  std::mutex mutex_;
  std::condition_variable work_;           // workers wait here for requests
  std::condition_variable results_;        // the walk waits here for results
  std::vector<ReadRequestPtr> submitted_;  // the walk's own, not flushed yet
  std::vector<ReadRequestPtr> requests_;   // a heap, the earliest in the walk's order on top
  std::vector<ReadResult> done_;
  std::atomic<std::size_t> results_waiting_ = 0;
  std::size_t idle_ = 0;
  bool walk_waiting_ = false;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace oxl::platform
