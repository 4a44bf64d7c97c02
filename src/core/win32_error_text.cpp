#include <windows.h>

#include "core/errno_text.h"

namespace oxl::core {

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which older headers do not name: an operation on files only was
// given a folder.
constexpr DWORD kDirectoryNotSupported = 336;

}  // namespace

std::string_view FrenchSystemErrorText(int error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "fichier ou dossier introuvable";
    case ERROR_ACCESS_DENIED:
      return "accès refusé";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "fichier utilisé par un autre programme";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "plus de place sur le disque";
    case ERROR_WRITE_PROTECT:
      return "le support est protégé en écriture";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "le fichier existe déjà";
    case kDirectoryNotSupported:
      return "c'est un dossier";
    case ERROR_FILENAME_EXCED_RANGE:
      return "nom ou chemin trop long";
    case ERROR_INVALID_NAME:
      return "nom de fichier incorrect";
    case ERROR_DIR_NOT_EMPTY:
      return "le dossier n'est pas vide";
    case ERROR_NOT_SAME_DEVICE:
      return "impossible de déplacer d'un lecteur à un autre";
    case ERROR_NOT_READY:
      return "le lecteur n'est pas prêt";
    case ERROR_CANT_RESOLVE_FILENAME:
      return "trop de liens en chaîne";
    default:
      return {};
  }
}

}  // namespace oxl::core
