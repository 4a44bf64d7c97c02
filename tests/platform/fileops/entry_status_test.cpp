// The status vocabulary where no real tree shows it on every platform: identities the system
// would not tell (Windows: a file that cannot be opened) and links that lead nowhere.
#include "platform/fileops/entry_status.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace oxl::platform {
namespace {

EntryIdentity Id(std::uint64_t index) {
  return {true, 7, index};
}

EntryStatus Status(EntryKind kind, EntryIdentity self, EntryIdentity end) {
  EntryStatus status;
  status.kind = kind;
  status.self = self;
  status.end = end;
  return status;
}

struct SameCase {
  const char* what;
  EntryStatus a;
  EntryStatus b;
  bool same_entry;
  bool same_file;
};

TEST(EntryStatus, SameEntryAndSameFileClaimOnlyWhatTheIdentitiesTell) {
  const EntryStatus file = Status(EntryKind::kFile, Id(1), Id(1));
  const EntryStatus link = Status(EntryKind::kLinkToFile, Id(2), Id(1));
  const EntryStatus unknown_file = Status(EntryKind::kFile, {}, {});
  const SameCase cases[] = {
      {"the file under another name (a hard link)", file, file, true, true},
      {"a link and the file it leads to", link, file, false, true},
      {"two links to one file", link, Status(EntryKind::kLinkToFile, Id(3), Id(1)), false, true},
      {"two other files", file, Status(EntryKind::kFile, Id(4), Id(4)), false, false},
      // Nothing is known of either: never taken for one another, or a copy onto one would be
      // skipped and a Replace would leave it.
      {"two files the system would not identify", unknown_file, unknown_file, false, false},
      {"a link whose end the system would not tell and its file",
       Status(EntryKind::kLinkToFile, Id(5), {}), file, false, false},
      {"two missing names", EntryStatus(), EntryStatus(), false, false},
      // Whatever a platform leaves as the end of a link that leads nowhere, it leads to no file.
      {"a link that leads nowhere and the file its end names",
       Status(EntryKind::kDanglingLink, Id(6), Id(1)), file, false, false},
  };
  for (const SameCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SameEntry(c.a, c.b), c.same_entry);
    EXPECT_EQ(SameEntry(c.b, c.a), c.same_entry);
    EXPECT_EQ(SameFile(c.a, c.b), c.same_file);
    EXPECT_EQ(SameFile(c.b, c.a), c.same_file);
  }
}

}  // namespace
}  // namespace oxl::platform
