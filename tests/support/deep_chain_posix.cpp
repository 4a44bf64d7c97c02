#include "support/deep_chain_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace oxl::test {

bool MakeDeepChain(const std::string& root, int depth) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < depth && fd >= 0; ++i) {
    const int child =
        ::mkdirat(fd, "d", 0755) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY) : -1;
    ::close(fd);
    fd = child;
  }
  if (fd < 0)
    return false;
  const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644);
  ::close(file);
  ::close(fd);
  return file >= 0;
}

void RemoveDeepChain(const std::string& root, int depth) {
  std::vector<int> fds{::open(root.c_str(), O_RDONLY | O_DIRECTORY)};
  for (int i = 0; i < depth; ++i)
    fds.push_back(::openat(fds.back(), "d", O_RDONLY | O_DIRECTORY));
  ::unlinkat(fds.back(), "bottom.txt", 0);
  for (int i = depth; i > 0; --i) {
    ::close(fds[i]);
    ::unlinkat(fds[i - 1], "d", AT_REMOVEDIR);
  }
  ::close(fds[0]);
}

}  // namespace oxl::test
