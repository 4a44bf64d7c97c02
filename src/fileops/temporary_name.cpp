#include "fileops/temporary_name.h"

#include <algorithm>
#include <optional>

#include "fileops/folder_at_hand.h"
#include "platform/fileops/run_identity.h"
#include "platform/text/path.h"

namespace oxl::fileops {

std::string OwnNameFor(const std::string& name, core::OwnNameKind kind,
                       const std::vector<std::string>& taken) {
  for (;;) {
    std::string candidate =
        core::OwnNameFor(name, kind, platform::ThisRunTag(), platform::FreshNonce());
    if (std::find(taken.begin(), taken.end(), candidate) == taken.end())
      return candidate;
  }
}

Settlement SettlementOf(std::string_view own, bool name_held) {
  const std::optional<core::OwnName> parsed = core::ParseOwnName(own);
  if (!parsed)
    return Settlement::kLeave;
  if (parsed->run.empty()) {
    // An earlier version's unfinished copy: it may hold the only data of a name that is gone,
    // so it goes only where the name still holds a file.
    return name_held ? Settlement::kRemove : Settlement::kLeave;
  }
  if (platform::RunMayBeLive(parsed->run))
    return Settlement::kLeave;
  switch (parsed->kind) {
    case core::OwnNameKind::kUnfinished:
      return Settlement::kRemove;
    case core::OwnNameKind::kOldFile:
    case core::OwnNameKind::kWholeCopy:
      break;
  }
  // The name holds a file again: the run had put its copy in place, or the old file back.
  return name_held ? Settlement::kRemove : Settlement::kRestore;
}

void RemoveLeftoversOf(const std::string& dest, const platform::TreeScope& scope) {
  FolderAtHand(scope, dest).SettleLeftoversOf(platform::ExtractFileName(dest));
}

}  // namespace oxl::fileops
