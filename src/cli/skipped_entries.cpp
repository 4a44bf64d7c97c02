#include "cli/skipped_entries.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/console.h"
#include "cli/path_quoting.h"

namespace oxl::cli {

namespace {

// True when `skip` names the entry `path`, as it is or as a line of search writes it.
bool Names(const std::string& skip, std::string_view path) {
  return path == skip || (NeedsEscaping(path) && AsWritten(path) == skip);
}

}  // namespace

bool SwitchOffSkipped(ui::TFormIcones& form, ConsoleView& view,
                      const std::vector<std::string>& skips) {
  const search::FoundList& found = form.FoundList();
  for (const std::string& skip : skips) {
    // Every entry it names: a path listed twice is one entry, two paths are never guessed at.
    std::vector<std::size_t> named;
    std::optional<std::string_view> first_path;
    for (std::size_t i = 0; i < found.Count(); ++i) {
      const std::string_view path = found.Path(i);
      if (!Names(skip, path))
        continue;
      if (first_path && *first_path != path) {
        Write(Stream::kError, texts::SkipNamesTwo(skip, AsWritten(*first_path), AsWritten(path)));
        return false;
      }
      first_path = path;
      named.push_back(i);
    }
    if (named.empty()) {
      Write(Stream::kError, texts::NotInList(skip));
      return false;
    }
    for (const std::size_t i : named) {
      if (found.Active(i)) {  // a path given twice stays off
        view.Select(i);
        form.ListView1DblClick();
      }
    }
  }
  return true;
}

}  // namespace oxl::cli
