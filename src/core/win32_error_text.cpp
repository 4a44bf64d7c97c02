#include "core/errno_text.h"
#include "platform/fileops/system_error_win32.h"

namespace oxl::core {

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
    default:
      return {};
  }
}

}  // namespace oxl::core
