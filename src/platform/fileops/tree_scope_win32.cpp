// The Windows scope: its root's path and identity. Each path is checked beneath the root before
// it is acted on by its path (tree_scope_win32.h); the check and the action are two steps.
#include "platform/fileops/tree_scope.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/fileops/file_error.h"
#include "platform/fileops/tree_scope_win32.h"
#include "platform/text/path.h"
#include "platform/text/text_case.h"

#include "platform/text/system_path_win32.h"
#include "platform/walk/file_identity_win32.h"
#include "platform/walk/file_time_win32.h"

namespace oxl::platform {

struct TreeScope::State {
  std::string root;
  std::optional<FolderIdentity> identity;  // the root's when the scope was made; none: no tree
};

TreeScope::TreeScope() : state_(std::make_unique<State>()) {}
// The root's identity, the one the search saw when it is given, is checked by RootStillInPlace;
// each path below it by CheckBeneath before it is acted on.
TreeScope::TreeScope(const std::string& root, const std::optional<FolderIdentity>& expected,
                     std::shared_ptr<const WalkedFolders> walked)
    : state_(std::make_unique<State>(State{root, expected ? expected : IdentifyFolder(root)})),
      watch_(std::move(walked)) {
  // Off the local drives, the folder that holds the root vouches for changes in the root.
  const std::string holder = ExtractFilePath(ExcludeTrailingPathDelimiter(root));
  if (!root.empty() && !OnLocalDrive(root))
    watch_.SetRootVoucher(IncludeTrailingPathDelimiter(root), holder, FolderStampNow(holder));
}

// A root whose identity could not be taken (a server that gives none), or whose identity the
// share's client makes up, is not checked.
FileError TreeScope::RootStillInPlace() const {
  if (state_->root.empty() || !state_->identity || IdentityMadeUpUnderWine(state_->root))
    return {};
  const std::optional<FolderIdentity> now = IdentifyFolder(state_->root);
  if (!now || !(*now == *state_->identity))
    return FileErrc::kRootMoved;
  return {};
}

std::optional<FolderIdentity> IdentifyFolder(const std::string& path) {
  const std::optional<FileIdentity> id = IdentifyPath(SystemPath(path));
  if (!id)
    return std::nullopt;
  return FolderIdentity{id->volume,
                        (static_cast<std::uint64_t>(id->index_high) << 32) | id->index_low};
}
TreeScope::~TreeScope() = default;

namespace {

FolderIdentity AsFolderIdentity(const FileIdentity& id) {
  return FolderIdentity{id.volume,
                        (static_cast<std::uint64_t>(id.index_high) << 32) | id.index_low};
}

// The full path of what `path` leads to, links followed, as the system names it; empty when it
// cannot be opened.
std::wstring FinalPath(const std::wstring& path) {
  const HANDLE handle =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return {};
  std::wstring final(MAX_PATH, L'\0');
  DWORD length =
      ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length + 1);
    length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  ::CloseHandle(handle);
  final.resize(length < final.size() ? length : 0);
  return final;
}

// True when the folder `path` leads to is the root `root` or lies below it: the root is met on
// the way up from it, one parent at a time.
bool LeadsInside(const std::wstring& path, const FolderIdentity& root) {
  std::wstring current = FinalPath(path);
  while (!current.empty()) {
    const std::optional<FileIdentity> id = IdentifyPath(current);
    if (id && AsFolderIdentity(*id) == root)
      return true;
    // The parent: up to the last delimiter before the last character, a drive's "\" kept.
    const std::size_t cut = current.find_last_of(L"\\/", current.size() - 2);
    if (current.size() < 2 || cut == std::wstring::npos || cut == 0)
      break;
    std::wstring parent = current.substr(0, current[cut - 1] == L':' ? cut + 1 : cut);
    if (parent == current)
      break;
    current = std::move(parent);
  }
  return false;
}

}  // namespace

