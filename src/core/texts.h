// Every text the program shows, in French, in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace oxl::core::texts {

inline constexpr std::string_view kChooseFilterFirst =
    "Choisir un filtre de recherche au préalable";
inline constexpr std::string_view kChooseFileFirst = "Choisir un fichier au préalable";
inline constexpr std::string_view kErrorTitle = "Erreur";
inline constexpr std::string_view kPickFolderTitle = "Sélectionner un répertoire";

// The window, its controls and its actions.
inline constexpr std::string_view kWindowCaption = "OXL-Util";
inline constexpr std::string_view kFilterLabel = "Filtre de recherche";
inline constexpr std::string_view kSelectCaption = "...";
inline constexpr std::string_view kSelectButtonHint = "fichier à copier";
inline constexpr std::string_view kSelectFileHint = "Sélectionne le fichier à copier ou remplacer";
inline constexpr std::string_view kSearchCaption = "Chercher";
inline constexpr std::string_view kSearchHint = "Chercher des dossiers ou fichiers selon le filtre";
inline constexpr std::string_view kCopyCaption = "Copier";
inline constexpr std::string_view kCopyHint = "copie le fichier dans tous les dossiers";
inline constexpr std::string_view kDeleteCaption = "Supprimer";
inline constexpr std::string_view kDeleteHint = "supprime les fichiers trouvés";
inline constexpr std::string_view kReplaceCaption = "Remplacer";
inline constexpr std::string_view kReplaceHint =
    "remplacer les fichiers trouvés par le fichier sélectionné";
inline constexpr std::string_view kListHint = "cliquer sur un élément pour activer/desactiver";

// What a screen reader says of a found entry switched off (its description); an active entry
// has none.
inline constexpr std::string_view kInactiveEntryDescription = "désactivé";
// Where a row's value tells its state (Windows, as a list of check boxes): an active entry.
inline constexpr std::string_view kActiveEntryValue = "activé";
// The list header that shows the search root and opens the folder picker: its name is these
// words then the root; its action.
inline constexpr std::string_view kRootHeaderName = "Dossier de recherche : ";
inline constexpr std::string_view kRootHeaderAction = "Choisir le dossier de recherche";

// What a screen reader calls the controls that show no text of their own: the list, and the
// status bar's parts and the source file's label while they are empty.
inline constexpr std::string_view kListName = "Dossiers ou fichiers trouvés";
inline constexpr std::string_view kHintPartName = "Aide";
inline constexpr std::string_view kCountPartName = "Résultat";
inline constexpr std::string_view kProgressPartName = "Progression";
inline constexpr std::string_view kNoSourceFileName = "Aucun fichier à copier";

// Count texts of the status bar: the count in decimal, then the words.
inline std::string FoldersFound(std::size_t n) {
  return std::to_string(n) + " dossier(s) trouvé(s)";
}
inline std::string FilesFound(std::size_t n) {
  return std::to_string(n) + " fichier(s) trouvé(s)";
}
inline std::string FilesCopied(std::size_t n) {
  return std::to_string(n) + " fichier(s) copié(s)";
}
inline std::string FilesDeleted(std::size_t n) {
  return std::to_string(n) + " fichier(s) supprimé(s)";
}
inline std::string FilesReplaced(std::size_t n) {
  return std::to_string(n) + " fichier(s) remplacé(s)";
}
// A command stopped before its last entry (Échap, or a folder that moved) says so before its
// count, as a stopped search says « Recherche interrompue ».
inline constexpr std::string_view kCopyStopped = "Copie interrompue";
inline constexpr std::string_view kDeleteStopped = "Suppression interrompue";
inline constexpr std::string_view kReplaceStopped = "Remplacement interrompu";
inline std::string StoppedCount(std::string_view stopped, const std::string& count) {
  return std::string(stopped) + " : " + count;
}

// The question before a copy replaces an existing file (yes / no), and its box's title.
inline constexpr std::string_view kOverwriteTitle = "Confirmer le remplacement";
inline std::string OverwriteQuestion(const std::string& path) {
  return "Le fichier « " + path + " » existe déjà. Voulez-vous le remplacer ?";
}

