#include "support/hidden.h"

namespace oxl::test {

void MakeHidden(const std::string&) {}
void MakeSystem(const std::string&) {}

}  // namespace oxl::test
