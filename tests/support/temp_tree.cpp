/*
 * Makes a uniquely named folder, keeps its path in root_ and deletes it recursively in the
 * destructor. The members that take a relative path resolve it through FsPath, and text crosses to
 * and from std::filesystem as UTF-8 through the two conversion functions.
 */
#include "support/temp_tree.h"

#include <algorithm>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "platform/text/path.h"

namespace oxl::test {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path FromUtf8(std::string_view text) {
  // Going through char8_t makes the path read the bytes as UTF-8; a plain char string would be
  // taken in the platform's narrow encoding.
  return fs::path(std::u8string(text.begin(), text.end()));
}

TempTree::TempTree() : TempTree(fs::temp_directory_path()) {}

TempTree::TempTree(const fs::path& parent) {
  // Shared by all trees of the process, so two made in the same clock tick still get different
  // names.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (;;) {
    const fs::path candidate =
        parent / ("oxl-test-" + std::to_string(stamp % 1000000007) + "-" +
                  std::to_string(random()) + "-" + std::to_string(counter++));
    // False means the name is already taken, and the loop tries another; a missing parent throws
    // instead of looping.
    if (fs::create_directory(candidate)) {
      root_ = candidate;
      return;
    }
  }
}

TempTree::~TempTree() {
  // With an error_code a failed removal cannot throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string TempTree::Root() const {
  return platform::IncludeTrailingPathDelimiter(Utf8(root_));
}

fs::path TempTree::FsPath(std::string_view relative) const {
  // An absolute `relative` would replace root_ altogether, so callers must pass a relative one.
  return (root_ / FromUtf8(relative)).make_preferred();
}

std::string TempTree::Path(std::string_view relative) const {
  return Utf8(FsPath(relative));
}

void TempTree::Folder(std::string_view relative) const {
  fs::create_directories(FsPath(relative));
}

void TempTree::File(std::string_view relative, std::string_view content) const {
  const fs::path path = FsPath(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string TempTree::Read(std::string_view relative) const {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(FsPath(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempTree::Exists(std::string_view relative) const {
  std::error_code ignored;
  // symlink_status looks at the link itself, so a link whose target is gone still exists here.
  return fs::exists(fs::symlink_status(FsPath(relative), ignored));
}

std::vector<std::string> TempTree::Names(std::string_view folder) const {
  std::vector<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(FsPath(folder)))
    names.push_back(Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace oxl::test
