// Each system's part of run_identity.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace oxl::platform {

// The machine's name and the system the program runs on, the same for every run on it.
std::string MachineName();
std::uint32_t CurrentProcess();
// When the process `process` started, in the system's own units; nothing when there is no such
// process now, kStartUnknown for one that exists but may not be asked.
constexpr std::uint64_t kStartUnknown = ~std::uint64_t{0};
std::optional<std::uint64_t> ProcessStart(std::uint32_t process);

}  // namespace oxl::platform
