// The Linux entry folder: the folder is opened once beneath the root (for reading where it may
// be, so that its listing needs no second open) and every later step is made relative to it.
#include "platform/fileops/entry_folder.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fileops/entry_access_posix.h"
#include "platform/fileops/tree_scope_posix.h"
#include "platform/text/path.h"

namespace oxl::platform {

struct EntryFolder::State {
  Place place;
  std::string path;  // the folder's, ending with "/"
  FileError error;
  bool read_before = false;  // the folder's handle has been read: a listing starts it again
};

EntryFolder::EntryFolder(const TreeScope& scope, const std::string& entry, bool create_missing)
    : state_(std::make_unique<State>()) {
  const std::string trimmed = ExcludeTrailingPathDelimiter(entry, kPosixPathStyle);
  state_->path = ExtractFilePath(trimmed, kPosixPathStyle);
  state_->error = ResolvePlace(scope, trimmed, state_->place, create_missing, true);
  if (state_->error)
    state_->place.name = ExtractFileName(trimmed, kPosixPathStyle);
}

EntryFolder::~EntryFolder() = default;

FileError EntryFolder::error() const {
  return state_->error;
}

const std::string& EntryFolder::path() const {
  return state_->path;
}

const std::string& EntryFolder::name() const {
  return state_->place.name;
}

EntryStatus EntryFolder::Stat(const std::string& name) const {
  if (state_->error)
    return {};
  return StatAt(state_->place.folder.get(), name.c_str());
}

FileError EntryFolder::ListNames(std::vector<std::string>& names) const {
  names.clear();
  if (state_->error)
    return state_->error;
  const bool read_before = std::exchange(state_->read_before, true);
  return ListFolderAt(state_->place.folder.get(), state_->place.readable, read_before, names);
}

FileError EntryFolder::RemoveFile(const std::string& name) const {
  if (state_->error)
    return state_->error;
  return ::unlinkat(state_->place.folder.get(), name.c_str(), 0) == 0 ? FileError()
                                                                      : ErrnoError(errno);
}

FileError EntryFolder::Rename(const std::string& from, const std::string& to, bool replace) const {
  if (state_->error)
    return state_->error;
  const int folder = state_->place.folder.get();
  return platform::Rename(folder, from.c_str(), folder, to.c_str(), replace);
}

FileError EntryFolder::CopyInto(const std::string& source, const EntryStatus& source_status,
                                const std::string& name, const CopyRequest& request) const {
  if (state_->error)
    return state_->error;
  return CopyIntoFolder(source, source_status, state_->place.folder.get(), name, request,
                        request.temporary);
}

}  // namespace oxl::platform
