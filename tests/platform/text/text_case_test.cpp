#include "platform/text/text_case.h"

#include <gtest/gtest.h>

namespace oxl::platform {
namespace {

struct MatchCase {
  const char* text;
  const char* filter;
  bool expected;
};

TEST(AnsiContainsText, IgnoresCaseOfAsciiAndAccentedLetters) {
  const MatchCase cases[] = {
      {"r:\\Liens\\raccourci.LNK", "lnk", true},
      {"r:\\liens\\raccourci.lnk", "LNK", true},
      {"/srv/Élèves/notes.txt", "élèves", true},
      {"/srv/élèves/notes.txt", "ÉLÈVES", true},
      {"/srv/ÇA/x", "ça", true},
      {"/srv/straße/x", "STRAßE", true},
      {"/srv/eleves/x", "élèves", false},  // an accent is not ignored, only case is
      {"/srv/abc", "abcd", false},
      {"/srv/a b", " ", true},
      {"/srv/ab", " ", false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.filter);
    EXPECT_EQ(AnsiContainsText(c.text, c.filter), c.expected);
  }
}

TEST(AnsiContainsText, BytesThatAreNotUtf8CompareAsTheyAre) {
  const std::string latin1_name = "/srv/caf\xe9/menu.txt";  // "café" in Latin-1
  EXPECT_TRUE(AnsiContainsText(latin1_name, "CAF\xe9"));
  EXPECT_TRUE(AnsiContainsText(latin1_name, "MENU"));
  EXPECT_FALSE(AnsiContainsText(latin1_name, "café"));  // UTF-8 é is other bytes
  EXPECT_FALSE(AnsiContainsText(latin1_name, "CAF\xc9"));
  const std::string broken = "\xff\xfe\x80 tail";
  EXPECT_EQ(AnsiUpperCase(broken), "\xff\xfe\x80 TAIL");
}

TEST(AnsiUpperCase, UpperCasesTheUtf8AroundBytesThatAreNot) {
  struct Case {
    const char* text;
    const char* upper;
  };
  const Case cases[] = {
      {"é\xffà", "É\xffÀ"},                        // a stray byte between letters
      {"été\xc3", "ÉTÉ\xc3"},                      // a sequence cut short at the end
      {"\xc0\xafé", "\xc0\xafÉ"},                  // an overlong "/" is not a separator in disguise
      {"\xed\xa0\x80ç", "\xed\xa0\x80Ç"},          // an encoded surrogate
      {"\xf4\x90\x80\x80ü", "\xf4\x90\x80\x80Ü"},  // beyond U+10FFFF
      {"😀é-ñ", "😀É-Ñ"},                            // four-byte characters are UTF-8 as well
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upper);
    EXPECT_EQ(AnsiUpperCase(c.text), c.upper);
  }
}

TEST(AnsiUpperCase, KeepsTextOtherwiseUnchanged) {
  EXPECT_EQ(AnsiUpperCase("r:\\dossier\\fichier 1.txt"), "R:\\DOSSIER\\FICHIER 1.TXT");
  EXPECT_EQ(AnsiUpperCase("/données/été"), "/DONNÉES/ÉTÉ");
  EXPECT_EQ(AnsiUpperCase(""), "");
}

}  // namespace
}  // namespace oxl::platform
