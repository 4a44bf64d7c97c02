// The progress and report texts read as French writes numbers and agrees words.
#include "core/texts.h"

#include <gtest/gtest.h>

namespace oxl::core::texts {
namespace {

constexpr const char* kSpace = "\u00a0";  // no-break space between groups of digits

TEST(Texts, NumbersAreGroupedByThousands) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(4567), std::string("4") + kSpace + "567");
  EXPECT_EQ(GroupedNumber(1234567), std::string("1") + kSpace + "234" + kSpace + "567");
  EXPECT_EQ(CommandProgress(123, 4567), std::string("123 / 4") + kSpace + "567");
}

TEST(Texts, TheFailureSummaryAgreesWithItsNumber) {
  EXPECT_EQ(FailureSummary(3, 120), "3 opérations sur 120 n'ont pas abouti");
  EXPECT_EQ(FailureSummary(1, 120), "1 opération sur 120 n'a pas abouti");
}

}  // namespace
}  // namespace oxl::core::texts
