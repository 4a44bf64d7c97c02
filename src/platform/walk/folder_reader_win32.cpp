// Windows folder reading with FindFirstFileExW / FindNextFileW on full paths. Each folder is read
// whole and its search handle closed at once, so nothing stays open during a walk.
//
// Which entries a walk sees follows the attribute masks of the enumeration: everything (mask
// 0x3F) for file walks, and for folder walks (mask 0x10) only folders that are neither hidden,
// system nor a volume label.
//
// A walk follows folder links like folders when they lead out of the searched tree (another
// volume, another server); a link to a folder inside the tree is neither listed nor followed, the
// walk lists that folder where it lies. Paths of any length reach the file system, so nothing
// like a path-length limit would end a descent through a link loop: a link (a reparse point) that
// leads back to a folder open further up the walk is not entered, and each folder is entered
// through links at most once per walk, through the first link met. Only links pay for these
// checks: an ordinary subfolder cannot be one of its own ancestors.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/text/system_path_win32.h"
#include "platform/text/wide_text_win32.h"
#include "platform/walk/file_identity_win32.h"
#include "platform/walk/folder_listing_win32.h"
#include "platform/walk/folder_place_win32.h"
#include "platform/walk/folder_reader.h"

namespace oxl::platform {

namespace {

// One open folder of the walk. Kept in a vector that does not shrink, so the buffers of each
// depth are reused from folder to folder.
struct Level {
  std::wstring path;                    // with its final delimiter
  std::vector<std::string> link_names;  // subfolders that are links: usually none
  bool id_asked = false;
  std::optional<FileIdentity> id;
};

}  // namespace

struct FolderTreeReader::State {
  EntryFilter filter;
  std::vector<Level> levels;
  std::size_t depth = 0;  // number of open levels
  FolderListingBuffers buffers;
  // Folders entered through links in this walk: links are few, a list is enough.
  std::vector<FileIdentity> entered_through_links;
  std::optional<std::wstring> tree_root;  // the root as the system resolves it

  // Reads the folder at `path` (UTF-8, ending with the delimiter) and makes it the innermost
  // level. False when the system refuses to enumerate it.
  bool Enter(std::string_view path, FolderListing& out) {
    if (!ReadFolderListing(path, filter, buffers, out, tree_root ? &*tree_root : nullptr))
      return false;
    if (levels.size() == depth)
      levels.emplace_back();
    Level& level = levels[depth++];
    level.path.clear();
    AppendSystemPath(path, level.path);
    if (level.path.empty() || level.path.back() != L'\\')
      level.path.push_back(L'\\');
    level.link_names.clear();
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i].is_link)
        level.link_names.emplace_back(out.Name(out[i]));
    }
    level.id_asked = false;
    return true;
  }

  // What the subfolder `name` of the innermost level leads to when it is a link: nothing for an
  // ordinary folder, and for a dangling link, whose enumeration fails on its own.
  std::optional<FileIdentity> LinkTarget(std::string_view name) const {
    const Level& parent = levels[depth - 1];
    if (std::find(parent.link_names.begin(), parent.link_names.end(), name) ==
        parent.link_names.end()) {
      return std::nullopt;
    }
    std::wstring child_path = parent.path;
    AppendWide(name, child_path);
    return IdentifyPath(child_path);
  }

  // True when `target` is one of the folders open in the walk.
  bool IsOpen(const FileIdentity& target) {
    for (std::size_t i = 0; i < depth; ++i) {
      Level& open = levels[i];
      if (!open.id_asked) {
        open.id = IdentifyPath(open.path);
        open.id_asked = true;
      }
      if (open.id && *open.id == target)
        return true;
    }
    return false;
  }
};

FolderTreeReader::FolderTreeReader(EntryFilter filter) : state_(std::make_unique<State>()) {
  state_->filter = filter;
}

FolderTreeReader::~FolderTreeReader() = default;

bool FolderTreeReader::OpenRoot(const std::string& path, FolderListing& out) {
  state_->depth = 0;
  state_->entered_through_links.clear();
  state_->tree_root = ResolvedFolderPath(SystemPath(path));
  return state_->Enter(path, out);
}

bool FolderTreeReader::OpenChild(std::string_view name, const std::string& path,
                                 FolderListing& out) {
  State& s = *state_;
  if (s.depth == 0)
    return false;
  const std::optional<FileIdentity> target = s.LinkTarget(name);
  if (!target)
    return s.Enter(path, out);
  if (s.IsOpen(*target) || std::find(s.entered_through_links.begin(), s.entered_through_links.end(),
                                     *target) != s.entered_through_links.end()) {
    return false;
  }
  if (!s.Enter(path, out))
    return false;
  s.entered_through_links.push_back(*target);
  return true;
}

void FolderTreeReader::Close() {
  if (state_->depth > 0)
    --state_->depth;
}

}  // namespace oxl::platform
