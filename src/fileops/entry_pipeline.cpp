/*
 * Runs entries on up to in_flight_ worker threads while one issuing thread consumes their results
 * in list order. Issue puts a slot in both slots_ and queued_; a worker in Work takes it from
 * queued_, runs the check and the operation with lock_ released, then marks it finished. An
 * overwrite question parks the worker in Asks until AnswerFront or WithdrawQuestions releases it.
 * The issuing thread loops on WaitForFront, answers or calls TakeFront, and so makes room for the
 * next Issue. Slot states, both queues and the flags change only under lock_.
 */
#include "fileops/entry_pipeline.h"

#include <cassert>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/fileops/command_thread.h"

namespace oxl::fileops {

// Each slot lives on the heap, owned by slots_, so the raw pointers in queued_ and a worker's
// reference stay valid while the deque grows or loses its front.
struct EntryPipeline::Slot {
  using State = SlotState;

  std::string path;
  Place place;
  State state = State::kQueued;
  std::string question;        // the path asked about, while kAsking
  std::optional<bool> answer;  // set by the issuing thread, taken by the worker
  // The worker waits here for its answer: one entry's answer wakes no other worker.
  std::condition_variable answered;
  EntryReport report;  // the worker's alone until kFinished
};

// The dialogue one entry's operation speaks to, on its worker.
class EntryPipeline::SlotDialogue final : public core::FileOpsDialogue {
 public:
  SlotDialogue(EntryPipeline& pipeline, Slot& slot) : pipeline_(pipeline), slot_(slot) {}

  bool ConfirmOverwrite(const std::string& path) override {
    bool yes = false;
    if (!pipeline_.Asks(slot_, path, yes))
      slot_.report.withdrawn = true;
    // A withdrawn question comes back with yes false, so such a report carries both flags.
    if (!yes)
      slot_.report.declined = true;
    return yes;
  }
  void ReportFileError(const std::string& message) override {
    // No lock is needed: the issuing thread reads the report only once the state, set under lock_,
    // is kFinished.
    slot_.report.failures.push_back(message);
  }
  bool SystemDialogsAllowed() const override { return pipeline_.system_dialogs_; }

 private:
  EntryPipeline& pipeline_;
  Slot& slot_;
};

namespace {

// Compares whole prefixes, which is right only because places end with the delimiter: "/a/b/" is
// within "/a/", while "/ab/" is not, its first three characters being "/ab". A path is within
// itself.
bool Within(std::string_view inner, std::string_view outer) {
  return inner.substr(0, outer.size()) == outer;
}

}  // namespace

EntryPipeline::EntryPipeline(Operation operation, Check check, std::size_t in_flight,
                             bool system_dialogs)
    : operation_(std::move(operation)),
      check_(std::move(check)),
      in_flight_(in_flight > 0 ? in_flight : 1),
      system_dialogs_(system_dialogs) {}

// The order matters: questions are withdrawn first so that no worker stays parked, then running
// entries end, and only then are the workers told to leave.
EntryPipeline::~EntryPipeline() {
  {
    std::unique_lock<std::mutex> hold(lock_);
    // An entry still asking would wait for ever: it is withdrawn.
    questions_withdrawn_ = true;
    for (const auto& slot : slots_)
      slot->answered.notify_all();
    front_moved_.wait(hold, [this] {
      for (const auto& slot : slots_) {
        if (slot->state == Slot::State::kRunning || slot->state == Slot::State::kAsking)
          return false;
      }
      return true;
    });
    // Workers leave only when queued_ is empty, so entries that none has started are dropped here
    // rather than run.
    queued_.clear();
    closing_ = true;
  }
  // Joining happens after the lock is released, since a worker must take lock_ again to wake and
  // see closing_.
  work_waiting_.notify_all();
  for (std::thread& worker : workers_)
    worker.join();
}

bool EntryPipeline::HasRoom() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return slots_.size() < in_flight_;
}

bool EntryPipeline::Empty() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return slots_.empty();
}

bool EntryPipeline::PlaceBusy(const Place& place) const {
  const std::lock_guard<std::mutex> hold(lock_);
  return PlaceBusyHeld(place);
}

// Separate from PlaceBusy because Issue asserts it while already holding lock_, which cannot be
// locked twice. A finished entry no longer blocks its place, even before it is taken back.
bool EntryPipeline::PlaceBusyHeld(const Place& place) const {
  for (const auto& slot : slots_) {
    if (slot->state == Slot::State::kFinished)
      continue;
    const Place& busy = slot->place;
    if (Within(place.path, busy.path) || Within(busy.path, place.path) ||
        (place.identity && busy.identity && *place.identity == *busy.identity))
      return true;
  }
  return false;
}

