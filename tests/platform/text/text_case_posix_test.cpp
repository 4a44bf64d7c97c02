// Linux upper-cases with ICU's full case mapping, where one letter may become several; Windows
// maps letter for letter, so this holds on Linux only.
#include <gtest/gtest.h>

#include "platform/text/text_case.h"

namespace oxl::platform {
namespace {

TEST(AnsiContainsTextPosix, FullCaseMappingTurnsSharpSIntoSS) {
  EXPECT_EQ(AnsiUpperCase("straße"), "STRASSE");
  EXPECT_TRUE(AnsiContainsText("/srv/straße/x", "STRASSE"));
}

}  // namespace
}  // namespace oxl::platform
