// Builds the benchmark tree: FOLDERS×SUBFOLDERS×LEAVES folders three levels deep with FILES
// files in each leaf, names mixing cases and extensions as real trees do.
//
//   make_tree ROOT [FOLDERS SUBFOLDERS LEAVES FILES]     (default 20 20 10 50: 204,420 entries)
//   make_tree ROOT --nested LEVELS WIDTH                  WIDTH folders in each folder, LEVELS
//   deep,
//                                                        no files (5 10: 111,110 small folders)
//   make_tree ROOT --chain DEPTH                          one folder in each, DEPTH deep, a file
//                                                        at the end
//   make_tree ROOT --classes N [--copy FILE]              N folders ecoleEE/classeCC/public/ (50
//                                                        classes a school), each beside a
//                                                        consignes.odt of 50 KB; --copy puts
//                                                        FILE's bytes into every public/ under
//                                                        FILE's name (the tree after a Copy)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* const kExtensions[] = {".txt", ".doc", ".LNK", ".pdf", ".Xls"};

bool MakeFolder(const std::string& path) {
  return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  return ::close(fd) == 0 && written;
}

// The same bytes on every run, so that two trees built alike hash alike.
std::string OldInstructions() {
  std::string bytes;
  unsigned state = 2026;
  while (bytes.size() < 50 * 1024) {
    state = state * 1103515245u + 12345u;
    bytes.push_back(char(state >> 16));
  }
  return bytes;
}

std::string TwoDigits(int n) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", n);
  return digits;
}

}  // namespace

// The school tree the commands are timed on: `count` class folders, each holding public/ and
// consignes.odt, and, when `copy` names a file, that file in every public/.
int MakeClasses(const std::string& root, int count, const char* copy) {
  std::string copied, copied_name;
  if (copy) {
    std::ifstream in(copy, std::ios::binary);
    if (!in) {
      std::perror(copy);
      return 1;
    }
    copied.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    copied_name = std::string(copy).substr(std::string(copy).find_last_of('/') + 1);
  }
  const std::string instructions = OldInstructions();
  for (int i = 0; i < count; ++i) {
    const std::string school = root + "/ecole" + TwoDigits(i / 50 + 1);
    const std::string folder = school + "/classe" + TwoDigits(i % 50 + 1);
    if (!MakeFolder(school) || !MakeFolder(folder) || !MakeFolder(folder + "/public") ||
        !WriteFile(folder + "/consignes.odt", instructions) ||
        (copy && !WriteFile(folder + "/public/" + copied_name, copied))) {
      std::perror(folder.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "%d class folders below %s\n", count, root.c_str());
  return 0;
}

// WIDTH subfolders in `folder` and in each of them, `levels` deep.
long MakeNested(const std::string& folder, int levels, int width) {
  if (levels == 0)
    return 0;
  long entries = 0;
  for (int i = 0; i < width; ++i) {
    const std::string child = folder + "/classe" + std::to_string(i);
    MakeFolder(child);
    entries += 1 + MakeNested(child, levels - 1, width);
  }
  return entries;
}

// A chain of `depth` folders, opened one below the other so that no path grows long.
long MakeChain(const std::string& root, int depth) {
  const int start = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int fd = start;
  for (int i = 0; i < depth && fd >= 0; ++i) {
    ::mkdirat(fd, "niveau", 0755);
    const int next = ::openat(fd, "niveau", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  if (fd < 0)
    return 0;
  const int file = ::openat(fd, "fin.lnk", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (file >= 0)
    ::close(file);
  ::close(fd);
  return depth + 1;
}

int main(int argc, char** argv) {
  if ((argc == 4 || (argc == 6 && std::string(argv[4]) == "--copy")) &&
      std::string(argv[2]) == "--classes") {
    if (!MakeFolder(argv[1])) {
      std::perror(argv[1]);
      return 1;
    }
    return MakeClasses(argv[1], std::atoi(argv[3]), argc == 6 ? argv[5] : nullptr);
  }
  if ((argc == 5 && std::string(argv[2]) == "--nested") ||
      (argc == 4 && std::string(argv[2]) == "--chain")) {
    const std::string root = argv[1];
    if (!MakeFolder(root)) {
      std::perror(root.c_str());
      return 1;
    }
    const long entries = argc == 5 ? MakeNested(root, std::atoi(argv[3]), std::atoi(argv[4]))
                                   : MakeChain(root, std::atoi(argv[3]));
    std::fprintf(stderr, "%ld entries below %s\n", entries, root.c_str());
    return 0;
  }
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr,
                 "usage: make_tree ROOT [FOLDERS SUBFOLDERS LEAVES FILES]\n"
                 "       make_tree ROOT --nested LEVELS WIDTH\n"
                 "       make_tree ROOT --chain DEPTH\n"
                 "       make_tree ROOT --classes N [--copy FILE]\n");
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
