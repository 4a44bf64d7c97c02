// Builds the benchmark tree: FOLDERS×SUBFOLDERS×LEAVES folders three levels deep with FILES
// files in each leaf, names mixing cases and extensions as real trees do.
//
//   make_tree ROOT [FOLDERS SUBFOLDERS LEAVES FILES]     (default 20 20 10 50: 204,420 entries)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* const kExtensions[] = {".txt", ".doc", ".LNK", ".pdf", ".Xls"};

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: make_tree ROOT [FOLDERS SUBFOLDERS LEAVES FILES]\n");
    return 2;
  }
  const std::string root = argv[1];
  const int folders = argc == 6 ? std::atoi(argv[2]) : 20;
  const int subfolders = argc == 6 ? std::atoi(argv[3]) : 20;
  const int leaves = argc == 6 ? std::atoi(argv[4]) : 10;
  const int files = argc == 6 ? std::atoi(argv[5]) : 50;
  long entries = 0;
  if (!MakeFolder(root)) {
    std::perror(root.c_str());
    return 1;
  }
  for (int a = 0; a < folders; ++a) {
    const std::string pa = root + "/Projet_" + std::to_string(a);
    MakeFolder(pa);
    ++entries;
    for (int b = 0; b < subfolders; ++b) {
      const std::string pb = pa + "/site-" + std::to_string(b);
      MakeFolder(pb);
      ++entries;
      for (int c = 0; c < leaves; ++c) {
        const std::string pc = pb + "/Dossier " + std::to_string(c);
        MakeFolder(pc);
        ++entries;
        for (int f = 0; f < files; ++f) {
          const std::string file = pc + "/fichier_" + std::to_string(f) + kExtensions[f % 5];
          const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
          if (fd >= 0)
            ::close(fd);
          ++entries;
        }
      }
    }
  }
  std::fprintf(stderr, "%ld entries below %s\n", entries, root.c_str());
  return 0;
}
