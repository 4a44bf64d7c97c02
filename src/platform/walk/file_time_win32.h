// Windows file times as the stamps of folders keep them.
#pragma once

#include <windows.h>

#include <cstdint>

namespace oxl::platform {

// A file time (100 ns since 1601) in ns since 1970.
inline std::int64_t NsSince1970(const FILETIME& time) {
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - 116444736000000000LL) * 100;
}

}  // namespace oxl::platform
