// What both systems share of the naming of runs; the machine, the process and its start are
// each system's own (run_identity_<platform>.cpp).
#include "platform/fileops/run_identity.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/fileops/run_identity_parts.h"

namespace oxl::platform {

namespace {

std::uint32_t Fnv1a(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string TagOf(std::string_view machine, std::uint32_t process, std::uint64_t start) {
  char tag[24];
  std::snprintf(tag, sizeof tag, "%06x%08x%02x", static_cast<unsigned>(Fnv1a(machine) & 0xffffff),
                static_cast<unsigned>(process), static_cast<unsigned>(start & 0xff));
  return tag;
}

}  // namespace

const std::string& ThisRunTag() {
  static const std::string tag =
      TagOf(MachineName(), CurrentProcess(), ProcessStart(CurrentProcess()).value_or(0));
  return tag;
}

bool RunMayBeLive(std::string_view tag) {
  if (tag.size() != 16)
    return true;
  if (tag == ThisRunTag())
    return true;
  const std::string machine = TagOf(MachineName(), 0, 0).substr(0, 6);
  if (tag.substr(0, 6) != machine)
    return true;  // another machine's run: its end cannot be seen from here
  std::uint32_t process = 0;
  if (std::sscanf(std::string(tag.substr(6, 8)).c_str(), "%8x", &process) != 1)
    return true;
  const std::optional<std::uint64_t> start = ProcessStart(process);
  if (!start)
    return false;  // no such process: the run has ended
  if (*start == kStartUnknown)
    return true;
  return TagOf(MachineName(), process, *start) == tag;
}

std::string FreshNonce() {
  thread_local std::mt19937 random{std::random_device{}()};
  char nonce[12];
  std::snprintf(nonce, sizeof nonce, "%06x", static_cast<unsigned>(random() & 0xffffff));
  return nonce;
}

}  // namespace oxl::platform
