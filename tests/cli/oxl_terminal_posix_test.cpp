// oxl with a person at a terminal: the overwrite question is asked there, one file at a time.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/oxl_program.h"
#include "core/texts.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

struct TerminalRun {
  int opened = 0;  // 0 when a pseudo-terminal was opened, otherwise why not (errno)
  int status = -1;
  std::string screen;  // what the terminal showed, both streams together
};

// Runs oxl on a new pseudo-terminal, typing `answers` as soon as it asks, and `at_the_question`
// once the first overwrite question shows.
TerminalRun OxlOnATerminal(const std::vector<std::string>& arguments, const std::string& answers,
                           const std::string& at_the_question = {}) {
  TerminalRun run;
  std::vector<char*> argv;
  const std::string program = OxlProgram();
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) {
    run.opened = errno;
    return run;
  }
  if (child == 0) {
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // The terminal keeps what is typed until the program reads it.
  if (::write(terminal, answers.data(), answers.size()) < 0)
    return run;
  char buffer[4096];
  bool typed_at_the_question = false;
  for (;;) {
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got > 0) {
      run.screen.append(buffer, static_cast<std::size_t>(got));
      if (!typed_at_the_question && !at_the_question.empty() &&
          run.screen.find("Voulez-vous le remplacer ?") != std::string::npos) {
        typed_at_the_question = true;
        if (::write(terminal, at_the_question.data(), at_the_question.size()) < 0)
          break;
      }
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO: the program has ended and closed its side
    }
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(OxlOnATerminal, AsksBeforeEachOverwriteAndDoesWhatTheAnswerSays) {
  TempTree tree;
  tree.File("sites/a/public/modele.txt", "mine a");
  tree.File("sites/b/public/modele.txt", "mine b");
  tree.Folder("sites/c/public");
  tree.File("source/modele.txt", "new");
  // The walk's order decides which folder is asked first: answer yes for that one.
  const ProgramRun search = Oxl({"search", tree.Root(), "public"});
  const std::vector<std::string> order = Split(search.output);
  ASSERT_EQ(order.size(), 3u);
  const TerminalRun run =
      OxlOnATerminal({"copy", tree.Root(), "public", tree.Path("source/modele.txt")}, "oui\nnon\n");
  if (run.opened != 0)
    GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(run.opened);
  EXPECT_EQ(run.status, 1) << run.screen;  // the file a « non » kept was not copied
  std::vector<std::string> asked, expected_contents;
  for (const std::string& folder : order) {
    if (folder.find("sites/c/") != std::string::npos)
      continue;
    asked.push_back(folder + "modele.txt");
  }
  for (const std::string& path : asked)
    EXPECT_NE(run.screen.find(core::texts::OverwriteQuestion(path)), std::string::npos)
        << run.screen;
  EXPECT_EQ(tree.Read(asked[0].substr(tree.Root().size())), "new");
  EXPECT_NE(tree.Read(asked[1].substr(tree.Root().size())), "new");
  EXPECT_EQ(tree.Read("sites/c/public/modele.txt"), "new");
  EXPECT_NE(run.screen.find(core::texts::FilesCopied(2)), std::string::npos) << run.screen;
}

// The window's four answers, as letters: « pour tous » holds for the rest of the command; an
// answer the question does not know is asked again; Ctrl+C at the question stops the command as
// Échap does, asking nothing more.
TEST(OxlOnATerminal, TheAnswersForAllHoldAndCtrlCStops) {
  const struct {
    const char* name;
    std::string typed;
    std::string at_the_question;
    int status;
    std::size_t questions;
    int overwritten;
    const char* last_line_part;
  } cases[] = {
      {"oui pour tous", "T\n", "", 0, 1, 3, "3 fichier(s) copié(s)"},
      {"non pour tous", "aucun\n", "", 1, 1, 0, "0 fichier(s) copié(s)"},
      {"unknown, then oui, then non pour tous", "peut-être\noui\nA\n", "", 1, 2, 1,
       "1 fichier(s) copié(s)"},
      {"Ctrl+C", "", "\x03", 130, 1, 0, "0 fichier(s) copié(s) — interrompu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    for (const char* site : {"a", "b", "c"})
      tree.File(std::string("sites/") + site + "/public/modele.txt", "mine");
    tree.File("source/modele.txt", "new");
    const TerminalRun run =
        OxlOnATerminal({"copy", tree.Root(), "public", tree.Path("source/modele.txt")}, c.typed,
                       c.at_the_question);
    if (run.opened != 0)
      GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(run.opened);
    EXPECT_EQ(run.status, c.status) << run.screen;
    std::size_t questions = 0;
    for (std::size_t at = run.screen.find("Voulez-vous le remplacer ?"); at != std::string::npos;
         at = run.screen.find("Voulez-vous le remplacer ?", at + 1))
      ++questions;
    EXPECT_EQ(questions, c.questions) << run.screen;
    int overwritten = 0;
    for (const char* site : {"a", "b", "c"})
      overwritten += tree.Read(std::string("sites/") + site + "/public/modele.txt") == "new";
    EXPECT_EQ(overwritten, c.overwritten);
    EXPECT_NE(run.screen.find(std::string(c.last_line_part) + "\r\n"), std::string::npos)
        << run.screen;
    EXPECT_NE(run.screen.find("(o/n/T(ous)/A(ucun)"), std::string::npos) << run.screen;
  }
}

// On a terminal the real run would ask: the dry run says which files hang on the answer.
TEST(OxlOnATerminal, ADryRunMarksWhatHangsOnTheAnswer) {
  TempTree tree;
  tree.File("sites/a/public/logo.txt", "old");
  tree.File("sites/a/public/modele.txt", "mine");
  tree.File("sites/b/public/logo.txt", "old");
  tree.File("source/modele.txt", "new");
  const TerminalRun run = OxlOnATerminal(
      {"replace", tree.Root(), "logo.txt", tree.Path("source/modele.txt"), "--dry-run"}, "");
  if (run.opened != 0)
    GTEST_SKIP() << "no pseudo-terminal can be opened here: " << std::strerror(run.opened);
  EXPECT_EQ(run.status, 0) << run.screen;
  for (const std::string& line : {"écrase? " + tree.Path("sites/a/public/modele.txt"),
                                  "supprime? " + tree.Path("sites/a/public/logo.txt"),
                                  "écrit " + tree.Path("sites/b/public/modele.txt"),
                                  "supprime " + tree.Path("sites/b/public/logo.txt")}) {
    EXPECT_NE(run.screen.find(line + "\r\n"), std::string::npos) << line << "\n" << run.screen;
  }
  EXPECT_EQ(tree.Read("sites/a/public/modele.txt"), "mine");
}

}  // namespace
}  // namespace oxl::test