std::error_code CheckBeneath(const TreeScope& scope, const std::string& path) {
  const TreeScope::State& state = scope.state();
  if (state.root.empty())
    return {};
  const std::string root = IncludeTrailingPathDelimiter(state.root);
  const std::string entry = ExcludeTrailingPathDelimiter(path);
  if (entry.size() <= root.size() ||
      AnsiUpperCase(std::string_view(entry).substr(0, root.size())) != AnsiUpperCase(root)) {
    return FileErrc::kOutsideTree;
  }
  std::vector<std::string_view> parts;
  std::string_view rest = std::string_view(entry).substr(root.size());
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find_first_of("\\/"), rest.size());
    if (end > 0)
      parts.push_back(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
  }
  std::string folder = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] == "." || parts[i] == "..")
      return FileErrc::kOutsideTree;
    if (i + 1 == parts.size())
      break;  // the entry itself is acted on as itself
    folder.append(parts[i]);
    const std::wstring system = SystemPath(folder);
    const DWORD attributes = ::GetFileAttributesW(system.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
      return {};  // nothing there: the operation reports what it finds
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        !(state.identity && LeadsInside(system, *state.identity))) {
      return FileErrc::kOutsideTree;
    }
    folder.push_back('\\');
  }
  return {};
}

const TreeScope& TreeScope::Anywhere() {
  static const TreeScope anywhere;
  return anywhere;
}

namespace {

bool RunningUnderWine() {
  static const bool wine =
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

}  // namespace

// Under Wine a share's folders show the times the Linux kernel keeps of them for a while (FUSE:
// a second by default), and a Windows program cannot ask past them: a folder the server replaced
// within that time is not seen in time. Off Wine, no client of Windows is known to hide them so.
std::string TreeScope::ClientThatCannotBeChecked() const {
  if (!RunningUnderWine() || state_->root.empty() || OnLocalDrive(state_->root))
    return {};
  return "Wine";
}

bool IdentityMadeUpUnderWine(const std::string& path) {
  return RunningUnderWine() && !OnLocalDrive(path);
}

bool OnLocalDrive(const std::string& path) {
  if (path.size() < 3 || path[0] == '\\' || path[1] != ':')
    return false;
  const wchar_t drive[] = {static_cast<wchar_t>(path[0]), L':', L'\\', 0};
  const UINT type = ::GetDriveTypeW(drive);
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

std::optional<FolderStamp> FolderStampNow(const std::string& folder) {
  const std::string trimmed =
      folder.size() > 3 ? ExcludeTrailingPathDelimiter(folder) : folder;  // "C:\" stays
  const std::optional<BY_HANDLE_FILE_INFORMATION> info = PathInformation(SystemPath(trimmed));
  if (!info)
    return std::nullopt;
  FolderStamp stamp;
  if (!IdentityMadeUpUnderWine(folder)) {
    stamp.identity = FolderIdentity{
        info->dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info->nFileIndexHigh) << 32) | info->nFileIndexLow};
  }
  stamp.modified_ns = NsSince1970(info->ftLastWriteTime);
  return stamp;
}

FileError CheckFolderBeforeChange(const TreeScope& scope, const std::string& folder) {
  const FolderWatch& watch = scope.watch();
  const std::optional<std::string> voucher = watch.VoucherFor(folder);
  if (!voucher)
    return {};
  if (watch.Refused(folder))
    return FileErrc::kFolderMoved;
  const bool times = !OnLocalDrive(folder);
  if (const FileError moved = watch.Check(*voucher, FolderStampNow(*voucher), times); moved)
    return moved;
  if (*voucher != folder && watch.KeepsOwnStamp(folder))
    return watch.Check(folder, FolderStampNow(folder), times);
  return {};
}

void AfterOwnChange(const TreeScope& scope, const std::string& folder) {
  const FolderWatch& watch = scope.watch();
  const std::optional<std::string> voucher = watch.VoucherFor(folder);
  if (!voucher)
    return;
  const bool by_itself = *voucher == folder;
  const std::optional<FolderStamp> folder_now =
      by_itself || watch.KeepsOwnStamp(folder) ? FolderStampNow(folder) : std::nullopt;
  const std::optional<FolderStamp> voucher_now =
      by_itself ? std::nullopt : FolderStampNow(*voucher);
  watch.TookOwnChange(folder, folder_now, *voucher, voucher_now, !OnLocalDrive(folder));
}

}  // namespace oxl::platform
