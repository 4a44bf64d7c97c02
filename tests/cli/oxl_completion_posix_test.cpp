// oxl's bash completion, checked by bash itself: sourced as bash-completion sources it, then
// asked what it completes, as Tab would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/oxl_program.h"
#include "support/temp_tree.h"
#include "support/walk.h"

namespace oxl::test {
namespace {

// What the completion offers for the words typed so far (the last one being completed), in
// the folder `where`.
std::vector<std::string> Completions(const std::vector<std::string>& words,
                                     const std::string& where) {
  std::string script = "cd \"$1\" && source \"$2\" && COMP_WORDS=(";
  for (std::size_t i = 0; i < words.size(); ++i)
    script += " \"${" + std::to_string(i + 3) + "}\"";
  script +=
      " ) && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _oxl && printf '%s\\n' \"${COMPREPLY[@]}\"";
  std::vector<std::string> arguments = {"-c", script, "bash", where, OXL_BASH_COMPLETION};
  arguments.insert(arguments.end(), words.begin(), words.end());
  const ProgramRun run = RunProgram("/bin/bash", arguments);
  EXPECT_EQ(run.status, 0) << run.error;
  std::vector<std::string> offered = Split(run.output);
  if (offered.size() == 1 && offered[0].empty())
    offered.clear();
  return Sorted(offered);
}

TEST(OxlCompletion, SourcedItCompletesOxl) {
  const ProgramRun run = RunProgram(
      "/bin/bash", {"-c", "source \"$1\" && complete -p oxl", "bash", OXL_BASH_COMPLETION});
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "complete -F _oxl oxl\n");
}

TEST(OxlCompletion, OffersCommandsOptionsValuesFoldersAndFiles) {
  TempTree tree;
  tree.Folder("sites/public");
  tree.File("source.txt");
  tree.File("sites.txt");
  const std::string here = tree.Root();
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> offered;
  } cases[] = {
      {{"oxl", ""}, {"--help", "--version", "copy", "delete", "help", "replace", "search"}},
      {{"oxl", "re"}, {"replace"}},
      {{"oxl", "search", "--"}, {"--count", "--help", "--null"}},
      {{"oxl", "delete", "--o"}, {}},  // delete never overwrites
      {{"oxl", "copy", "--ov"}, {"--overwrite"}},
      {{"oxl", "copy", "--overwrite", ""}, {"ask", "no", "yes"}},
      {{"oxl", "replace", "--overwrite", "=", "y"}, {"yes"}},  // "=" breaks words in bash
      {{"oxl", "copy", "--overwrite=n"}, {"--overwrite=no"}},
      {{"oxl", "copy", "si"}, {"sites"}},  // RACINE: folders only
      {{"oxl", "copy", "sites", "public", "s"}, {"sites", "sites.txt", "source.txt"}},
      {{"oxl", "copy", "--skip", "x", "sites", "public", "so"}, {"source.txt"}},
      {{"oxl", "delete", "sites", "x.txt", "s"}, {}},  // delete has no SOURCE
  };
  for (const auto& c : cases) {
    std::string typed;
    for (const std::string& word : c.words)
      typed += " [" + word + "]";
    SCOPED_TRACE(typed);
    EXPECT_EQ(Completions(c.words, here), Sorted(c.offered));
  }
}

}  // namespace
}  // namespace oxl::test
