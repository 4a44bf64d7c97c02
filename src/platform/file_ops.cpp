/*
 * Words the program's own error codes in French and leaves every other number to the platform's
 * SystemErrorReason.
 */
#include "platform/file_ops.h"

namespace oxl::platform {

std::string FileErrorReason(FileError error) {
  switch (error) {
    case kNotARegularFile:
      return "ce n'est ni un fichier ordinaire ni un lien";
    case kRootNotRemovable:
      return "la racine du système de fichiers n'est jamais supprimée";
    case kOutsideTree:
      return "le chemin mène hors du dossier de recherche";
    case kNowAFolder:
      return "c'est maintenant un dossier";
    case kMountPoint:
      return "c'est le point de montage d'un autre système de fichiers";
    // Also reached by kFileOk, and by an own code added without a case above.
    default:
      return SystemErrorReason(error);
  }
}

}  // namespace oxl::platform
