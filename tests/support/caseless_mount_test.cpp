// The case-insensitive mount the tests use in place of a FAT stick or a Windows share: it must
// behave as one does, or the tests run on it would prove nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/caseless_mount.h"

namespace oxl::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

struct stat Stat(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path << ": " << std::strerror(errno);
  return st;
}

bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Two spellings of one name: `stored` is created, `other` must find it.
struct Spellings {
  const char* name;
  const char* stored;
  const char* other;
};

const Spellings kSameName[] = {
    {"Ascii", "consignes.odt", "Consignes.odt"},
    {"AsciiWithASpace", "Rapport Final.TXT", "rapport final.txt"},
    {"Latin1", "été.txt", "ÉTÉ.TXT"},
    {"Latin1Capitals", "Ça-Ñ-Ø-Þ", "ça-ñ-ø-þ"},
    {"LatinExtendedA", "cœur-ÿ", "CŒUR-Ÿ"},  // and ÿ, whose capital lies there
    {"LatinExtendedAOddPairs", "ŁÓDŹ", "łódź"},
};

void PrintTo(const Spellings& s, std::ostream* out) {
  *out << s.stored << " / " << s.other;
}

class CaselessSpelling : public CaselessMountTest,
                         public ::testing::WithParamInterface<Spellings> {};

