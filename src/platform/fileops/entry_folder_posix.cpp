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
  bool read_before = false;  // the folder's handle has been read: a listing starts it again
};

EntryFolder::EntryFolder(const TreeScope& scope, const std::string& entry, bool create_missing)
    : state_(std::make_unique<State>()) {
  const std::string trimmed = ExcludeTrailingPathDelimiter(entry, kPosixPathStyle);
  path_ = ExtractFilePath(trimmed, kPosixPathStyle);
  name_ = ExtractFileName(trimmed, kPosixPathStyle);
  error_ = ResolvePlace(scope, trimmed, state_->place, create_missing, true);
}

EntryFolder::~EntryFolder() = default;

EntryStatus EntryFolder::Stat(const std::string& name) const {
  if (error_)
    return {};
  return StatAt(state_->place.folder.get(), name.c_str());
}

FileError EntryFolder::ListNames(std::vector<std::string>& names) const {
  names.clear();
  if (error_)
    return error_;
  const bool read_before = std::exchange(state_->read_before, true);
  return ListFolderAt(state_->place.folder.get(), state_->place.readable, read_before, names);
}

FileError EntryFolder::RemoveFile(const std::string& name) const {
  if (error_)
    return error_;
  return ::unlinkat(state_->place.folder.get(), name.c_str(), 0) == 0 ? FileError()
                                                                      : ErrnoError(errno);
}

FileError EntryFolder::Rename(const std::string& from, const std::string& to, bool replace) const {
  if (error_)
    return error_;
  const int folder = state_->place.folder.get();
  return platform::Rename(folder, from.c_str(), folder, to.c_str(), replace);
}

FileError EntryFolder::CopyInto(const std::string& source, const EntryStatus& source_status,
                                const std::string& name, const CopyRequest& request) const {
  if (error_)
    return error_;
  return CopyIntoFolder(source, source_status, state_->place.folder.get(), name, request,
                        request.temporary);
}

}  // namespace oxl::platform
