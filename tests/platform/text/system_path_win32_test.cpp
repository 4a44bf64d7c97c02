// The extended-length form every path takes on its way to the file API.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/text/system_path_win32.h"
#include "support/temp_tree.h"

namespace oxl::platform {
namespace {

struct SpellingCase {
  const wchar_t* given;
  const wchar_t* handed;
};

// Windows does not normalise a path that starts with "\\?\", so slashes, dots and doubled
// delimiters have to be resolved before the prefix is added. "r:\docs\old\..\public\" drops "old"
// and keeps its final delimiter. A ".." never climbs above the drive or the share:
// "\\serveur\partage\..\autre" stays within "partage".
TEST(SystemPath, FullPathsTakeTheExtendedFormSpeltAsTheSystemReadsThem) {
  const SpellingCase cases[] = {
      {L"r:\\", L"\\\\?\\r:\\"},
      {L"r:\\docs", L"\\\\?\\r:\\docs"},
      {L"r:\\docs\\", L"\\\\?\\r:\\docs\\"},
      {L"R:/docs/public/", L"\\\\?\\R:\\docs\\public\\"},
      {L"r:\\docs\\.\\public", L"\\\\?\\r:\\docs\\public"},
      {L"r:\\docs\\old\\..\\public\\", L"\\\\?\\r:\\docs\\public\\"},
      {L"r:\\..\\docs", L"\\\\?\\r:\\docs"},
      {L"r:\\docs\\\\public", L"\\\\?\\r:\\docs\\public"},
      {L"\\\\serveur\\partage", L"\\\\?\\UNC\\serveur\\partage\\"},
      {L"\\\\serveur\\partage\\", L"\\\\?\\UNC\\serveur\\partage\\"},
      {L"\\\\serveur\\partage\\cours\\", L"\\\\?\\UNC\\serveur\\partage\\cours\\"},
      {L"//serveur/partage/cours/../tp", L"\\\\?\\UNC\\serveur\\partage\\tp"},
      {L"\\\\serveur\\partage\\..\\autre", L"\\\\?\\UNC\\serveur\\partage\\autre"},
  };
  for (const SpellingCase& c : cases)
    EXPECT_EQ(SystemPath(std::wstring_view(c.given)), c.handed) << std::wstring(c.given).size();
}

// Relative forms such as "r:docs" and "\docs" depend on the current folder or drive, and a server
// without a share is no full path. Those already starting with "\\?\" or "\\.\" pass through
// untouched, even with ".." inside.
TEST(SystemPath, OtherPathsAreHandedAsTheyAre) {
  const wchar_t* unchanged[] = {
      L"",
      L"docs\\public",
      L"r:",
      L"r:docs",
      L"\\docs",
      L"\\\\",
      L"\\\\serveur",
      L"\\\\serveur\\",
      L"\\\\?\\r:\\x\\..\\y",
      L"\\\\.\\pipe\\x",
  };
  for (const wchar_t* path : unchanged)
    EXPECT_EQ(SystemPath(std::wstring_view(path)), path);
}

TEST(SystemPath, ConvertsUtf8First) {
  EXPECT_EQ(SystemPath(std::string_view("r:\\Élèves\\ĳ\\")),
            L"\\\\?\\r:\\\u00c9l\u00e8ves\\\u0133\\");
}

// The reason for the form: a folder 600 characters deep is created, found and removed.
TEST(SystemPath, ReachesPathsFarBeyondTheOldLimit) {
  test::TempTree tree;
  std::string path = tree.Root();
  std::vector<std::wstring> made;
  // Each pass adds 41 characters and creates one level, since CreateDirectoryW does not make
  // missing parents. Single names stay short, so only the total length passes the classic limit of
  // 260.
  while (path.size() < 600) {
    path += std::string(40, 'd') + "\\";
    made.push_back(SystemPath(path));
    ASSERT_TRUE(::CreateDirectoryW(made.back().c_str(), nullptr)) << ::GetLastError();
  }
  const std::wstring file = SystemPath(path + "f.txt");
  const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE) << ::GetLastError();
  ::CloseHandle(handle);
  EXPECT_NE(::GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
  // The handle was opened with no sharing, so it has to be closed before this can succeed.
  EXPECT_TRUE(::DeleteFileW(file.c_str()));
  // Innermost first, because RemoveDirectoryW takes only empty folders.
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
    EXPECT_TRUE(::RemoveDirectoryW(folder->c_str())) << ::GetLastError();
}

}  // namespace
}  // namespace oxl::platform
