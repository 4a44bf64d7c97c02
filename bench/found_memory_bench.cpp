// Runs "Chercher" as the window does, into the window's found list, with no window, and reports
// the peak resident memory of the process (VmHWM of /proc/self/status) once the list is filled.
//
//   found_memory_bench ROOT FILTER
//
// Prints one line: "N paths, peak K KiB, resident R KiB". Run once with a filter that matches
// nothing for the memory of the walk alone, the difference is what the found list costs
// (found_memory_bench.sh does both and compares it with the bytes of the paths).
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "core/main_view.h"
#include "search/found_list.h"
#include "search/search_command.h"

namespace {

// The window as the Search command sees it: the filter and the root typed in, nothing else.
class BenchView : public oxl::core::MainView {
 public:
  BenchView(std::string root, std::string filter)
      : root_(std::move(root)), filter_(std::move(filter)) {}

  std::string FilterText() const override { return filter_; }
  std::string SearchRoot() const override { return root_; }
  std::string SourceFile() const override { return std::string(); }
  void SetCountText(const std::string&) override {}
  bool CommandEnabled(oxl::core::Command) const override { return true; }
  void SetCommandEnabled(oxl::core::Command, bool) override {}
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  bool ProcessPendingEvents() override { return true; }
  std::optional<std::size_t> FirstSelectedEntry() const override { return std::nullopt; }
  bool ConfirmOverwrite(const std::string&) override { return false; }
  void ReportFileError(const std::string&) override {}

 private:
  std::string root_;
  std::string filter_;
};

// A "Vm…:  1234 kB" line of /proc/self/status, in KiB.
long StatusKib(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0)
      return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: found_memory_bench ROOT FILTER\n");
    return 2;
  }
  BenchView view(argv[1], argv[2]);
  oxl::search::FoundList found;
  oxl::search::SearchExecute(view, found);
  std::printf("%zu paths, peak %ld KiB, resident %ld KiB\n", found.Count(), StatusKib("VmHWM"),
              StatusKib("VmRSS"));
  return 0;
}
