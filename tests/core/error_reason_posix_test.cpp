// Reasons that only Linux's error numbers carry.
#include <gtest/gtest.h>

#include <cerrno>

#include "core/error_reason.h"
#include "platform/fileops/file_error.h"

namespace oxl::core {
namespace {

TEST(FileErrorReasonPosix, AQuotaReachedReadsInFrench) {
  EXPECT_EQ(FileErrorReason(platform::ErrnoError(EDQUOT)), "quota d'espace disque dépassé");
}

}  // namespace
}  // namespace oxl::core
