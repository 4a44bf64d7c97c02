// The Windows error numbers (GetLastError() values, std::system_category on Windows) that the
// program gives words of its own, named for the layers above the platform, which include no
// system header. system_error_win32.cpp checks every value against the system's own names.
#pragma once

namespace oxl::platform::win32_error {

enum : int {
  kFileNotFound = 2,          // ERROR_FILE_NOT_FOUND
  kPathNotFound = 3,          // ERROR_PATH_NOT_FOUND
  kAccessDenied = 5,          // ERROR_ACCESS_DENIED
  kWriteProtect = 19,         // ERROR_WRITE_PROTECT
  kNotReady = 21,             // ERROR_NOT_READY
  kGenFailure = 31,           // ERROR_GEN_FAILURE
  kSharingViolation = 32,     // ERROR_SHARING_VIOLATION
  kLockViolation = 33,        // ERROR_LOCK_VIOLATION
  kHandleDiskFull = 39,       // ERROR_HANDLE_DISK_FULL
  kFileExists = 80,           // ERROR_FILE_EXISTS
  kDiskFull = 112,            // ERROR_DISK_FULL
  kInvalidName = 123,         // ERROR_INVALID_NAME
  kNotSameDevice = 17,        // ERROR_NOT_SAME_DEVICE
  kDirNotEmpty = 145,         // ERROR_DIR_NOT_EMPTY
  kAlreadyExists = 183,       // ERROR_ALREADY_EXISTS
  kFilenameExcedRange = 206,  // ERROR_FILENAME_EXCED_RANGE
  kDirectoryNotSupported =
      336,  // ERROR_DIRECTORY_NOT_SUPPORTED: a folder given to a files-only call
  kCantResolveFilename = 1921,  // ERROR_CANT_RESOLVE_FILENAME
  kNotSupported = 50,           // ERROR_NOT_SUPPORTED
  kCallNotImplemented = 120,    // ERROR_CALL_NOT_IMPLEMENTED
  kFileTooLarge = 223,          // ERROR_FILE_TOO_LARGE
  kDiskQuotaExceeded = 1295,    // ERROR_DISK_QUOTA_EXCEEDED
};

}  // namespace oxl::platform::win32_error
