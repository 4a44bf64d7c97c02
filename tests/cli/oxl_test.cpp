// oxl run as a process on real trees: the window's search and commands, driven by arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/oxl_program.h"
#include "core/texts.h"
#include "platform/text/path.h"
#include "support/hidden.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"
#include "support/walk.h"
#include "ui/form_icones.h"

namespace oxl::test {
namespace {

std::string Delimiter() {
  return std::string(1, platform::PathDelim());
}

// Three sites with a public folder and its logo, and the file to distribute.
void PlantSites(const TempTree& tree) {
  for (const char* site : {"sites/alpha", "sites/bêta", "sites/gamma"}) {
    tree.File(std::string(site) + "/public/logo.txt", "old");
    tree.File(std::string(site) + "/notes.txt", "notes");
  }
  tree.File("source/modele.txt", "new");
}

// What the window lists, and its count text, after "Chercher" on the same root and filter.
struct WindowSearch {
  std::vector<std::string> paths;
  std::string count_text;
};

WindowSearch SearchInTheWindow(const std::string& root, const std::string& filter) {
  RecordingView view;
  view.root = root;
  view.filter = filter;
  ui::TFormIcones form(view);
  form.SearchExecute();
  WindowSearch result{{}, view.count_text};
  for (std::size_t i = 0; i < form.FoundList().Count(); ++i)
    result.paths.emplace_back(form.FoundList().Path(i));
  return result;
}

TEST(Oxl, SearchWritesTheWindowsFoundListInItsOrderAndItsCountLast) {
  TempTree tree;
  PlantSites(tree);
  tree.File("sites/.cache/public/logo.txt", "cache");  // a hidden folder, left out of folder lists
  MakeHidden(tree.Path("sites/.cache"));
  for (const char* filter : {"public", "PUBLIC", "logo.txt", "êta", "rien"}) {
    SCOPED_TRACE(filter);
    const WindowSearch window = SearchInTheWindow(tree.Root(), filter);
    ASSERT_FALSE(window.count_text.empty());
    // The root as typed, without its final delimiter, is the one the window's header shows.
    std::string root = tree.Root();
    root.pop_back();
    const ProgramRun run = Oxl({"search", root, filter});
    EXPECT_EQ(run.status, kDone) << run.error;
    EXPECT_EQ(Split(run.output), window.paths);
    EXPECT_EQ(LastLine(run.error), window.count_text);

    const ProgramRun nul = Oxl({"search", tree.Root(), filter, "--null"});
    EXPECT_EQ(Split(nul.output, '\0'), window.paths);
    EXPECT_EQ(nul.output.find('\n'), std::string::npos);
  }
}

// One command over the three sites with the second one skipped.
struct CommandCase {
  const char* command;
  const char* filter;
  const char* skipped;  // relative to the tree, as the search lists it
  std::string (*count_text)(std::size_t);
  // What the command leaves in a site it acted on, and in the skipped one.
  std::map<std::string, std::string> done;
};

const CommandCase kCommands[] = {
    {"copy",
     "public",
     "sites/bêta/public/",
     core::texts::FilesCopied,
     {{"public/logo.txt", "old"}, {"public/modele.txt", "new"}}},
    {"delete", "logo.txt", "sites/bêta/public/logo.txt", core::texts::FilesDeleted, {}},
    {"replace",
     "logo.txt",
     "sites/bêta/public/logo.txt",
     core::texts::FilesReplaced,
     {{"public/modele.txt", "new"}}},
};

std::vector<std::string> CommandArguments(const TempTree& tree, const CommandCase& c) {
  std::vector<std::string> arguments = {c.command, tree.Root(), c.filter};
  if (std::string(c.command) != "delete")
    arguments.push_back(tree.Path("source/modele.txt"));
  return arguments;
}

std::string Listed(const TempTree& tree, const std::string& relative) {
  const bool folder = relative.back() == '/';
  return tree.Path(folder ? relative.substr(0, relative.size() - 1) : relative) +
         (folder ? Delimiter() : std::string());
}

// The site's public folder as the command leaves it: each file with its content.
std::map<std::string, std::string> PublicFolder(const TempTree& tree, const std::string& site) {
  std::map<std::string, std::string> files;
  for (const char* name : {"logo.txt", "modele.txt"}) {
    const std::string relative = "public/" + std::string(name);
    if (tree.Exists(site + "/" + relative))
      files[relative] = tree.Read(site + "/" + relative);
  }
  return files;
}

TEST(Oxl, EachCommandActsOnEveryFoundEntryButTheSkippedOne) {
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.command);
    TempTree tree;
    PlantSites(tree);
    std::vector<std::string> arguments = CommandArguments(tree, c);
    arguments.insert(arguments.end(), {"--skip", Listed(tree, c.skipped)});
    const ProgramRun run = Oxl(arguments);
    EXPECT_EQ(run.status, kDone) << run.error;
    EXPECT_EQ(run.error, c.count_text(2) + "\n");
    EXPECT_EQ(PublicFolder(tree, "sites/alpha"), c.done);
    EXPECT_EQ(PublicFolder(tree, "sites/gamma"), c.done);
    EXPECT_EQ(PublicFolder(tree, "sites/bêta"),
              (std::map<std::string, std::string>{{"public/logo.txt", "old"}}));
    EXPECT_EQ(tree.Read("source/modele.txt"), "new");
  }
}

