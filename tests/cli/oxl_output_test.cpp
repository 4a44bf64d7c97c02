// What oxl's bytes are in a file or a pipe, as a script or another program receives them.
#include <gtest/gtest.h>

#include <string>

#include "cli/oxl_program.h"
#include "core/texts.h"
#include "platform/text/path.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

// In a file or a pipe, oxl writes UTF-8 without a byte order mark, each line ended as the
// system's own tools expect: CR LF on Windows, LF on Linux; a path ended by NUL gets no CR.
TEST(Oxl, LinesEndAsTheSystemsToolsExpectAndTextIsUtf8) {
  TempTree tree;
  for (const char* site : {"sites/alpha", "sites/bêta", "sites/gamma"})
    tree.Folder(std::string(site) + "/public");
  const bool windows = platform::PathDelim() == '\\';
  const std::string line_end = windows ? "\r\n" : "\n";
  const ProgramRun lines = RunProgram(OxlProgram(), {"search", tree.Root(), "public"});
  EXPECT_EQ(lines.status, kDone) << lines.error;
  const std::string beta = tree.Path("sites/bêta/public") + platform::PathDelim();
  EXPECT_NE(lines.output.find(beta + line_end), std::string::npos) << lines.output;
  EXPECT_NE(lines.output.rfind("\xEF\xBB\xBF", 0), 0u);  // no byte order mark
  for (const std::string* text : {&lines.output, &lines.error}) {
    for (std::size_t at = text->find('\n'); at != std::string::npos; at = text->find('\n', at + 1))
      EXPECT_EQ(at > 0 && (*text)[at - 1] == '\r', windows) << *text;
  }
  EXPECT_EQ(lines.error, core::texts::FoldersFound(3) + line_end);

  const ProgramRun nul = RunProgram(OxlProgram(), {"search", tree.Root(), "public", "--null"});
  EXPECT_NE(nul.output.find(beta + '\0'), std::string::npos);
  EXPECT_EQ(nul.output.find('\r'), std::string::npos);
  EXPECT_EQ(nul.output.find('\n'), std::string::npos);
}

// As grep -c: the number alone, also when nothing is found; the sentence stays without --count.
TEST(Oxl, CountWritesOnlyTheNumberOnStandardOutput) {
  TempTree tree;
  for (const char* site : {"sites/alpha", "sites/bêta", "sites/gamma"})
    tree.File(std::string(site) + "/public/logo.txt");
  const struct {
    const char* filter;
    const char* number;
  } cases[] = {{"public", "3\n"}, {"logo.txt", "3\n"}, {"rien", "0\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const ProgramRun run = Oxl({"search", tree.Root(), c.filter, "--count"});
    EXPECT_EQ(run.status, kDone);
    EXPECT_EQ(run.output, c.number);
    EXPECT_EQ(run.error, "");
  }
  EXPECT_EQ(LastLine(Oxl({"search", tree.Root(), "public"}).error), core::texts::FoldersFound(3));
}

}  // namespace
}  // namespace oxl::test
