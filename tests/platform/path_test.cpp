/*
 * Checks how a path is split and how its trailing delimiter is added or removed, purely as text.
 * Most calls pass a style explicitly, so the Windows and the POSIX rules are both tested on
 * whichever platform runs them. The last test leaves the style out and so checks the native
 * default.
 */
#include "platform/path.h"

#include <gtest/gtest.h>

namespace oxl::platform {
namespace {

// In each row file_path and file_name joined give back the input. file_dir is file_path without
// its last delimiter, except where that delimiter belongs to a root or follows another one.
struct PathCase {
  const char* input;
  const char* file_path;
  const char* file_name;
  const char* file_dir;
};

// Taking the array by reference lets N be deduced, so a row can be added without keeping a count.
template <std::size_t N>
void ExpectSplits(const PathCase (&cases)[N], const PathStyle& style) {
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ExtractFilePath(c.input, style), c.file_path);
    EXPECT_EQ(ExtractFileName(c.input, style), c.file_name);
    EXPECT_EQ(ExtractFileDir(c.input, style), c.file_dir);
  }
}

TEST(PathHelpers, WindowsSpelling) {
  const PathCase cases[] = {
      {"r:\\abc\\def.txt", "r:\\abc\\", "def.txt", "r:\\abc"},
      {"r:\\abc\\", "r:\\abc\\", "", "r:\\abc"},
      {"r:\\file.lnk", "r:\\", "file.lnk", "r:\\"},  // a drive root stays whole
      {"r:file.txt", "r:", "file.txt", "r:"},
      {"\\\\server\\share\\x", "\\\\server\\share\\", "x", "\\\\server\\share"},
      {"a\\\\b", "a\\\\", "b", "a\\\\"},  // a delimiter after a delimiter stays
      {"name.txt", "", "name.txt", ""},
      {"", "", "", ""},
  };
  ExpectSplits(cases, kWindowsPathStyle);
}

TEST(PathHelpers, PosixSpelling) {
  const PathCase cases[] = {
      {"/home/a/b.txt", "/home/a/", "b.txt", "/home/a"},
      {"/b.txt", "/", "b.txt", "/"},  // "/" is the root and stays whole
      {"/home/a/", "/home/a/", "", "/home/a"},
      {"c:d.txt", "", "c:d.txt", ""},  // ":" is an ordinary character on Linux
      {"dir\\name", "", "dir\\name", ""},
      {"rel/x", "rel/", "x", "rel"},
  };
  ExpectSplits(cases, kPosixPathStyle);
}

TEST(PathHelpers, IncludeTrailingPathDelimiterAddsOnlyOne) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("r:\\abc", kWindowsPathStyle), "r:\\abc\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("r:\\", kWindowsPathStyle), "r:\\");
  // Empty text does not end in a delimiter, so it gains one like any other text.
  EXPECT_EQ(IncludeTrailingPathDelimiter("", kWindowsPathStyle), "\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/", kPosixPathStyle), "/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/é", kPosixPathStyle), "/tmp/é/");
  // A folder name ending in a multibyte character keeps that character whole.
  EXPECT_EQ(IncludeTrailingPathDelimiter("r:\\Données", kWindowsPathStyle), "r:\\Données\\");
}

// Each input goes through both styles, and a delimiter of the other style is an ordinary
// character. "/home/a//" therefore loses both slashes under POSIX and none under Windows, while
// "r:\abc\" is shortened under Windows only.
TEST(PathHelpers, ExcludeTrailingPathDelimiterKeepsRootsWhole) {
  const struct {
    const char* input;
    const char* windows;
    const char* posix;
  } cases[] = {
      {"r:\\abc\\", "r:\\abc", "r:\\abc\\"},
      {"r:\\", "r:\\", "r:\\"},
      {"\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share\\"},
      {"\\\\", "\\\\", "\\\\"},
      {"/home/a//", "/home/a//", "/home/a"},
      {"/", "/", "/"},
      {"name", "name", "name"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(c.input, kWindowsPathStyle), c.windows);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(c.input, kPosixPathStyle), c.posix);
  }
}

TEST(PathHelpers, NativeStyleIsThePlatformsOwn) {
#ifdef _WIN32
  EXPECT_EQ(PathDelim(), '\\');
#else
  EXPECT_EQ(PathDelim(), '/');
#endif
  // Adding and splitting must agree on the default delimiter: "x\y.txt" or "x/y.txt" gives "y.txt"
  // either way.
  EXPECT_EQ(ExtractFileName(IncludeTrailingPathDelimiter("x") + "y.txt"), "y.txt");
}

}  // namespace
}  // namespace oxl::platform
