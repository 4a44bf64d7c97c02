// What one Copy, Delete or Replace did, entry by entry, so that whoever ran it (the count text,
// the command line's exit status) tells the truth about it: an entry is done only when its
// operation did its work, never merely because it was tried.
#pragma once

#include <cstddef>
#include <string>

#include "core/file_ops_dialogue.h"

namespace oxl::fileops {

// One entry's operation: what each of the three primitives (copy into a folder, delete, replace)
// returns, and what the command counts.
enum class [[nodiscard]] EntryOutcome{
    kDone,    // the operation did its work
    kFailed,  // it failed, and said why
    kKept,    // an existing file stays as it was, on a « Non » to the overwrite question
};

// The graver of two words on one entry: a failure before a kept file, a kept file before done.
constexpr EntryOutcome Graver(EntryOutcome one, EntryOutcome other) {
  if (one == EntryOutcome::kFailed || other == EntryOutcome::kFailed)
    return EntryOutcome::kFailed;
  if (one == EntryOutcome::kKept || other == EntryOutcome::kKept)
    return EntryOutcome::kKept;
  return EntryOutcome::kDone;
}

// What an entry told the user says it did: a failure reported is a failure, whatever else
// happened, and a « Non » kept a file.
constexpr EntryOutcome OutcomeTold(bool failure_reported, bool declined) {
  return failure_reported ? EntryOutcome::kFailed
         : declined       ? EntryOutcome::kKept
                          : EntryOutcome::kDone;
}

// Passes an operation's words on to the dialogue it was given and keeps what they say it did,
// for an operation whose steps each speak to the user and return nothing (Replace).
class OutcomeHeard final : public core::FileOpsDialogue {
 public:
  explicit OutcomeHeard(core::FileOpsDialogue& to) : to_(to) {}
  bool ConfirmOverwrite(const std::string& path) override {
    const bool yes = to_.ConfirmOverwrite(path);
    declined_ = declined_ || !yes;
    return yes;
  }
  void ReportFileError(const std::string& message) override {
    failure_reported_ = true;
    to_.ReportFileError(message);
  }
  bool SystemDialogsAllowed() const override { return to_.SystemDialogsAllowed(); }
  EntryOutcome Outcome() const { return OutcomeTold(failure_reported_, declined_); }

 private:
  core::FileOpsDialogue& to_;
  bool failure_reported_ = false;
  bool declined_ = false;
};

struct [[nodiscard]] CommandOutcome {
  bool started = false;  // false: a precondition stopped the command before its first entry
  bool stopped = false;  // Échap ended it before its last active entry
  std::size_t done = 0;
  std::size_t failed = 0;
  std::size_t kept = 0;

  void Add(EntryOutcome entry) {
    switch (entry) {
      case EntryOutcome::kDone:
        ++done;
        break;
      case EntryOutcome::kFailed:
        ++failed;
        break;
      case EntryOutcome::kKept:
        ++kept;
        break;
    }
  }
  std::size_t Handled() const { return done + failed + kept; }
  // Every active entry's operation did its work (none at all counts as all).
  bool AllDone() const { return started && !stopped && failed == 0 && kept == 0; }
};

}  // namespace oxl::fileops
