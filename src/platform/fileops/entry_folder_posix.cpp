// The Linux entry folder: the folder is opened once beneath the root (for reading where it may
// be, so that its listing needs no second open) and every later step is made relative to it.
#include "platform/fileops/entry_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "platform/fileops/entry_access_posix.h"
#include "platform/fileops/file_system_kind_posix.h"
#include "platform/fileops/tree_scope_posix.h"
#include "platform/text/path.h"

namespace oxl::platform {

struct EntryFolder::State {
  const TreeScope* scope = nullptr;
  Place place;
  bool read_before = false;  // the folder's handle has been read: a listing opens a new one
  mutable std::optional<bool> known_local;  // asked once: on a share's client, a round trip
};

namespace {

// A share's client may hold a file for a moment after the program closed it (a FUSE client
// closes files after the call has returned), and its server then refuses to rename or remove it
// as busy: the step is asked again for a while.
template <typename Step>
[[nodiscard]] FileError UnlessBusy(const Step& step) {
  constexpr int kAttempts = 40;
  constexpr std::chrono::milliseconds kPause{25};
  FileError error;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt > 0)
      std::this_thread::sleep_for(kPause);
    error = step();
    if (error != std::errc::device_or_resource_busy)
      break;
  }
  return error;
}

}  // namespace

EntryFolder::EntryFolder(const TreeScope& scope, const std::string& entry, bool create_missing)
    : state_(std::make_unique<State>()) {
  state_->scope = &scope;
  const std::string trimmed = ExcludeTrailingPathDelimiter(entry, kPosixPathStyle);
  path_ = ExtractFilePath(trimmed, kPosixPathStyle);
  name_ = ExtractFileName(trimmed, kPosixPathStyle);
  error_ = ResolvePlace(scope, trimmed, state_->place, create_missing, true);
}

EntryFolder::~EntryFolder() {
  if (!error_ && state_->place.rows > 0) {
    state_->place.rows = 1;
    EndOwnChangesInRow(*state_->scope, state_->place);
  }
}

void EntryFolder::BeginChangesInARow() const {
  if (!error_)
    BeginOwnChangesInRow(state_->place);
}

void EntryFolder::EndChangesInARow() const {
  if (!error_)
    EndOwnChangesInRow(*state_->scope, state_->place);
}

EntryStatus EntryFolder::Stat(const std::string& name) const {
  if (error_)
    return {};
  return StatAt(state_->place.folder.get(), name.c_str());
}

bool EntryFolder::OpensNow(const std::string& name) const {
  const EntryStatus status = Stat(name);
  if (!status.Exists() || status.IsLink() || status.kind != EntryKind::kFile)
    return status.Exists();
  const UniqueFd file(::openat(state_->place.folder.get(), name.c_str(),
                               O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.valid())
    return false;
  // Such a client opens a file it knows of without asking its server; the first byte it must
  // fetch.
  char first = 0;
  return status.size == 0 || ::pread(file.get(), &first, 1, 0) == 1;
}

FileError EntryFolder::ListNames(std::vector<std::string>& names) const {
  names.clear();
  if (error_)
    return error_;
  // Read once through the folder's own handle; afterwards through a new one, since a FUSE
  // client may give nothing when a handle it has read is started again.
  const bool read_before = std::exchange(state_->read_before, true);
  return ListFolderAt(state_->place.folder.get(), state_->place.readable && !read_before, names);
}

bool EntryFolder::OnKnownLocalFileSystem() const {
  if (!state_->known_local) {
    // The kernel's own clients rename over a file in one step and keep every name as given.
    state_->known_local = !error_ && KindOfFolderIn(*state_->scope, state_->place.folder.get()) !=
                                         FileSystemKind::kOther;
  }
  return *state_->known_local;
}

FileError EntryFolder::RemoveFile(const std::string& name) const {
  if (error_)
    return error_;
  return ChangeIn(*state_->scope, state_->place, [&] {
    return UnlessBusy([&] {
      return ::unlinkat(state_->place.folder.get(), name.c_str(), 0) == 0 ? FileError()
                                                                          : ErrnoError(errno);
    });
  });
}

FileError EntryFolder::Rename(const std::string& from, const std::string& to, bool replace) const {
  if (error_)
    return error_;
  const int folder = state_->place.folder.get();
  return ChangeIn(*state_->scope, state_->place, [&] {
    return UnlessBusy(
        [&] { return platform::Rename(folder, from.c_str(), folder, to.c_str(), replace); });
  });
}

FileError EntryFolder::CopyInto(const std::string& source, const EntryStatus& source_status,
                                const std::string& name, const CopyRequest& request) const {
  if (error_)
    return error_;
  return ChangeIn(*state_->scope, state_->place, [&] {
    return CopyIntoFolder(source, source_status, state_->place.folder.get(), name, request,
                          request.temporary);
  });
}

}  // namespace oxl::platform
