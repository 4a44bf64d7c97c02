// A real folder tree in the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace oxl::test {

class TempTree {
 public:
  TempTree();
  // A new folder of its own inside the existing folder `parent` (a share, a mount), removed with
  // everything in it at the end.
  explicit TempTree(const std::filesystem::path& parent);
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The tree's root folder as UTF-8 path text, with the trailing delimiter.
  std::string Root() const;
  // Native UTF-8 path text of `relative`, written with "/" between folders.
  std::string Path(std::string_view relative) const;
  std::filesystem::path FsPath(std::string_view relative) const;

  void Folder(std::string_view relative) const;
  void File(std::string_view relative, std::string_view content = "x") const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  // The names in a folder as the file system stores them (letter case included), sorted.
  std::vector<std::string> Names(std::string_view folder) const;

 private:
  std::filesystem::path root_;
};

// The path as UTF-8 text, whatever the platform's own encoding of paths.
std::string Utf8(const std::filesystem::path& path);
std::filesystem::path FromUtf8(std::string_view text);

}  // namespace oxl::test
