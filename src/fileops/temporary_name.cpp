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

StepNames StepNamesFor(const std::string& name, const std::vector<std::string>& taken) {
  for (;;) {
    const std::string nonce = platform::FreshNonce();
    StepNames step{
        core::OwnNameFor(name, core::OwnNameKind::kUnfinished, platform::ThisRunTag(), nonce),
        core::OwnNameFor(name, core::OwnNameKind::kOldFile, platform::ThisRunTag(), nonce)};
    if (std::find(taken.begin(), taken.end(), step.copy) == taken.end() &&
        std::find(taken.begin(), taken.end(), step.old_file) == taken.end()) {
      return step;
    }
  }
}

std::string OldFileOfStep(std::string_view copy) {
  constexpr std::string_view kCopySuffix = ".tmp";
  std::string old_file(copy.substr(0, copy.size() - kCopySuffix.size()));
  return old_file + ".old";
}

Settlement SettlementOf(std::string_view own, bool name_held, bool old_beside) {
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
      return old_beside ? Settlement::kTakesName : Settlement::kRemove;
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
