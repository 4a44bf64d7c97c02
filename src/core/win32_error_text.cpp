/*
 * Supplies the two platform lookups for Windows: errno values get nothing beyond the common table,
 * while GetLastError() numbers have a switch of their own, where close causes share one phrase. An
 * empty view for an unknown number lets FileErrorReason go on to the system's own message.
 */
#include "core/errno_text.h"
#include "platform/fileops/system_error_win32.h"

namespace oxl::core {

// The C library here has no error number beyond those every platform has.
std::string_view FrenchPlatformErrnoText(int) {
  return {};
}

// This switch cannot fall back on FrenchErrnoText as the POSIX lookup does, because the numbers
// clash: 17 is EEXIST as an errno but ERROR_NOT_SAME_DEVICE here, so a failed move between drives
// would be reported as an existing file.
std::string_view FrenchSystemErrorText(int error) {
  using namespace platform::win32_error;
  switch (error) {
    case kFileNotFound:
    case kPathNotFound:
      return "fichier ou dossier introuvable";
    case kAccessDenied:
      return "accès refusé";
    case kSharingViolation:
    case kLockViolation:
      return "fichier utilisé par un autre programme";
    case kDiskFull:
    case kHandleDiskFull:
      return "plus de place sur le disque";
    case kWriteProtect:
      return "le support est protégé en écriture";
    case kFileExists:
    case kAlreadyExists:
      return "le fichier existe déjà";
    case kDirectoryNotSupported:
      return "c'est un dossier";
    case kFilenameExcedRange:
      return "nom ou chemin trop long";
    case kInvalidName:
      return "nom de fichier incorrect";
    case kDirNotEmpty:
      return "le dossier n'est pas vide";
    case kNotSameDevice:
      return "impossible de déplacer d'un lecteur à un autre";
    case kNotReady:
      return "le lecteur n'est pas prêt";
    case kCantResolveFilename:
      return "trop de liens en chaîne";
    case kFileTooLarge:
      return "fichier trop gros pour ce système de fichiers";
    case kDiskQuotaExceeded:
      return "quota d'espace disque dépassé";
    case kNotSupported:
      return "opération non prise en charge par ce système de fichiers";
    case kCallNotImplemented:
      return "fonction non prise en charge par le système";
    default:
      return {};
  }
}

}  // namespace oxl::core
