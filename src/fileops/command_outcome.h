// What one Copy, Delete or Replace did, entry by entry, so that whoever ran it (the count text,
// the command line's exit status) tells the truth about it: an entry is done only when its
// operation did its work, never merely because it was tried.
#pragma once

#include <cstddef>

namespace oxl::fileops {

// One entry's operation.
enum class [[nodiscard]] EntryOutcome{
    kDone,    // the operation did its work
    kFailed,  // it failed, and said why
    kKept,    // an existing file stays as it was, on a « Non » to the overwrite question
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
