#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fileops/run_identity_parts.h"

namespace oxl::platform {

std::string MachineName() {
  // The machine's identity where systemd keeps one, its host name otherwise.
  std::string id;
  std::ifstream machine_id("/etc/machine-id");
  if (!(machine_id >> id) || id.empty()) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    id = host;
  }
  return "linux:" + id;
}

std::uint32_t CurrentProcess() {
  return static_cast<std::uint32_t>(::getpid());
}

std::optional<std::uint64_t> ProcessStart(std::uint32_t process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(stat, line))
    return std::nullopt;
  // The command's name, in parentheses, may hold spaces: the fields count from its end.
  const std::size_t end = line.rfind(')');
  if (end == std::string::npos)
    return std::nullopt;
  std::istringstream fields(line.substr(end + 1));
  std::string field;
  // After the name: state (3rd field) ... starttime (22nd field).
  for (int index = 3; index <= 22; ++index) {
    if (!(fields >> field))
      return std::nullopt;
  }
  return std::stoull(field);
}

}  // namespace oxl::platform