// A dry run, then the real run on the same tree: the dry run names exactly the files the real
// run wrote, overwrote and deleted, and the existing files it kept, and changes nothing itself.
TEST(Oxl, ADryRunNamesFileByFileWhatTheRealRunChanges) {
  struct DryCase {
    const char* name;
    std::vector<std::string> arguments;  // after the command, the root and the filter
    const char* command;
    const char* filter;
  };
  const DryCase cases[] = {
      {"copy, existing kept", {"source/modele.txt", "--overwrite=no"}, "copy", "public"},
      {"copy, existing overwritten", {"source/modele.txt", "--overwrite", "yes"}, "copy", "public"},
      {"delete", {"--skip", "sites/bêta/notes.txt"}, "delete", "notes.txt"},
      {"replace under another name, kept", {"source/modele.txt"}, "replace", "logo.txt"},
      {"replace under another name, overwritten",
       {"source/modele.txt", "--overwrite=yes"},
       "replace",
       "logo.txt"},
      {"replace under the same name", {"source/logo.txt"}, "replace", "logo.txt"},
  };
  for (const DryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    PlantSites(tree);
    tree.File("source/logo.txt", "new logo");
    tree.File("sites/alpha/public/modele.txt", "already there");  // meets copy and replace
    std::vector<std::string> arguments = {c.command, tree.Root(), c.filter};
    for (const std::string& argument : c.arguments) {
      const bool relative = argument.rfind("source/", 0) == 0 || argument.rfind("sites/", 0) == 0;
      arguments.push_back(relative ? tree.Path(argument) : argument);
    }
    const auto before = Snapshot(tree);
    std::vector<std::string> dry_arguments = arguments;
    dry_arguments.push_back("--dry-run");
    const ProgramRun dry = Oxl(dry_arguments);
    EXPECT_EQ(dry.status, kDone) << dry.error;
    EXPECT_EQ(Snapshot(tree), before);

    const ProgramRun real = Oxl(arguments);
    const auto after = Snapshot(tree);
    std::vector<std::string> changed;
    for (const auto& [path, content] : after) {
      if (content == "/")
        continue;
      const auto was = before.find(path);
      if (was == before.end())
        changed.push_back("écrit " + tree.Path(path));
      else if (was->second != content)
        changed.push_back("écrase " + tree.Path(path));
    }
    for (const auto& [path, content] : before) {
      if (content != "/" && after.count(path) == 0)
        changed.push_back("supprime " + tree.Path(path));
    }
    std::vector<std::string> told, kept;
    for (const std::string& line : Split(dry.output)) {
      if (line.rfind("garde ", 0) == 0)
        kept.push_back(line.substr(6));
      else
        told.push_back(line);
    }
    EXPECT_EQ(Sorted(told), Sorted(changed));
    for (const std::string& path : kept) {
      EXPECT_NE(real.error.find("« " + path + " » existe déjà"), std::string::npos) << real.error;
      EXPECT_EQ(real.status, kFailed);
    }
    EXPECT_FALSE(changed.empty());
  }
}

