/*
 * Carries out folder reads on worker threads that share one heap of requests, earliest in the
 * walk's order on top, behind one mutex. The walk's thread gathers requests with Submit and hands
 * them over together with Flush; a worker pops the top one, runs Carry without the lock and puts
 * the result in done_, which TakeResults empties. TakeBack pulls the top request out again so that
 * the walk's thread can run Carry itself. Each request returns inside its result, so its buffers
 * can be reused.
 */
#include "platform/walk/folder_read_ahead_workers.h"

#include <algorithm>

namespace oxl::platform {

namespace {

// The heap's order: the read latest in the walk's order sinks.
bool LaterInWalk(const ReadRequestPtr& a, const ReadRequestPtr& b) {
  return b->BeforeInWalk(*a);
}

}  // namespace

// Compares the places among siblings from step 1 down, since step 0 is the root both share. With
// indexes 0,2,5 against 0,3 the first differs at step 1 and 2 < 3 puts it first; 0,2 comes before
// 0,2,5 by length alone.
bool ReadRequest::BeforeInWalk(const ReadRequest& other) const {
  const std::size_t common = std::min(steps.size(), other.steps.size());
  for (std::size_t i = 1; i < common; ++i) {
    if (steps[i].index != other.steps[i].index)
      return steps[i].index < other.steps[i].index;
  }
  return steps.size() < other.steps.size();  // a folder comes before what lies below it
}

void ReadAheadWorkers::Submit(ReadRequestPtr request) {
  submitted_.push_back(std::move(request));
}

void ReadAheadWorkers::Flush() {
  std::unique_lock lock(mutex_);
  for (ReadRequestPtr& request : submitted_) {
    requests_.push_back(std::move(request));
    std::push_heap(requests_.begin(), requests_.end(), LaterInWalk);
  }
  // With 2 idle workers and 5 new requests, 2 are woken; busy workers look at the heap again
  // before they wait.
  const std::size_t wakes = std::min(idle_, submitted_.size());
  submitted_.clear();
  lock.unlock();
  // Woken after the lock is left: a worker woken while it is held would only wait for it.
  for (std::size_t i = 0; i < wakes; ++i)
    work_.notify_one();
}

void ReadAheadWorkers::StartOne() {
  std::lock_guard lock(mutex_);
  // A thread started after Stop has taken the list would never be joined.
  if (!stopping_)
    threads_.emplace_back([this] { Work(); });
}

void ReadAheadWorkers::TakeResults(std::vector<ReadResult>& out) {
  std::lock_guard lock(mutex_);
  for (ReadResult& result : done_)
    out.push_back(std::move(result));
  done_.clear();
  results_waiting_.store(0, std::memory_order_release);
}

bool ReadAheadWorkers::WaitForResults(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  walk_waiting_ = true;
  const bool any = results_.wait_for(lock, timeout, [this] { return !done_.empty(); });
  walk_waiting_ = false;
  return any;
}

// Drops requests not started, while reads under way finish and leave their results in done_ for a
// last TakeResults. The threads are joined outside the lock because they need it to end.
void ReadAheadWorkers::Stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    requests_.clear();
    threads.swap(threads_);
  }
  work_.notify_all();
  for (std::thread& thread : threads)
    thread.join();
}

// Looks at the top request only: null when a worker already took this folder's read or an earlier
// one is on top.
ReadRequestPtr ReadAheadWorkers::TakeBack(std::uintptr_t folder) {
  std::lock_guard lock(mutex_);
  if (requests_.empty() || requests_.front()->folder != folder)
    return nullptr;
  std::pop_heap(requests_.begin(), requests_.end(), LaterInWalk);
  ReadRequestPtr request = std::move(requests_.back());
  requests_.pop_back();
  return request;
}

void ReadAheadWorkers::Work() {
  const FolderSource::ScratchPtr scratch = source_.NewScratch();
  std::vector<FolderStep> way;  // reused from read to read
  std::unique_lock lock(mutex_);
  for (;;) {
    if (requests_.empty() && !stopping_) {
      ++idle_;
      work_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
      --idle_;
    }
    if (stopping_)
      return;
    std::pop_heap(requests_.begin(), requests_.end(), LaterInWalk);
    ReadRequestPtr request = std::move(requests_.back());
    requests_.pop_back();
    lock.unlock();
    ReadResult result = Carry(std::move(request), *scratch, way);
    lock.lock();
    done_.push_back(std::move(result));
    results_waiting_.fetch_add(1, std::memory_order_release);
    if (walk_waiting_) {
      lock.unlock();
      results_.notify_one();
      lock.lock();
    }
  }
}

ReadResult ReadAheadWorkers::Carry(ReadRequestPtr request, FolderSource::Scratch& scratch,
                                   std::vector<FolderStep>& way) {
  way.clear();
  std::uint32_t start = 0;
  // Names lie end to end: ends 5, 6, 8 give the slices 0-5, 5-6 and 6-8. The views point into the
  // request, which must outlive their use.
  for (const ReadRequest::Step& step : request->steps) {
    way.push_back({std::string_view(request->names).substr(start, step.name_end - start),
                   step.id_from_open, kNoHandle});
    start = step.name_end;
  }
  if (request->handle != kNoHandle)
    way[request->handle_step].handle = request->handle;

  ReadResult result;
  result.folder = request->folder;
  result.outcome = source_.OpenFolder(way, request->listed_as_link, result.opened);
  const bool opened = result.outcome == FolderSource::Open::kOpened;
  result.refused_where_it_lies = opened && !MayEnter(*request, way, result);
  result.listed = opened && !result.refused_where_it_lies &&
                  source_.ListFolder(way, result.opened, scratch, result.listing);
  result.request = std::move(request);
  return result;
}

// Never a folder already open further up the walk: a link back up ends there. The identities
// of the folders above are asked of the file system only when the open told this folder's.
bool ReadAheadWorkers::MayEnter(const ReadRequest& request, FolderWay way, ReadResult& result) {
  const std::optional<FolderIdentity>& id = result.opened.id;
  if (!id)
    return true;
  for (std::size_t step = way.size() - 1; step-- > 0;) {
    std::optional<FolderIdentity> above;
    if (request.steps[step].id_known) {
      above = request.steps[step].id;
    } else {
      above = source_.Identify(way.first(step + 1));
      // Recorded even when there is no identity, so the walk's thread can note the answer and
      // later requests need not ask again.
      result.ids_learned.emplace_back(step, above);
    }
    if (above == id)
      return false;
  }
  return true;
}

}  // namespace oxl::platform
