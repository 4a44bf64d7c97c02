// Reasons of failed file operations read in French whatever the machine's language, for every
// category a failure can be carried in.
#include "core/error_reason.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/fileops/file_error.h"

namespace oxl::core {
namespace {

using platform::ErrnoError;
using platform::FileErrc;

// Each row pairs an error code with the exact French sentence expected for it. The rows cover both
// sources of failure: errno values wrapped by ErrnoError, and the program's own FileErrc values.
TEST(FileErrorReason, EachCategoryReadsInFrench) {
  const struct {
    // Holding a std::error_code lets both kinds share one table; a bare FileErrc value converts
    // implicitly, which needs the enum to stay registered as an error code enum.
    std::error_code error;
    const char* reason;
  } cases[] = {
      {ErrnoError(ENOENT), "fichier ou dossier introuvable"},
      {ErrnoError(EACCES), "permission refusée"},
      {ErrnoError(ENOSPC), "plus de place sur le disque"},
      // What a share, a FAT stick or a quota may answer.
      {ErrnoError(EFBIG), "fichier trop gros pour ce système de fichiers"},
      {ErrnoError(ENAMETOOLONG), "nom ou chemin trop long"},
      {ErrnoError(EROFS), "le support est en lecture seule"},
      {ErrnoError(EXDEV), "impossible de déplacer d'un système de fichiers à un autre"},
      {ErrnoError(EOPNOTSUPP), "opération non prise en charge par ce système de fichiers"},
      {ErrnoError(ENOSYS), "fonction non prise en charge par le système"},
      {FileErrc::kNotARegularFile, "ce n'est ni un fichier ordinaire ni un lien"},
      {FileErrc::kOutsideTree, "le chemin mène hors du dossier de recherche"},
      {FileErrc::kIsAFolder, "c'est un dossier"},
      {FileErrc::kLinkNotRemoved,
       "c'est un lien, qui n'a pas pu être enlevé ; ce vers quoi il mène est gardé"},
      {FileErrc::kRootMoved,
       "le dossier de recherche a été déplacé ou remplacé depuis la recherche"},
      {FileErrc::kFolderMoved,
       "son dossier n'est plus celui que la recherche a parcouru (il a été déplacé ou remplacé) : "
       "le programme n'y change plus rien"},
      {FileErrc::kSpellingTwins,
       "le dossier tient aussi ce nom sous une autre casse, et ce système de fichiers peut prendre "
       "l'un pour l'autre : rien n'est changé"},
  };
  for (const auto& c : cases) {
    // The category's own message only labels the failing row; the expected text never comes from
    // it.
    SCOPED_TRACE(c.error.message());
    // EXPECT rather than ASSERT, so one wrong sentence doesn't hide the rows after it.
    EXPECT_EQ(FileErrorReason(c.error), c.reason);
  }
}

TEST(FileErrorReason, ACodeWithoutAnyTextIsGivenByItsNumber) {
  // A code is a number plus its category, so 99 has to lack a text in this category only. If it
  // gains one there, this test needs another unused number.
  EXPECT_EQ(FileErrorReason(std::error_code(99, platform::ProgramErrorCategory())),
            "erreur système n° 99");
}

}  // namespace
}  // namespace oxl::core
