#include "core/own_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace oxl::core {
namespace {

struct Case {
  const char* name;
  bool own;
  OwnNameKind kind;
  const char* of;
  const char* run;
};

// What a name says of itself: the three kinds, the earlier form, and names that only look alike.
TEST(OwnNames, ANameSaysWhatItHoldsAndWhichRunMadeIt) {
  const Case cases[] = {
      {".~A.txt.0123456789abcdef.c0ffee.tmp", true, OwnNameKind::kUnfinished, "A.txt",
       "0123456789abcdef"},
      {".~A.txt.0123456789abcdef.c0ffee.old", true, OwnNameKind::kOldFile, "A.txt",
       "0123456789abcdef"},
      {".~a.b.c.0123456789abcdef.c0ffee.new", true, OwnNameKind::kWholeCopy, "a.b.c",
       "0123456789abcdef"},
      {".~consignes.odt.00c0ffee0123.tmp", true, OwnNameKind::kUnfinished, "consignes.odt", ""},
      {".~A.txt.0123456789ABCDEF.c0ffee.tmp", false, {}, "", ""},  // digits in upper case
      {".~A.txt.0123456789abcdef.c0ffee.bak", false, {}, "", ""},
      {".~A.txt.0123456789abcde.c0ffee.old", false, {}, "", ""},  // a digit short
      {".~A.txt.00c0ffee0123.old", false, {}, "", ""},  // the earlier form was a copy only
      {".~consignes.odt.tmp", false, {}, "", ""},
      {"~A.txt.0123456789abcdef.c0ffee.tmp", false, {}, "", ""},
      {"A.txt", false, {}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<OwnName> parsed = ParseOwnName(c.name);
    EXPECT_EQ(IsOwnName(c.name), c.own);
    ASSERT_EQ(parsed.has_value(), c.own);
    if (!c.own)
      continue;
    EXPECT_EQ(parsed->kind, c.kind);
    EXPECT_EQ(parsed->of, c.of);
    EXPECT_EQ(parsed->run, c.run);
  }
}

TEST(OwnNames, ANameMadeForAFileIsRecognisedForItAloneWithinTheLengthOfAName) {
  const std::string made =
      OwnNameFor("notes.txt", OwnNameKind::kOldFile, "0123456789abcdef", "abc123");
  EXPECT_EQ(made, ".~notes.txt.0123456789abcdef.abc123.old");
  EXPECT_TRUE(IsOwnNameOf(made, "notes.txt"));
  EXPECT_FALSE(IsOwnNameOf(made, "Notes.txt"));
  EXPECT_FALSE(IsOwnNameOf(made, "notes"));
  // A name of 250 bytes of two-byte characters: the part kept ends on a character boundary and
  // the whole stays within 255 bytes.
  std::string long_name;
  for (int i = 0; i < 125; ++i)
    long_name += "é";
  const std::string long_made =
      OwnNameFor(long_name, OwnNameKind::kUnfinished, "0123456789abcdef", "abc123");
  EXPECT_LE(long_made.size(), 255u);
  EXPECT_TRUE(IsOwnNameOf(long_made, long_name));
  EXPECT_EQ(ParseOwnName(long_made)->of.size() % 2, 0u);
}

}  // namespace
}  // namespace oxl::core
