// The command line's own texts, in French like the rest of the program. The messages the window
// shows come from core/texts.h, unchanged.
#pragma once

#include <string>
#include <string_view>

#include "core/texts.h"

namespace oxl::cli::texts {

inline constexpr std::string_view kHelp =
    "Utilisation :\n"
    "  oxl search  RACINE FILTRE         [--null]\n"
    "  oxl copy    RACINE FILTRE SOURCE  [--skip CHEMIN]... [--overwrite=ask|yes|no] [--dry-run]\n"
    "  oxl delete  RACINE FILTRE         [--skip CHEMIN]... [--dry-run]\n"
    "  oxl replace RACINE FILTRE SOURCE  [--skip CHEMIN]... [--overwrite=ask|yes|no] [--dry-run]\n"
    "  oxl --help | --version\n"
    "\n"
    "Cherche sous le dossier RACINE tous les dossiers (FILTRE sans point) ou tous les fichiers\n"
    "(FILTRE avec un point) dont le chemin contient FILTRE, sans tenir compte des majuscules,\n"
    "comme le bouton « Chercher » d'OXL-Util, puis lance au plus une commande sur ce qui a été\n"
    "trouvé.\n"
    "\n"
    "Commandes :\n"
    "  search   écrit chaque dossier ou fichier trouvé, un par ligne, dans l'ordre de la fenêtre\n"
    "  copy     copie le fichier SOURCE dans chaque dossier trouvé (filtre sans point)\n"
    "  delete   supprime définitivement chaque fichier trouvé (filtre avec un point), sans\n"
    "           question et sans passer par la corbeille\n"
    "  replace  met le fichier SOURCE à la place de chaque fichier trouvé (filtre avec un point)\n"
    "Le nombre trouvé, copié, supprimé ou remplacé est écrit en dernier sur la sortie d'erreur.\n"
    "\n"
    "Options :\n"
    "  --null           termine chaque chemin trouvé par un caractère NUL (search)\n"
    "  --skip CHEMIN    laisse de côté l'entrée CHEMIN, écrite exactement comme search la\n"
    "                   liste ; peut être répétée\n"
    "  --overwrite=ask  demande avant de remplacer un fichier existant (par défaut quand\n"
    "                   l'entrée standard est un terminal)\n"
    "  --overwrite=yes  remplace les fichiers existants sans demander\n"
    "  --overwrite=no   garde les fichiers existants (par défaut sans terminal)\n"
    "  --dry-run        écrit ce qui serait copié, supprimé ou remplacé, sans rien changer\n"
    "  --help           affiche cette aide\n"
    "  --version        affiche la version\n"
    "\n"
    "État de sortie :\n"
    "  0  toutes les opérations ont été faites\n"
    "  1  au moins une opération a échoué\n"
    "  2  erreur d'utilisation, ou condition préalable non remplie (filtre, fichier source,\n"
    "     commande non disponible pour ce qui a été trouvé)\n";

inline std::string Version(std::string_view version) {
  return "oxl (OXL-Util) " + std::string(version) + "\n";
}

// Usage errors. Each ends with the pointer to the help.
inline std::string UsageMessage(const std::string& what) {
  return "oxl : " + what + "\nPour l'aide : oxl --help\n";
}
inline constexpr std::string_view kNoCommand = "commande manquante";
inline std::string UnknownCommand(const std::string& word) {
  return "commande inconnue « " + word + " »";
}
inline std::string UnknownOption(const std::string& option) {
  return "option inconnue « " + option + " »";
}
inline std::string MissingValue(const std::string& option) {
  return "l'option « " + option + " » demande une valeur";
}
inline std::string UnknownOverwrite(const std::string& value) {
  return "valeur inconnue « " + value + " » pour --overwrite (ask, yes ou no)";
}
inline std::string WrongArguments(const std::string& command, const std::string& expected) {
  return "« oxl " + command + " » attend " + expected;
}
inline constexpr std::string_view kRootAndFilter = "RACINE FILTRE";
inline constexpr std::string_view kRootFilterSource = "RACINE FILTRE SOURCE";
inline constexpr std::string_view kEmptyRoot = "le dossier RACINE est vide";
inline constexpr std::string_view kAskNeedsTerminal =
    "--overwrite=ask demande un terminal sur l'entrée standard";

// Preconditions of the commands that the window shows as a greyed button.
inline std::string NotInList(const std::string& path) {
  return "oxl : « " + path + " » (--skip) ne figure pas dans la liste trouvée\n";
}
// A command the window would show greyed, and what it needs.
inline std::string Unavailable(std::string_view caption, std::string_view needs) {
  std::string text("oxl : « ");
  text.append(caption).append(" » n'est pas disponible : il faut ").append(needs).append("\n");
  return text;
}
inline constexpr std::string_view kCopyNeeds =
    "une recherche de dossiers (filtre sans point) dont le premier dossier trouvé existe";
inline constexpr std::string_view kFileCommandNeeds =
    "une recherche de fichiers (filtre avec un point) dont le premier fichier trouvé existe";

// An existing file that --overwrite=no (or a script's default) keeps.
inline std::string Kept(const std::string& path) {
  return "oxl : « " + path + " » existe déjà : il est gardé (--overwrite=yes le remplacerait)\n";
}

// The overwrite question on the terminal: the window's question and the answers it takes.
inline std::string OverwritePrompt(const std::string& path) {
  return core::texts::OverwriteQuestion(path) + " (o/N) ";
}

}  // namespace oxl::cli::texts
