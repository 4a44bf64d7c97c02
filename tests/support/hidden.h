// Marks an entry hidden the platform's way. On Linux the name itself does it (it starts with
// "."), so there is nothing to do; on Windows the hidden attribute is set.
#pragma once

#include <string>

namespace oxl::test {

void MakeHidden(const std::string& path);
void MakeSystem(const std::string& path);

}  // namespace oxl::test
