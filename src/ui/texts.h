// Every text the program shows, in French, in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace oxl::ui::texts {

inline constexpr std::string_view kChooseFilterFirst =
    "Choisir un filtre de recherche au préalable";
inline constexpr std::string_view kChooseFileFirst = "Choisir un fichier au préalable";
inline constexpr std::string_view kErrorTitle = "Erreur";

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

}  // namespace oxl::ui::texts
