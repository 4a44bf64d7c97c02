// The Windows entry folder: Windows acts on paths, so the folder is checked beneath the root once
// (tree_scope_win32.h) and each later step acts on the folder's path and the name, without
// checking every folder on the way again; one status query answers for each name. Before each
// change the folder's identity and stamp are checked, and the change follows: on Windows the
// check and the change are two steps.
#include "platform/fileops/entry_folder.h"

#include <windows.h>

#include "platform/fileops/file_system.h"
#include "platform/fileops/tree_scope_win32.h"
#include "platform/text/path.h"
#include "platform/text/system_path_win32.h"
#include "platform/walk/file_identity_win32.h"

namespace oxl::platform {

namespace {

EntryIdentity Identity(const std::wstring& path, bool follow_links) {
  const std::optional<FileIdentity> id = IdentifyPath(path, follow_links);
  if (!id)
    return {};
  return {true, id->volume, (static_cast<std::uint64_t>(id->index_high) << 32) | id->index_low};
}

}  // namespace

EntryStatus StatEntry(const std::string& path, StatDepth depth) {
  if (path.empty())
    return {};
  const std::wstring system = SystemPath(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(system.c_str(), GetFileExInfoStandard, &data))
    return {};
  const DWORD attributes = data.dwFileAttributes;
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool full = depth == StatDepth::kFull;
  EntryStatus status;
  status.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  status.self = full ? Identity(system, false) : EntryIdentity();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    status.kind = folder ? EntryKind::kFolder : EntryKind::kFile;
    status.end = status.self;
    return status;
  }
  if (!full) {
    status.kind = folder ? EntryKind::kLinkToFolder : EntryKind::kLinkToFile;
    return status;
  }
  // A folder link is one whatever it leads to now, as the shell and the file API take it.
  status.end = Identity(system, true);
  status.kind = folder             ? EntryKind::kLinkToFolder
                : status.end.known ? EntryKind::kLinkToFile
                                   : EntryKind::kDanglingLink;
  return status;
}

// Windows acts on paths: the folder's identity, taken as it is resolved, tells before each step
// that changes something whether its path still leads to it, and not to a folder put in its
// place since (another user reorganising the share).
// Beyond that, the folder's stamp is checked against the search's (folder_watch.h): off the
// local drives its last write time too, since a share's client may make its identity up. Under
// Wine the times come from the attributes the Linux kernel keeps for a while (FUSE: a second by
// default): a folder the server replaced within that time is not seen at once.
struct EntryFolder::State {
  const TreeScope* scope = nullptr;
  std::optional<FileIdentity> identity;
  std::wstring folder;  // the folder itself, as the file API takes it
};

namespace {

// Empty while the folder is the one resolved, and the one the search walked.
[[nodiscard]] FileError CheckBeforeChange(const EntryFolder& folder,
                                          const EntryFolder::State& state) {
  if (state.identity) {
    const std::optional<FileIdentity> now = IdentifyPath(state.folder);
    if (!now || !(*now == *state.identity))
      return FileErrc::kFolderMoved;
  }
  return CheckFolderBeforeChange(*state.scope, folder.path());
}

// `change` made in the folder, checked before and recorded after. On Windows the check and the
// change are two steps: a folder replaced between them is not seen.
template <typename Change>
[[nodiscard]] FileError ChangeIn(const EntryFolder& folder, const EntryFolder::State& state,
                                 const Change& change) {
  if (const FileError moved = CheckBeforeChange(folder, state); moved)
    return moved;
  const FileError error = change();
  AfterOwnChange(*state.scope, folder.path());
  return error;
}

}  // namespace

EntryFolder::EntryFolder(const TreeScope& scope, const std::string& entry, bool create_missing)
    : state_(std::make_unique<State>()) {
  state_->scope = &scope;
  const std::string trimmed = ExcludeTrailingPathDelimiter(entry);
  path_ = ExtractFilePath(trimmed);
  name_ = ExtractFileName(trimmed);
  error_ = CheckBeneath(scope, trimmed);
  // A chain that cannot be created shows up as the failure of what is done in it.
  if (!error_ && create_missing)
    (void)CreateFolderChain(ExtractFileDir(trimmed), scope);
  if (!error_) {
    state_->folder = SystemPath(ExtractFileDir(trimmed));
    state_->identity = IdentifyPath(state_->folder);
  }
}