TEST_P(CaselessSpelling, AnotherSpellingIsTheStoredEntry) {
  const Spellings s = GetParam();
  mount().File(std::string("dossier/") + s.stored, "contenu");
  const std::string other = std::string("DOSSIER/") + s.other;
  EXPECT_EQ(mount().Read(other), "contenu");
  EXPECT_TRUE(SameIdentity(Stat(mount().Path(other)),
                           Stat(mount().Path(std::string("dossier/") + s.stored))));
  // Writing through the other spelling rewrites that file and makes no second name.
  mount().File(other, "changé");
  EXPECT_EQ(mount().Read(std::string("dossier/") + s.stored), "changé");
  EXPECT_EQ(mount().Names("dossier"), Names{s.stored});
  EXPECT_EQ(mount().StoredNames("dossier"), Names{s.stored});
  // Creating it anew under the other spelling meets the existing entry.
  errno = 0;
  EXPECT_EQ(::open(mount().Path(other).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(::mkdir(mount().Path("Dossier").c_str(), 0755), -1);
  EXPECT_EQ(errno, EEXIST);
  ASSERT_EQ(::unlink(mount().Path(other).c_str()), 0);
  EXPECT_TRUE(mount().StoredNames("dossier").empty());
}

INSTANTIATE_TEST_SUITE_P(Names, CaselessSpelling, ::testing::ValuesIn(kSameName),
                         [](const ::testing::TestParamInfo<Spellings>& param) {
                           return std::string(param.param.name);
                         });

using CaselessMountBehaviour = CaselessMountTest;

TEST_F(CaselessMountBehaviour, NamesThatDifferInMoreThanCaseStayApart) {
  // An accent is not a case, and ß is not ss.
  const Names names = {"a.txt", "e", "ss", "ß", "à.txt", "é"};  // in the order of their bytes
  for (const std::string& name : names)
    mount().File(name, name);
  EXPECT_EQ(mount().Names(""), names);
  for (const std::string& name : names)
    EXPECT_EQ(mount().Read(name), name);
}

TEST_F(CaselessMountBehaviour, RenameOntoAnotherSpellingOfItselfChangesTheSpellingInPlace) {
  mount().File("a/consignes.odt", "contenu");
  const struct stat before = Stat(mount().Path("a/consignes.odt"));
  ASSERT_EQ(
      ::rename(mount().Path("a/consignes.odt").c_str(), mount().Path("A/Consignes.odt").c_str()),
      0);
  EXPECT_EQ(mount().Names("a"), Names{"Consignes.odt"});
  EXPECT_EQ(mount().StoredNames("a"), Names{"Consignes.odt"});
  EXPECT_EQ(mount().Read("a/consignes.odt"), "contenu");
  EXPECT_TRUE(SameIdentity(Stat(mount().Path("a/Consignes.odt")), before));
}

TEST_F(CaselessMountBehaviour, RenameOfAnotherFileOntoAnotherSpellingReplacesTheStoredEntry) {
  mount().File("a/consignes.odt", "ancien");
  mount().File("a/copie", "nouveau");
  // Without replacing, the existing entry stands in the way, as any existing name does.
  errno = 0;
  EXPECT_EQ(::renameat2(AT_FDCWD, mount().Path("a/copie").c_str(), AT_FDCWD,
                        mount().Path("a/Consignes.odt").c_str(), RENAME_NOREPLACE),
            -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(mount().Read("a/consignes.odt"), "ancien");
  // Replacing: one entry is left, the moved file under the spelling given.
  ASSERT_EQ(::rename(mount().Path("a/copie").c_str(), mount().Path("a/Consignes.odt").c_str()), 0);
  EXPECT_EQ(mount().StoredNames("a"), Names{"Consignes.odt"});
  EXPECT_EQ(mount().Read("a/consignes.odt"), "nouveau");
}

TEST_F(CaselessMountBehaviour, RenameWithoutReplacingOntoAFreeNameWorks) {
  mount().File("a/copie", "nouveau");
  ASSERT_EQ(::renameat2(AT_FDCWD, mount().Path("a/copie").c_str(), AT_FDCWD,
                        mount().Path("A/Nouveau.txt").c_str(), RENAME_NOREPLACE),
            0);
  EXPECT_EQ(mount().StoredNames("a"), Names{"Nouveau.txt"});
}

TEST_F(CaselessMountBehaviour, LinksAsOnAStick) {
  mount().File("a/cible.txt", "contenu");
  // No hard links, as on FAT; symbolic links are kept, their text as written.
  errno = 0;
  EXPECT_EQ(::link(mount().Path("a/cible.txt").c_str(), mount().Path("a/lien").c_str()), -1);
  EXPECT_EQ(errno, EPERM);
  fs::create_symlink("CIBLE.TXT", mount().FsPath("a/Raccourci"));
  EXPECT_EQ(fs::read_symlink(mount().FsPath("A/raccourci")), fs::path("CIBLE.TXT"));
  EXPECT_EQ(mount().Read("a/raccourci"), "contenu");
  EXPECT_EQ(mount().StoredNames("a"), (Names{"Raccourci", "cible.txt"}));
}

TEST_F(CaselessMountBehaviour, AFileRemovedWhileOpenLeavesNoHiddenName) {
  mount().File("a/ouvert.txt", "contenu");
  std::ifstream open_file(mount().FsPath("a/ouvert.txt"));
  ASSERT_TRUE(open_file.is_open());
  ASSERT_EQ(::unlink(mount().Path("a/ouvert.txt").c_str()), 0);
  EXPECT_TRUE(mount().Names("a").empty());
  EXPECT_TRUE(mount().StoredNames("a").empty());
}

TEST(CaselessMountLifetime, AtTheEndTheMountAndItsFoldersAreGoneEvenWithAFileLeftOpen) {
  std::string why_not;
  std::unique_ptr<CaselessMount> mount = CaselessMount::Start(why_not);
  if (!mount)
    GTEST_SKIP() << "no case-insensitive mount on this machine: " << why_not;
  mount->File("a/ouvert.txt");
  const fs::path point = mount->FsPath("a").parent_path();
  const fs::path stored = mount->StoredPath("a").parent_path();
  const int left_open = ::open(mount->Path("a/ouvert.txt").c_str(), O_RDONLY);
  ASSERT_GE(left_open, 0);
  mount.reset();
  ::close(left_open);
  std::ifstream mounts("/proc/self/mounts");
  const std::string table((std::istreambuf_iterator<char>(mounts)),
                          std::istreambuf_iterator<char>());
  EXPECT_EQ(table.find(point.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(point));
  EXPECT_FALSE(fs::exists(stored));
}

}  // namespace
}  // namespace oxl::test
