#include "platform/file_ops.h"

namespace oxl::platform {

std::string FileErrorReason(FileError error) {
  if (error == kNotARegularFile)
    return "ce n'est ni un fichier ordinaire ni un lien";
  if (error == kRootNotRemovable)
    return "la racine du système de fichiers n'est jamais supprimée";
  return SystemErrorReason(error);
}

}  // namespace oxl::platform
