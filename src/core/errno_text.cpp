/*
 * Turns an errno value into a fixed French phrase with one switch and passes a number it has no
 * phrase for to FrenchPlatformErrnoText, so an empty view comes back only when neither knows the
 * number.
 */
#include "core/errno_text.h"

#include <cerrno>

namespace oxl::core {

std::string_view FrenchErrnoText(int error) {
  switch (error) {
    case ENOENT:
      return "fichier ou dossier introuvable";
    case EACCES:
      return "permission refusée";
    case EPERM:
      return "opération non permise";
    case ENOSPC:
      return "plus de place sur le disque";
    case EROFS:
      return "le support est en lecture seule";
    case EEXIST:
      return "le fichier existe déjà";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case EISDIR:
      return "c'est un dossier";
    case ENAMETOOLONG:
      return "nom ou chemin trop long";
    case ELOOP:
      return "trop de liens symboliques en chaîne";
    case EBUSY:
      return "fichier ou dossier occupé";
    case EXDEV:
      return "impossible de déplacer d'un système de fichiers à un autre";
    case ENOTEMPTY:
      return "le dossier n'est pas vide";
    case EIO:
      return "erreur d'entrée-sortie";
    case EINVAL:
      return "argument invalide";
    case EMFILE:
      return "trop de fichiers ouverts";
    case ETXTBSY:
      return "fichier en cours d'exécution";
    case EFBIG:
      return "fichier trop gros pour ce système de fichiers";
    // Linux gives ENOTSUP the same value, so that error gets this text too; a separate case for it
    // would be a duplicate label there and would not compile.
    case EOPNOTSUPP:
      return "opération non prise en charge par ce système de fichiers";
    case ENOSYS:
      return "fonction non prise en charge par le système";
    default:
      // On POSIX systems EDQUOT gets its quota text through this call.
      return FrenchPlatformErrnoText(error);
  }
}

}  // namespace oxl::core
