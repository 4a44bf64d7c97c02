// The names the program gives files of its own while it puts a copy in place, and how it tells
// them from the user's. Each says what it holds and which run made it:
//   .~<name>.<run>.<nonce>.tmp   a copy being written: unfinished until it takes its name
//   .~<name>.<run>.<nonce>.old   the file that stood under <name>, set aside while the copy
//                                takes the name
//   .~<name>.<run>.<nonce>.new   a whole copy waiting to take <name>
// <name> is the name the file belongs to (its first 200 bytes), <run> the 16 hexadecimal digits
// of the run that made it (platform/fileops/run_identity.h), <nonce> 6 more of its own. Earlier
// versions named an unfinished copy .~<name>.<12 hexadecimal digits>.tmp, without the run: such a
// name is still the program's, of a run nothing is known of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace oxl::core {

enum class OwnNameKind { kUnfinished, kOldFile, kWholeCopy };

struct OwnName {
  OwnNameKind kind = OwnNameKind::kUnfinished;
  std::string_view of;     // the kept part of the name the file belongs to
  std::string_view run;    // empty for the earlier form
  std::string_view nonce;  // the same for the files of one step of a run
};

// What `name` says of itself, when it is one of the program's own names.
std::optional<OwnName> ParseOwnName(std::string_view name);

inline bool IsOwnName(std::string_view name) {
  return name.size() > 2 && name[0] == '.' && name[1] == '~' && ParseOwnName(name).has_value();
}

// True when `name` is one of the program's own names for a file of the name `file_name`.
bool IsOwnNameOf(std::string_view name, std::string_view file_name);

// A name of the kind `kind` for a file of the name `file_name`, made by the run `run`; `nonce`
// (6 hexadecimal digits) tells apart the names one run makes for one name.
std::string OwnNameFor(std::string_view file_name, OwnNameKind kind, std::string_view run,
                       std::string_view nonce);

}  // namespace oxl::core
