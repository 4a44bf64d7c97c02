#include "platform/text/path.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace oxl::platform {
namespace {

struct PathCase {
  const char* input;
  const char* file_path;
  const char* file_name;
  const char* file_dir;
};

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
      {"\\\\server\\share\\x", "\\\\server\\share\\", "x", "\\\\server\\share\\"},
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
  EXPECT_EQ(IncludeTrailingPathDelimiter("", kWindowsPathStyle), "\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/", kPosixPathStyle), "/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/tmp/é", kPosixPathStyle), "/tmp/é/");
  // A folder name ending in a multibyte character keeps that character whole.
  EXPECT_EQ(IncludeTrailingPathDelimiter("r:\\Données", kWindowsPathStyle), "r:\\Données\\");
}

TEST(PathHelpers, ExcludeTrailingPathDelimiterKeepsRootsWhole) {
  const struct {
    const char* input;
    const char* windows;
    const char* posix;
  } cases[] = {
      {"r:\\abc\\", "r:\\abc", "r:\\abc\\"},
      {"r:\\", "r:\\", "r:\\"},
      {"\\\\server\\share\\", "\\\\server\\share\\", "\\\\server\\share\\"},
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

// A share is a root as a drive is: the helpers never cut into "\\serveur\partage\", in any
// of the spellings the system and the folder picker give.
TEST(PathHelpers, NetworkRootsStayWholeAsDriveRootsDo) {
  const struct {
    const char* input;
    const char* root;  // the network root it starts with
    const char* file_dir;
    const char* without_delimiter;
  } cases[] = {
      {"\\\\serveur\\partage\\x", "\\\\serveur\\partage\\", "\\\\serveur\\partage\\",
       "\\\\serveur\\partage\\x"},
      {"\\\\serveur\\partage\\x\\", "\\\\serveur\\partage\\", "\\\\serveur\\partage\\x",
       "\\\\serveur\\partage\\x"},
      {"\\\\serveur\\partage\\a\\b.txt", "\\\\serveur\\partage\\", "\\\\serveur\\partage\\a",
       "\\\\serveur\\partage\\a\\b.txt"},
      // The share's root itself, with or without its delimiter, is its own folder.
      {"\\\\serveur\\partage\\", "\\\\serveur\\partage\\", "\\\\serveur\\partage\\",
       "\\\\serveur\\partage\\"},
      {"\\\\serveur\\partage", "\\\\serveur\\partage", "\\\\serveur\\partage",
       "\\\\serveur\\partage"},
      {"\\\\serveur\\partage\\\\", "\\\\serveur\\partage\\", "\\\\serveur\\partage\\\\",
       "\\\\serveur\\partage\\"},
      // Nothing above the share is a folder: a server alone is not cut either.
      {"\\\\serveur\\", "\\\\serveur\\", "\\\\serveur\\", "\\\\serveur\\"},
      {"\\\\serveur", "\\\\serveur", "\\\\serveur", "\\\\serveur"},
      {"\\\\", "\\\\", "\\\\", "\\\\"},
      {"\\\\Serveur-é\\Données partagées\\Clients", "\\\\Serveur-é\\Données partagées\\",
       "\\\\Serveur-é\\Données partagées\\", "\\\\Serveur-é\\Données partagées\\Clients"},
      // The extended forms, of a share and of a drive.
      {"\\\\?\\UNC\\serveur\\partage\\x", "\\\\?\\UNC\\serveur\\partage\\",
       "\\\\?\\UNC\\serveur\\partage\\", "\\\\?\\UNC\\serveur\\partage\\x"},
      {"\\\\?\\unc\\serveur\\partage\\", "\\\\?\\unc\\serveur\\partage\\",
       "\\\\?\\unc\\serveur\\partage\\", "\\\\?\\unc\\serveur\\partage\\"},
      {"\\\\?\\UNC\\serveur", "\\\\?\\UNC\\serveur", "\\\\?\\UNC\\serveur", "\\\\?\\UNC\\serveur"},
      {"\\\\?\\r:\\x\\", "\\\\?\\r:\\", "\\\\?\\r:\\x", "\\\\?\\r:\\x"},
      {"\\\\?\\r:\\", "\\\\?\\r:\\", "\\\\?\\r:\\", "\\\\?\\r:\\"},
      {"\\\\?\\UNCLE\\x", "\\\\?\\UNCLE\\", "\\\\?\\UNCLE\\", "\\\\?\\UNCLE\\x"},
      // One delimiter is the root of the current drive, not a network name.
      {"\\partage\\x", "", "\\partage", "\\partage\\x"},
      {"r:\\serveur\\partage", "", "r:\\serveur", "r:\\serveur\\partage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string_view input = c.input;
    EXPECT_EQ(input.substr(0, NetworkRootLength(input, kWindowsPathStyle)), c.root);
    EXPECT_EQ(ExtractFileDir(input, kWindowsPathStyle), c.file_dir);
    EXPECT_EQ(ExcludeTrailingPathDelimiter(input, kWindowsPathStyle), c.without_delimiter);
  }
}

TEST(PathHelpers, LinuxHasNoNetworkRoots) {
  EXPECT_EQ(NetworkRootLength("//serveur/partage/x", kPosixPathStyle), 0u);
  EXPECT_EQ(ExtractFileDir("//serveur/partage/x", kPosixPathStyle), "//serveur/partage");
  EXPECT_EQ(ExtractFileDir("//serveur/partage/", kPosixPathStyle), "//serveur/partage");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("//serveur/partage/", kPosixPathStyle),
            "//serveur/partage");
  EXPECT_EQ(NetworkRootLength("\\\\serveur\\partage\\", kPosixPathStyle), 0u);
}

// The climb that creating a folder chain makes, from the innermost folder outwards: it ends at
// the root, which is its own parent, and never reaches the server alone or the empty text.
std::vector<std::string> Climb(std::string path, const PathStyle& style) {
  std::vector<std::string> chain;
  for (;;) {
    const std::string folder = ExcludeTrailingPathDelimiter(path, style);
    chain.push_back(folder);
    const std::string parent = ExtractFileDir(folder, style);
    if (parent.empty() || parent == folder || chain.size() > 16)
      return chain;
    path = parent;
  }
}

TEST(PathHelpers, AFolderChainClimbsToItsRootAndNoFurther) {
  using Chain = std::vector<std::string>;
  EXPECT_EQ(Climb("r:\\a\\b\\", kWindowsPathStyle), (Chain{"r:\\a\\b", "r:\\a", "r:\\"}));
  EXPECT_EQ(
      Climb("\\\\serveur\\partage\\a\\b\\", kWindowsPathStyle),
      (Chain{"\\\\serveur\\partage\\a\\b", "\\\\serveur\\partage\\a", "\\\\serveur\\partage\\"}));
  EXPECT_EQ(Climb("\\\\serveur\\partage", kWindowsPathStyle), (Chain{"\\\\serveur\\partage"}));
  EXPECT_EQ(Climb("\\\\?\\UNC\\serveur\\partage\\a", kWindowsPathStyle),
            (Chain{"\\\\?\\UNC\\serveur\\partage\\a", "\\\\?\\UNC\\serveur\\partage\\"}));
  EXPECT_EQ(Climb("/home/a/", kPosixPathStyle), (Chain{"/home/a", "/home", "/"}));
}

TEST(PathHelpers, NativeStyleIsThePlatformsOwn) {
#ifdef _WIN32
  EXPECT_EQ(PathDelim(), '\\');
#else
  EXPECT_EQ(PathDelim(), '/');
#endif
  EXPECT_EQ(ExtractFileName(IncludeTrailingPathDelimiter("x") + "y.txt"), "y.txt");
}

}  // namespace
}  // namespace oxl::platform
