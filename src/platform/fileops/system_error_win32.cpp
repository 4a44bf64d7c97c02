// The named error numbers are the system's own.
#include "platform/fileops/system_error_win32.h"

#include <windows.h>

namespace oxl::platform::win32_error {

static_assert(kFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(kAccessDenied == ERROR_ACCESS_DENIED);
static_assert(kWriteProtect == ERROR_WRITE_PROTECT);
static_assert(kNotReady == ERROR_NOT_READY);
static_assert(kGenFailure == ERROR_GEN_FAILURE);
static_assert(kSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(kLockViolation == ERROR_LOCK_VIOLATION);
static_assert(kHandleDiskFull == ERROR_HANDLE_DISK_FULL);
static_assert(kFileExists == ERROR_FILE_EXISTS);
static_assert(kDiskFull == ERROR_DISK_FULL);
static_assert(kInvalidName == ERROR_INVALID_NAME);
static_assert(kNotSameDevice == ERROR_NOT_SAME_DEVICE);
static_assert(kDirNotEmpty == ERROR_DIR_NOT_EMPTY);
static_assert(kAlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(kFilenameExcedRange == ERROR_FILENAME_EXCED_RANGE);
static_assert(kCantResolveFilename == ERROR_CANT_RESOLVE_FILENAME);
static_assert(kNotSupported == ERROR_NOT_SUPPORTED);
static_assert(kCallNotImplemented == ERROR_CALL_NOT_IMPLEMENTED);
static_assert(kFileTooLarge == ERROR_FILE_TOO_LARGE);
// kDirectoryNotSupported and kDiskQuotaExceeded have no name in older headers; their numbers are
// the ones Windows documents.

}  // namespace oxl::platform::win32_error
