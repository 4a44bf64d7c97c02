// Several entries of one command at once, while whoever watches sees the command go through
// its entries one after the other. On a share each entry's operation waits mostly on the
// server's answers, so a few entries in flight take a fraction of the time of one after the
// other; the user still gets the overwrite questions one at a time in list order and the
// failures in list order, and the progress counts the entries finished in order.
//
// The pipeline runs each entry's operation on a worker thread with a dialogue of its own: its
// failures are kept until the entries before it are through, and its overwrite question waits
// until every entry before it has finished, so that an answer « pour tous » given to an earlier
// entry holds for it exactly as it would one entry after the other. Only the thread that issues
// entries talks to the window: it takes the entries back in list order and answers their
// questions.
//
// The rules, each tested in tests/fileops/entry_pipeline_test.cpp:
// - the front is the earliest entry not yet taken back; only the front's question is asked and
//   only the front's report is taken, so what finished behind it waits;
// - a later entry's question waits while an earlier one runs: the questions come in list order;
// - Échap (WithdrawQuestions) answers « Non » to every question waiting and to every one asked
//   after it, without asking; each such entry is reported withdrawn;
// - an entry is issued only with room and only on a place no earlier entry at work touches.
// Their preconditions are asserted in the builds with assertions (the sanitizer presets).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/file_ops_dialogue.h"
#include "fileops/command_outcome.h"
#include "platform/fileops/tree_scope.h"
#include "platform/walk/folder_identity.h"

namespace oxl::fileops {

// What one entry's operation did and told the user, handed back in list order.
struct EntryReport {
  EntryOutcome returned = EntryOutcome::kDone;  // the operation's own word
  std::vector<std::string> failures;            // the messages it reported, in its order
  bool declined = false;                        // a « Non » kept an existing file
  bool withdrawn = false;  // its question came after Échap: nothing was written, nothing asked
  platform::FileError refused;  // why the check before the operation kept it from running

  // What the entry did, of a report neither withdrawn nor refused: the graver of the
  // operation's own word and of what it told the user, so that a failure reported counts even
  // where the operation's answer says nothing of it.
  EntryOutcome Outcome() const {
    return Graver(returned, OutcomeTold(!failures.empty(), declined));
  }
};

class EntryPipeline {
 public:
  // The operation of one entry, given the entry's dialogue and its path; run on a worker.
  using Operation = std::function<EntryOutcome(core::FileOpsDialogue&, const std::string&)>;
  // Run on the worker just before each operation, as close to it as one entry after the other
  // would run it: an error keeps the operation from running and is the entry's report.
  using Check = std::function<platform::FileError()>;

  // At most `in_flight` entries are issued and not yet taken back. `system_dialogs` is what
  // each entry's dialogue tells the system's file operations.
  EntryPipeline(Operation operation, Check check, std::size_t in_flight, bool system_dialogs);
  // Waits for the entries in flight to end.
  ~EntryPipeline();
  EntryPipeline(const EntryPipeline&) = delete;
  EntryPipeline& operator=(const EntryPipeline&) = delete;

  bool HasRoom() const;
  bool Empty() const;
  // The folder an entry works on: its path, ending with the delimiter, in the form the caller
  // compares paths in, and its identity where the search took one.
  struct Place {
    std::string path;
    std::optional<platform::FolderIdentity> identity;
  };
  // True while an entry issued earlier and not yet finished works on the folder `place`, found
  // by its identity or by its path, or on a folder above or below its path: an entry of that
  // place must wait for it. A folder reached by two paths (a bind mount) is one place.
  bool PlaceBusy(const Place& place) const;
  // Starts the operation on `path`, which works on the folder `place`. Only with room
  // (HasRoom) and with `place` not busy (PlaceBusy).
  void Issue(const std::string& path, const Place& place);

  // What the earliest entry not yet taken back is doing.
  enum class Front { kRunning, kAsking, kFinished };
  // Waits until the earliest entry has finished or asks, or until `timeout` has passed.
  Front WaitForFront(std::chrono::milliseconds timeout);
  // The path of the earliest entry's question, and its answer: only while WaitForFront says
  // kAsking, and one answer a question.
  std::string FrontQuestion() const;
  void AnswerFront(bool yes);
  // From now on, every question is withdrawn: answered « Non » without being asked, and the
  // entry that asked it reported as withdrawn.
  void WithdrawQuestions();
  // The earliest entry's report, once it has finished (WaitForFront says kFinished); the entry
  // leaves the pipeline.
  EntryReport TakeFront();
  // How many entries not yet taken back have finished their operation (neither withdrawn nor
  // kept from running by the check): what is already done behind a front entry still at work.
  std::size_t FinishedBehindFront() const;

 private:
  enum class SlotState { kQueued, kRunning, kAsking, kFinished };
  struct Slot;
  class SlotDialogue;
  void Work();
  // With the lock held.
  bool PlaceBusyHeld(const Place& place) const;
  bool FrontIs(SlotState state) const;
  bool Asks(Slot& slot, const std::string& path, bool& yes);

  const Operation operation_;
  const Check check_;
  const std::size_t in_flight_;
  const bool system_dialogs_;

  mutable std::mutex lock_;
  std::condition_variable work_waiting_;     // workers wait for an entry
  std::condition_variable front_moved_;      // the issuing thread waits for the front
  std::deque<std::unique_ptr<Slot>> slots_;  // issued, not yet taken back, in list order
  std::deque<Slot*> queued_;                 // issued, not yet started, in list order
  std::size_t idle_workers_ = 0;
  bool questions_withdrawn_ = false;
  bool closing_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace oxl::fileops
