// An entry's operation written for the tests of the command loop, touching no file: each entry
// waits at its gate until the test opens it, then asks its question (when the test gave it one),
// reports its failure (when it has one) and returns. What happened is written into one log, in
// the order it happened, so that a test can tell which entry spoke first.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/file_ops_dialogue.h"
#include "fileops/command_outcome.h"

namespace oxl::test {

class GatedOperation {
 public:
  struct Entry {
    bool asks = false;   // asks about its own path once its gate is open
    bool fails = false;  // reports its path as its failure and returns kFailed
  };
  // Entries named here behave as said; any other one just ends, done, once its gate is open.
  std::map<std::string, Entry> entries;

  fileops::EntryOutcome Run(core::FileOpsDialogue& dialogue, const std::string& path) {
    const Entry entry = EntryOf(path);
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return open_.count(path) > 0 || all_open_; });
    Write(path + " runs");
    fileops::EntryOutcome outcome = fileops::EntryOutcome::kDone;
    if (entry.asks) {
      Write(path + " asks");
      hold.unlock();
      const bool yes = dialogue.ConfirmOverwrite(path);
      hold.lock();
      Write(path + (yes ? " heard yes" : " heard no"));
      if (!yes)
        outcome = fileops::EntryOutcome::kKept;
    }
    if (entry.fails) {
      dialogue.ReportFileError(path);
      outcome = fileops::EntryOutcome::kFailed;
    }
    Write(path + " ends");
    return outcome;
  }

  // Lets the entry `path` go on (or every entry, including those not issued yet).
  void Open(const std::string& path) {
    const std::lock_guard<std::mutex> hold(lock_);
    open_.insert(path);
    changed_.notify_all();
  }
  void OpenAll() {
    const std::lock_guard<std::mutex> hold(lock_);
    all_open_ = true;
    changed_.notify_all();
  }
  // Waits until the log holds `line`.
  void WaitFor(const std::string& line) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return Holds(line); });
  }
  // Waits until the log holds `line`, or at most `patience`: for a line that must not come.
  template <class Duration>
  void WaitAWhileFor(const std::string& line, Duration patience) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait_for(hold, patience, [&] { return Holds(line); });
  }
  // Notes something the test saw, in its place among what the entries did.
  void Note(const std::string& line) {
    const std::lock_guard<std::mutex> hold(lock_);
    Write(line);
  }
  std::vector<std::string> Log() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return log_;
  }

 private:
  Entry EntryOf(const std::string& path) const {
    const auto found = entries.find(path);
    return found == entries.end() ? Entry{} : found->second;
  }
  bool Holds(const std::string& line) const {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  }
  void Write(const std::string& line) {
    log_.push_back(line);
    changed_.notify_all();
  }

  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::set<std::string> open_;
  bool all_open_ = false;
  std::vector<std::string> log_;
};

}  // namespace oxl::test