TEST(Oxl, ExitStatusesAndMessages) {
  TempTree tree;
  PlantSites(tree);
  // A folder where a copy would write a file; being below "public", it is found too.
  tree.Folder("sites/alpha/public/modele.txt");
  const std::string root = tree.Root();
  const std::string source = tree.Path("source/modele.txt");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;  // a part of the last line of standard error
  };
  const Case cases[] = {
      {{"search", root, "public"}, kDone, core::texts::FoldersFound(4)},
      {{"delete", root, "notes.txt", "--skip", tree.Path("sites/bêta/notes.txt")},
       kDone,
       core::texts::FilesDeleted(2)},
      {{"copy", root, "public", source},
       kFailed,
       core::texts::FilesCopied(3)},  // one copy met the folder: three of four done
      // Other spellings of the options.
      {{"delete", root, "notes.txt", "--skip=" + tree.Path("sites/bêta/notes.txt"), "--dry-run"},
       kDone,
       ""},
      {{"copy", root, "public", source, "--overwrite", "yes", "--dry-run"}, kDone, ""},
      {{"search", root, "public", "--help"}, kDone, ""},
      {{"help"}, kDone, ""},
      {{"search", root, "public", "--count"}, kDone, ""},
      // A search that finds nothing leaves its command nothing to do: no error.
      {{"copy", root, "rien", source}, kDone, core::texts::FilesCopied(0)},
      {{"delete", root, "rien.txt"}, kDone, core::texts::FilesDeleted(0)},
      {{"replace", root, "rien.txt", source}, kDone, core::texts::FilesReplaced(0)},
      {{"replace", root, "rien.txt", source, "--dry-run"}, kDone, ""},
      // A root that is not there, or is not a folder.
      {{"search", tree.Path("absente"), "public"}, kUsage, "n'existe pas"},
      {{"copy", tree.Path("absente"), "public", source}, kUsage, "n'existe pas"},
      {{"search", source, "public"}, kUsage, "n'est pas un dossier"},
      {{}, kUsage, "oxl --help"},
      {{"chercher", root, "public"}, kUsage, "oxl --help"},
      {{"search", root, "public", "--force"}, kUsage, "oxl --help"},
      {{"search", root}, kUsage, "oxl --help"},
      {{"copy", root, "public"}, kUsage, "oxl --help"},
      {{"copy", root, "public", source, "--null"}, kUsage, "oxl --help"},
      {{"copy", root, "public", source, "--overwrite=toujours"}, kUsage, "oxl --help"},
      {{"copy", root, "public", source, "--overwrite=ask"}, kUsage, "oxl --help"},
      {{"search", root, ""}, kUsage, std::string(core::texts::kChooseFilterFirst)},
      // The source file is checked before the walk, and named with what is wrong with it.
      {{"copy", root, "public", tree.Path("source/absent.txt")},
       kUsage,
       "« " + tree.Path("source/absent.txt") + " » n'existe pas"},
      {{"replace", root, "logo.txt", tree.Path("source")},
       kUsage,
       "« " + tree.Path("source") + " » est un dossier"},
      {{"replace", root, "logo.txt", "", "--dry-run"},
       kUsage,
       std::string(core::texts::kChooseFileFirst)},
      {{"delete", root, "logo.txt", "--skip", tree.Path("sites/alpha/public")}, kUsage, "--skip"},
      {{"copy", root, "logo.txt", source}, kUsage, std::string(core::texts::kCopyCaption)},
      {{"delete", root, "public"}, kUsage, std::string(core::texts::kDeleteCaption)},
      {{"copy", root, "rien", tree.Path("source/absent.txt")}, kUsage, "n'existe pas"},
      {{"copy", tree.Path("absente"), "rien", tree.Path("source/absent.txt")}, kUsage, "RACINE"},
      {{"copy", root, "public", source, "--overwrite"}, kUsage, "oxl --help"},
      {{"copy", root, "public", source, "--overwrite", "jamais"}, kUsage, "oxl --help"},
      {{"delete", root, "logo.txt", "--null"}, kUsage, "oxl --help"},
      {{"search", root, "public", "--dry-run"}, kUsage, "oxl --help"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += " [" + argument + "]";
    SCOPED_TRACE(line);
    const auto before = Snapshot(tree);
    const ProgramRun run = Oxl(c.arguments);
    EXPECT_EQ(run.status, c.status) << run.error;
    EXPECT_NE(LastLine(run.error).find(c.message), std::string::npos) << run.error;
    if (c.status == kUsage) {
      EXPECT_EQ(Snapshot(tree), before);
    }
    // Every message starts with the program's name; a usage error points to the help after it,
    // and the count of a search or a command that ran is the last line.
    const std::vector<std::string> lines = Split(run.error);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool count = i + 1 == lines.size() && c.status != kUsage;
      if (!count && lines[i] != "Pour l'aide : oxl --help") {
        EXPECT_EQ(lines[i].rfind("oxl : ", 0), 0u) << lines[i];
      }
    }
  }
}

TEST(Oxl, AFailedCopyIsReportedWithTheWindowsTextAndTheOthersAreDone) {
  TempTree tree;
  PlantSites(tree);
  tree.Folder("sites/alpha/public/modele.txt");
  const std::string source = tree.Path("source/modele.txt");
  const ProgramRun run = Oxl({"copy", tree.Root(), "public", source});
  EXPECT_EQ(run.status, kFailed);
  const std::string failed = tree.Path("sites/alpha/public/modele.txt");
  EXPECT_NE(run.error.find("Impossible de copier « " + source + " » vers « " + failed + " » : "),
            std::string::npos)
      << run.error;
  EXPECT_EQ(tree.Read("sites/gamma/public/modele.txt"), "new");
  EXPECT_EQ(tree.Read("sites/bêta/public/modele.txt"), "new");
}

