// Runs the search walk from ROOT with FILTER, without a window: folder mode for a filter without
// a dot, file mode for one with a dot, exactly as "Chercher" does.
//
//   walk_bench ROOT FILTER [--print] [--reads N] [--events]
//
// With --print every collected path is written on its own line, in order, to standard output.
// --reads N: at most N folders read at once ahead of the walk (default: the program's own);
// --reads 0 reads one folder at a time on the walk's thread, the order every walk must give.
// With --events, before it on standard error, the longest stretch during which the window would
// have run no events (from the start to the first call of the events, between two calls, from the
// last one to the end). The last line on standard error is always "N paths in T ms".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/texts.h"
#include "search/tree_walk.h"

int main(int argc, char** argv) {
  bool print = false;
  bool events = false;
  oxl::search::WalkOptions options;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--print") == 0) {
      print = true;
    } else if (std::strcmp(argv[i], "--events") == 0) {
      events = true;
    } else if (std::strcmp(argv[i], "--reads") == 0 && i + 1 < argc) {
      options.reads_in_flight = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else {
      operands.emplace_back(argv[i]);
    }
  }
  if (operands.size() != 2) {
    std::fprintf(stderr, "usage: walk_bench ROOT FILTER [--print] [--reads N] [--events]\n");
    return 2;
  }
  const std::string& root = operands[0];
  const std::string& filter = operands[1];
  if (filter.empty()) {
    std::fprintf(stderr, "%s\n", std::string(oxl::core::texts::kChooseFilterFirst).c_str());
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  oxl::search::FoundPaths paths;
  auto last_events = start;
  std::chrono::steady_clock::duration longest_without_events{};
  const oxl::search::PendingEvents no_window = [&] {
    const auto now = std::chrono::steady_clock::now();
    longest_without_events = std::max(longest_without_events, now - last_events);
    last_events = now;
    return true;
  };
  if (filter.find('.') != std::string::npos) {
    oxl::search::FindFilesContaining(root, filter, paths, no_window, options);
  } else {
    oxl::search::FindFoldersContaining(root, filter, paths, no_window, options);
  }
  const auto stop = std::chrono::steady_clock::now();
  longest_without_events = std::max(longest_without_events, stop - last_events);

  if (print) {
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (const std::string_view path : paths) {
      std::fwrite(path.data(), 1, path.size(), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
  }
  const auto events_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(longest_without_events).count();
  if (events)
    std::fprintf(stderr, "longest without events: %lld ms\n", static_cast<long long>(events_ms));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count();
  std::fprintf(stderr, "%zu paths in %lld ms\n", paths.Count(), static_cast<long long>(ms));
  return 0;
}