void EntryPipeline::Issue(const std::string& path, const Place& place) {
  auto slot = std::make_unique<Slot>();
  slot->path = path;
  slot->place = place;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    assert(slots_.size() < in_flight_ && "an entry is issued only with room");
    assert(!PlaceBusyHeld(place) && "an entry waits for the one at work on its place");
    // The queue keeps its entry until a worker really picks it up, so idle workers are compared
    // with its length: with one idle worker and two quick calls, 1 < 1 starts nothing, then 1 < 2
    // starts a second thread.
    queued_.push_back(slot.get());
    slots_.push_back(std::move(slot));
    // One worker more only when none is free, never more than entries may be in flight.
    if (idle_workers_ < queued_.size() && workers_.size() < in_flight_)
      workers_.emplace_back([this] { Work(); });
  }
  work_waiting_.notify_one();
}

bool EntryPipeline::FrontIs(SlotState state) const {
  return !slots_.empty() && slots_.front()->state == state;
}

void EntryPipeline::Work() {
  const platform::CommandThreadScope thread;
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    ++idle_workers_;
    work_waiting_.wait(hold, [this] { return closing_ || !queued_.empty(); });
    --idle_workers_;
    if (queued_.empty())
      return;  // closing
    // The reference outlives the unlocked stretch because TakeFront removes only a finished slot.
    Slot& slot = *queued_.front();
    queued_.pop_front();
    slot.state = Slot::State::kRunning;
    // The operation may call Asks, which locks lock_ itself; holding it here would deadlock, and
    // would also keep the entries from running side by side.
    hold.unlock();
    // Stays the reported outcome when the check refuses the entry.
    EntryOutcome returned = EntryOutcome::kFailed;
    slot.report.refused = check_();
    if (!slot.report.refused) {
      SlotDialogue dialogue(*this, slot);
      returned = operation_(dialogue, slot.path);
    }
    hold.lock();
    slot.report.returned = returned;
    slot.state = Slot::State::kFinished;
    front_moved_.notify_all();
  }
}

// On the worker: waits until the entry is the earliest one and its question answered.
bool EntryPipeline::Asks(Slot& asking, const std::string& path, bool& yes) {
  std::unique_lock<std::mutex> hold(lock_);
  if (questions_withdrawn_) {
    yes = false;
    return false;
  }
  asking.question = path;
  // One operation may ask more than once; an earlier answer left here would end the wait at once.
  asking.answer.reset();
  asking.state = Slot::State::kAsking;
  front_moved_.notify_all();
  asking.answered.wait(hold, [&] { return asking.answer.has_value() || questions_withdrawn_; });
  asking.state = Slot::State::kRunning;  // already so when answered
  // An answer given before the withdrawal still counts; only a question left without one is
  // withdrawn.
  if (!asking.answer) {
    yes = false;
    return false;
  }
  yes = *asking.answer;
  return true;
}

EntryPipeline::Front EntryPipeline::WaitForFront(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock_);
  const auto front_state = [this] {
    return slots_.empty() ? Slot::State::kRunning : slots_.front()->state;
  };
  // The condition is tested before sleeping, so an entry that finished or asked while behind
  // another is seen at once when it becomes the front. An empty pipeline counts as running and
  // waits out the timeout.
  front_moved_.wait_for(hold, timeout, [&] {
    const Slot::State state = front_state();
    return state == Slot::State::kAsking || state == Slot::State::kFinished;
  });
  switch (front_state()) {
    case Slot::State::kAsking:
      return Front::kAsking;
    case Slot::State::kFinished:
      return Front::kFinished;
    case Slot::State::kQueued:
    case Slot::State::kRunning:
      break;
  }
  return Front::kRunning;
}

std::string EntryPipeline::FrontQuestion() const {
  const std::lock_guard<std::mutex> hold(lock_);
  assert(FrontIs(Slot::State::kAsking) && "only the front's question is asked");
  return slots_.front()->question;
}

void EntryPipeline::AnswerFront(bool yes) {
  const std::lock_guard<std::mutex> hold(lock_);
  assert(FrontIs(Slot::State::kAsking) && "only the front's question is answered, once");
  Slot& front = *slots_.front();
  // Running again from now on, so that the question is never asked twice.
  front.answer = yes;
  front.state = Slot::State::kRunning;
  front.answered.notify_one();
}

void EntryPipeline::WithdrawQuestions() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    // Never set back, so a single call holds for the pipeline's remaining life.
    questions_withdrawn_ = true;
    // A question waiting is never asked now, even before its worker wakes up.
    for (const auto& slot : slots_) {
      if (slot->state == Slot::State::kAsking)
        slot->state = Slot::State::kRunning;
      slot->answered.notify_all();
    }
  }
}

std::size_t EntryPipeline::FinishedBehindFront() const {
  const std::lock_guard<std::mutex> hold(lock_);
  std::size_t finished = 0;
  for (const auto& slot : slots_) {
    // The state is tested first, which keeps this from reading a report its worker is still
    // writing. A finished front counts too: finished, running, finished gives 2.
    if (slot->state == Slot::State::kFinished && !slot->report.withdrawn && !slot->report.refused)
      ++finished;
  }
  return finished;
}

EntryReport EntryPipeline::TakeFront() {
  const std::lock_guard<std::mutex> hold(lock_);
  assert(FrontIs(Slot::State::kFinished) && "only a finished front is taken back");
  EntryReport report = std::move(slots_.front()->report);
  slots_.pop_front();
  return report;
}

}  // namespace oxl::fileops