// A file kept is an entry not done: the status says so.
TEST(Oxl, WithoutATerminalAnExistingFileIsKeptUnlessOverwriteSaysYes) {
  TempTree tree;
  PlantSites(tree);
  tree.File("sites/alpha/public/modele.txt", "mine");
  const std::string source = tree.Path("source/modele.txt");
  const std::string kept = tree.Path("sites/alpha/public/modele.txt");
  for (const char* option : {"", "--overwrite=no"}) {
    SCOPED_TRACE(option);
    std::vector<std::string> arguments = {"copy", tree.Root(), "public", source};
    if (*option != '\0')
      arguments.push_back(option);
    const ProgramRun run = Oxl(arguments, "o\n");  // no terminal: nothing reads this yes
    EXPECT_EQ(run.status, kFailed) << run.error;
    // The second run finds the copies of the first one there and keeps them too.
    EXPECT_EQ(LastLine(run.error), core::texts::FilesCopied(*option == '\0' ? 2 : 0));
    EXPECT_EQ(tree.Read("sites/alpha/public/modele.txt"), "mine");
    EXPECT_NE(run.error.find("« " + kept + " »"), std::string::npos) << run.error;
    EXPECT_EQ(tree.Read("sites/gamma/public/modele.txt"), "new");
  }
  const ProgramRun yes = Oxl({"copy", tree.Root(), "public", source, "--overwrite=yes"});
  EXPECT_EQ(yes.status, kDone) << yes.error;
  EXPECT_EQ(tree.Read("sites/alpha/public/modele.txt"), "new");
  EXPECT_EQ(yes.error, core::texts::FilesCopied(3) + "\n");
}

// Names outside any ANSI code page go in as arguments and come back out whole: the root, the
// filter, the source, a skipped entry and the entries written.
TEST(Oxl, NamesOutsideTheAnsiCodePageGoInAndComeBackWhole) {
  TempTree tree;
  tree.Folder("日本語/Ωμέγα ✓/cible");
  tree.Folder("日本語/Ωμέγα ✓/autre");
  tree.Folder("日本語/Ωμέγα ✓/cible ℮");
  tree.File("源/модель ✓.txt", "new");
  const std::string root = tree.Path("日本語");
  std::string filter = "Ωμέγα ✓";  // across a folder delimiter
  filter += Delimiter();
  filter += "cible";
  const ProgramRun search = Oxl({"search", root, filter});
  EXPECT_EQ(search.status, kDone) << search.error;
  EXPECT_EQ(Sorted(Split(search.output)),
            Sorted({tree.Path("日本語/Ωμέγα ✓/cible") + Delimiter(),
                    tree.Path("日本語/Ωμέγα ✓/cible ℮") + Delimiter()}));

  const ProgramRun copy = Oxl({"copy", root, "cible", tree.Path("源/модель ✓.txt"), "--skip",
                               tree.Path("日本語/Ωμέγα ✓/cible ℮") + Delimiter()});
  EXPECT_EQ(copy.status, kDone) << copy.error;
  EXPECT_EQ(tree.Read("日本語/Ωμέγα ✓/cible/модель ✓.txt"), "new");
  EXPECT_FALSE(tree.Exists("日本語/Ωμέγα ✓/cible ℮/модель ✓.txt"));
}

TEST(Oxl, HelpIsFrenchAndVersionIsTheProjects) {
  const ProgramRun help = Oxl({"--help"});
  EXPECT_EQ(help.status, kDone);
  for (const char* part :
       {"Utilisation :", "oxl search", "oxl copy", "oxl delete", "oxl replace", "--skip",
        "--overwrite ask|yes|no", "--dry-run", "--count", "--null", "État de sortie"}) {
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  }
  // The filter meets the root's own part of the path too: the help says so, with an example.
  EXPECT_NE(help.output.find("la racine elle-même"), std::string::npos);
  for (const std::vector<std::string>& asking :
       {std::vector<std::string>{"help"}, {"search", "--help"}, {"copy", "x", "--help"}}) {
    const ProgramRun again = Oxl(asking);
    EXPECT_EQ(again.status, kDone);
    EXPECT_EQ(again.output, help.output);
  }
  // "/?" is the help where it is the custom; elsewhere it may be a path.
  const bool windows = platform::PathDelim() == '\\';
  const ProgramRun slash = Oxl({"/?"});
  EXPECT_EQ(slash.status, windows ? kDone : kUsage);
  EXPECT_EQ(slash.output, windows ? help.output : std::string());
  const ProgramRun version = Oxl({"--version"});
  EXPECT_EQ(version.status, kDone);
  EXPECT_EQ(version.output, "oxl (OXL-Util) " OXL_VERSION "\n");
}

}  // namespace
}  // namespace oxl::test
