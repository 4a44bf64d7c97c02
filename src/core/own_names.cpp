#include "core/own_names.h"

#include <array>

namespace oxl::core {

namespace {

constexpr std::string_view kPrefix = ".~";
constexpr std::size_t kRunLength = 16;
constexpr std::size_t kNonceLength = 6;
constexpr std::size_t kEarlierTagLength = 12;
constexpr std::size_t kKept = 200;  // with the rest, within the 255 bytes of a name

struct KindName {
  OwnNameKind kind;
  std::string_view suffix;
};
constexpr std::array<KindName, 3> kKinds{{{OwnNameKind::kUnfinished, ".tmp"},
                                          {OwnNameKind::kOldFile, ".old"},
                                          {OwnNameKind::kWholeCopy, ".new"}}};

// Enough of the name to recognise it, cut at a character boundary, so that the program's name
// stays within the length limits of a name.
std::string_view KeptPart(std::string_view name) {
  if (name.size() <= kKept)
    return name;
  std::size_t end = kKept;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
    --end;  // inside a UTF-8 character
  return name.substr(0, end);
}

bool IsHex(std::string_view text, std::size_t length) {
  if (text.size() != length)
    return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

}  // namespace

std::optional<OwnName> ParseOwnName(std::string_view name) {
  if (name.substr(0, kPrefix.size()) != kPrefix)
    return std::nullopt;
  for (const KindName& kind : kKinds) {
    if (name.size() <= kPrefix.size() + kind.suffix.size() ||
        name.substr(name.size() - kind.suffix.size()) != kind.suffix) {
      continue;
    }
    std::string_view rest =
        name.substr(kPrefix.size(), name.size() - kPrefix.size() - kind.suffix.size());
    // <name>.<run>.<nonce>
    const std::size_t tags = 1 + kRunLength + 1 + kNonceLength;
    if (rest.size() > tags && rest[rest.size() - tags] == '.' &&
        rest[rest.size() - kNonceLength - 1] == '.' &&
        IsHex(rest.substr(rest.size() - kNonceLength), kNonceLength) &&
        IsHex(rest.substr(rest.size() - tags + 1, kRunLength), kRunLength)) {
      return OwnName{kind.kind, rest.substr(0, rest.size() - tags),
                     rest.substr(rest.size() - tags + 1, kRunLength),
                     rest.substr(rest.size() - kNonceLength)};
    }
    // The earlier form of an unfinished copy: <name>.<12 digits>
    if (kind.kind == OwnNameKind::kUnfinished && rest.size() > kEarlierTagLength + 1 &&
        rest[rest.size() - kEarlierTagLength - 1] == '.' &&
        IsHex(rest.substr(rest.size() - kEarlierTagLength), kEarlierTagLength)) {
      return OwnName{kind.kind, rest.substr(0, rest.size() - kEarlierTagLength - 1), {}, {}};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool IsOwnNameOf(std::string_view name, std::string_view file_name) {
  const std::optional<OwnName> own = ParseOwnName(name);
  return own && own->of == KeptPart(file_name);
}

std::string OwnNameFor(std::string_view file_name, OwnNameKind kind, std::string_view run,
                       std::string_view nonce) {
  std::string name;
  name.append(kPrefix).append(KeptPart(file_name)).append(".").append(run).append(".");
  name.append(nonce);
  for (const KindName& known : kKinds) {
    if (known.kind == kind)
      name.append(known.suffix);
  }
  return name;
}

}  // namespace oxl::core
