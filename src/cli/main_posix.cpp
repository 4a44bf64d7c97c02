// oxl for Linux: the arguments are already UTF-8.
#include <string>
#include <vector>

#include "cli/run.h"

int main(int argc, char* argv[]) {
  return oxl::cli::Run(std::vector<std::string>(argv + 1, argv + argc));
}