// Failed file operations: the path, then the reason (core::FileErrorReason).
inline std::string CannotDelete(const std::string& path, const std::string& reason) {
  return "Impossible de supprimer « " + path + " » : " + reason;
}
inline std::string CannotCopy(const std::string& source, const std::string& dest,
                              const std::string& reason) {
  return "Impossible de copier « " + source + " » vers « " + dest + " » : " + reason;
}
inline std::string CannotReplace(const std::string& path, const std::string& reason) {
  return "Impossible de remplacer « " + path + " » : " + reason;
}
// A listed file that a folder has replaced since the search: it is not removed.
inline std::string NowAFolder(const std::string& path) {
  return "« " + path + " » est maintenant un dossier : il n'est pas supprimé";
}
// A folder being removed holds the mount point of another file system: it stays, not emptied.
inline std::string MountPointKept(const std::string& path) {
  return "« " + path +
         " » est le point de montage d'un autre système de fichiers : il n'est pas vidé";
}
// A folder of the search (its root, or the folder of an entry) is no longer the one the search
// walked: the command starts no entry more. Only the entries already at work when it changed
// can have reached the folder put in its place; the sentence says so, as it is.
// Said before a command where the share's client keeps what it shows of the server's folders.
inline std::string FoldersCannotBeChecked(const std::string& client) {
  return "Ce partage passe par " + client +
         ", qui répond de ce qu'il garde en mémoire : le programme ne peut pas vérifier que ses "
         "dossiers sont toujours ceux que la recherche a parcourus. Si quelqu'un les déplace sur "
         "le serveur pendant la commande, elle peut agir dans les dossiers mis à leur place";
}
inline constexpr std::string_view kNotTheWalkedFolder =
    "ce n'est plus le dossier que la recherche a parcouru : il a été déplacé ou remplacé";
inline std::string StoppedFolderMoved(const std::string& folder, const std::string& reason) {
  return "Commande arrêtée : « " + folder + " » : " + reason +
         ". Aucune entrée n'a été commencée depuis ; seules celles déjà en cours à ce moment ont "
         "pu agir dans le dossier mis à sa place. Relancez la recherche";
}
// Where a failed step left data under one of the program's own names, added to its report.
inline std::string OldFileWaits(const std::string& path) {
  return " ; l'ancien fichier est gardé sous « " + path + " »";
}
inline std::string CopyLeftAt(const std::string& path) {
  return " ; la copie inachevée reste sous « " + path + " »";
}
inline std::string CopyOntoItself(const std::string& source, const std::string& dest) {
  return CannotCopy(source, dest, "c'est le même fichier");
}

// Long work: the progress part of the status bar, the report of failures, the list's menu.
// Numbers are grouped by thousands with a no-break space, as French writes them.
inline std::string GroupedNumber(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      grouped += "\u00a0";
    grouped += digits[i];
  }
  return grouped;
}
inline std::string SearchProgress(std::size_t folders, std::size_t found) {
  return GroupedNumber(folders) + " dossier(s) lu(s), " + GroupedNumber(found) + " trouvé(s)";
}
inline constexpr std::string_view kSearchStopped = "Recherche interrompue";
// After a search, above the folders it could not read.
inline std::string FoldersUnreadable(std::size_t n) {
  return n > 1 ? GroupedNumber(n) +
                     " dossiers n'ont pas pu être lus : ce qu'ils contiennent manque à la liste"
               : "1 dossier n'a pas pu être lu : ce qu'il contient manque à la liste";
}
// A search the process could not carry on: no file handle was left to open `folder` with.
inline std::string SearchOutOfHandles(std::string_view folder) {
  std::string text("Recherche arrêtée au dossier « ");
  text.append(folder).append(" » : trop de fichiers ouverts");
  return text;
}
// Beside the progress while the work runs.
inline constexpr std::string_view kEscapeToStop = "Échap pour arrêter";
// The entries of a command finished so far, whatever their outcome, out of its active entries.
inline std::string CommandProgress(std::size_t done, std::size_t total) {
  return GroupedNumber(done) + " / " + GroupedNumber(total);
}
inline std::string FailureSummary(std::size_t failed, std::size_t operations) {
  return GroupedNumber(failed) + (failed > 1 ? " opérations sur " : " opération sur ") +
         GroupedNumber(operations) + (failed > 1 ? " n'ont pas abouti" : " n'a pas abouti");
}
inline constexpr std::string_view kYesToAllButton = "Oui pour tous";
inline constexpr std::string_view kNoToAllButton = "Non pour tous";
inline constexpr std::string_view kMenuChooseRoot = "Choisir le dossier de recherche…";
inline constexpr std::string_view kMenuToggleSelection = "Activer / désactiver la sélection";
inline constexpr std::string_view kMenuCopyPaths = "Copier les chemins";

// The kinds of entries in the file dialogs' Type column: a folder, a file by its extension
// (upper-cased, may be empty).
inline constexpr std::string_view kFolderKind = "Dossier";
inline std::string FileKind(const std::string& extension) {
  return extension.empty() ? std::string("Fichier") : "Fichier " + extension;
}

// Button texts of the message boxes, and the message of an unforeseen failure.
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kYesButton = "Oui";
inline constexpr std::string_view kNoButton = "Non";
inline constexpr std::string_view kUnexpectedError = "Erreur inattendue";

}  // namespace oxl::core::texts
