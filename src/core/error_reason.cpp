#include "core/error_reason.h"

#include "core/errno_text.h"
#include "platform/fileops/file_error.h"
#include "platform/text/system_message.h"

namespace oxl::core {

namespace {

using platform::FileErrc;

std::string_view OwnCaseText(FileErrc error) {
  switch (error) {
    case FileErrc::kNotARegularFile:
      return "ce n'est ni un fichier ordinaire ni un lien";
    case FileErrc::kRootNotRemovable:
      return "la racine du système de fichiers n'est jamais supprimée";
    case FileErrc::kOutsideTree:
      return "le chemin mène hors du dossier de recherche";
    case FileErrc::kNowAFolder:
      return "c'est maintenant un dossier";
    case FileErrc::kMountPoint:
      return "c'est le point de montage d'un autre système de fichiers";
    case FileErrc::kIsAFolder:
      return "c'est un dossier";
    case FileErrc::kLinkNotRemoved:
      return "c'est un lien, qui n'a pas pu être enlevé ; ce vers quoi il mène est gardé";
    case FileErrc::kRootMoved:
      return "le dossier de recherche a été déplacé ou remplacé depuis la recherche";
    case FileErrc::kFolderMoved:
      return "son dossier n'est plus celui que la recherche a parcouru (il a été déplacé ou "
             "remplacé) : le programme n'y change plus rien";
    case FileErrc::kSpellingTwins:
      return "le dossier tient aussi ce nom sous une autre casse, et ce système de fichiers peut "
             "prendre l'un pour l'autre : rien n'est changé";
  }
  return {};
}

}  // namespace

std::string FileErrorReason(const std::error_code& error) {
  std::string_view own;
  // The category must pick the table, since one number can mean two things: 5 is EIO as an errno
  // on Linux but access denied as a Windows error.
  if (error.category() == platform::ProgramErrorCategory())
    own = OwnCaseText(static_cast<FileErrc>(error.value()));
  else if (error.category() == std::generic_category())
    own = FrenchErrnoText(error.value());
  else if (error.category() == std::system_category())
    own = FrenchSystemErrorText(error.value());
  if (!own.empty())
    return std::string(own);
  if (std::string text = platform::SystemFrenchMessage(error); !text.empty())
    return text;
  return "erreur système n° " + std::to_string(error.value());
}

}  // namespace oxl::core