EntryFolder::~EntryFolder() = default;

// Windows reads the folder's own stamp after each change, in a row or not: the row is the Linux
// build's saving only.
void EntryFolder::BeginChangesInARow() const {}
void EntryFolder::EndChangesInARow() const {}

// Checked beneath the root once: the steps below act on the folder's path as it stands.
EntryStatus EntryFolder::Stat(const std::string& name) const {
  return error_ ? EntryStatus() : StatEntry(path_ + name);
}

// Every status question asks the file system afresh.
bool EntryFolder::OpensNow(const std::string& name) const {
  return Stat(name).Exists();
}

FileError EntryFolder::ListNames(std::vector<std::string>& names) const {
  names.clear();
  return error_ ? error_ : ListNamesBeside(path_ + name_, names);
}

// A share, by its UNC name or through a network drive, may be reached through any client: only
// the local drives are known.
bool EntryFolder::OnKnownLocalFileSystem() const {
  return !error_ && OnLocalDrive(path_);
}

FileError EntryFolder::RemoveFile(const std::string& name) const {
  if (error_)
    return error_;
  return ChangeIn(*this, *state_, [&] { return platform::RemoveFile(path_ + name); });
}

namespace {

// Wine over some SMB clients (smbnetfs) renames a file through a handle it holds open, and the
// client refuses to rename an open file: as in use, or, over an existing file, as if the file
// renamed were not found, though it is still there.
bool RenameRefused(const FileError& error) {
  return error.category() == std::system_category() &&
         (error.value() == ERROR_LOCK_VIOLATION || error.value() == ERROR_SHARING_VIOLATION ||
          NameMissing(error));
}

// A copy of the file `from` under `to`, replacing an existing `to` only with `replace`; a part
// of it under a name that was free goes.
[[nodiscard]] FileError CopyUnder(const std::string& from, const std::string& to, bool replace) {
  const std::wstring target = SystemPath(to);
  const bool existed = StatEntry(to).Exists();
  if (::CopyFileW(SystemPath(from).c_str(), target.c_str(), replace ? FALSE : TRUE))
    return {};
  const FileError copied{static_cast<int>(::GetLastError()), std::system_category()};
  if (!existed && !NameTaken(copied))
    ::DeleteFileW(target.c_str());
  return copied;
}

// A rename through a share's client, which keeps the status of a name it removed for a moment
// (FUSE: a second by default): a rename that must not replace takes the name for a taken one
// meanwhile, which the folder's listing, read afresh, tells, and it is tried again while the
// listing shows the name free.
[[nodiscard]] FileError RenameAgainWhileStale(const std::string& from, const std::string& to,
                                              bool replace) {
  FileError renamed = RenameEntry(from, to, replace);
  for (int attempt = 0; renamed && !replace && NameTaken(renamed) && attempt < 20; ++attempt) {
    if (NameListed(to))
      break;
    ::Sleep(50);
    renamed = RenameEntry(from, to, replace);
  }
  return renamed;
}

}  // namespace

FileError EntryFolder::Rename(const std::string& from, const std::string& to, bool replace) const {
  if (error_)
    return error_;
  return ChangeIn(*this, *state_, [&] {
    const FileError renamed = RenameAgainWhileStale(path_ + from, path_ + to, replace);
    if (!RenameRefused(renamed) || Stat(from).kind != EntryKind::kFile)
      return renamed;
    // Refused: the file is copied under its new name, and its old name goes once the copy is
    // complete. Cut off half-way, the old name still holds the file.
    if (const FileError copied = CopyUnder(path_ + from, path_ + to, replace); copied)
      return copied;
    return platform::RemoveFile(path_ + from);
  });
}

FileError EntryFolder::CopyInto(const std::string& source, const EntryStatus&,
                                const std::string& name, const CopyRequest& request) const {
  if (error_)
    return error_;
  CopyRequest in_folder = request;
  in_folder.temporary = path_ + request.temporary;
  return ChangeIn(*this, *state_, [&] { return CopyIntoPlace(source, path_ + name, in_folder); });
}

}  // namespace oxl::platform
