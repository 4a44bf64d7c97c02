// The command line's own texts, in French like the rest of the program. The messages the window
// shows come from core/texts.h, unchanged.
#pragma once

#include <string>
#include <string_view>

#include "core/texts.h"

namespace oxl::cli::texts {

// Holds the French wording of the command line as constants and small functions that only build
// strings; printing is left to the caller. The texts come in two shapes. Usage errors are bare
// fragments, without the "oxl : " prefix or a line end, and UsageMessage wraps them. The messages
// about the root, folders, output, skipped entries and kept files are already complete lines, with
// prefix and newline. The dry-run labels are line beginnings, to be followed by a path. This help
// text repeats option values, dry-run labels and operand lists defined further down, so a change
// to one must be made in both places.
inline constexpr std::string_view kHelp =
    "Utilisation :\n"
    "  oxl search  RACINE FILTRE         [--null] [--count]\n"
    "  oxl copy    RACINE FILTRE SOURCE  [--skip CHEMIN]... [--overwrite ask|yes|no]\n"
    "                                    [--dry-run [--null]]\n"
    "  oxl delete  RACINE FILTRE         [--skip CHEMIN]... [--dry-run [--null]]\n"
    "  oxl replace RACINE FILTRE SOURCE  [--skip CHEMIN]... [--overwrite ask|yes|no]\n"
    "                                    [--dry-run [--null]]\n"
    "  oxl --help | help | --version\n"
    "\n"
    "Cherche sous le dossier RACINE tous les dossiers (FILTRE sans point) ou tous les fichiers\n"
    "(FILTRE avec un point) dont le chemin complet contient FILTRE, sans tenir compte des\n"
    "majuscules, comme le bouton « Chercher » d'OXL-Util, puis lance au plus une commande sur ce\n"
    "qui a été trouvé. Le chemin complet compte la racine elle-même : sous /srv/public, le\n"
    "filtre « public » trouve tous les dossiers.\n"
    "\n"
    "Commandes :\n"
    "  search   écrit chaque dossier ou fichier trouvé, un par ligne, dès qu'il est trouvé,\n"
    "           dans l'ordre de la fenêtre\n"
    "  copy     copie le fichier SOURCE dans chaque dossier trouvé (filtre sans point)\n"
    "  delete   supprime définitivement chaque fichier trouvé (filtre avec un point), sans\n"
    "           question et sans passer par la corbeille\n"
    "  replace  met le fichier SOURCE à la place de chaque fichier trouvé (filtre avec un point)\n"
    "Le nombre trouvé, copié, supprimé ou remplacé est écrit en dernier sur la sortie d'erreur.\n"
    "Un chemin qui contient un caractère de contrôle (un saut de ligne…) est écrit échappé\n"
    "(\\n, \\t, \\\\) ; avec --null, chaque chemin est écrit tel quel.\n"
    "\n"
    "Options :\n"
    "  --null            termine chaque chemin écrit par un caractère NUL (search, --dry-run)\n"
    "  --count           écrit seulement le nombre trouvé, sur la sortie standard (search)\n"
    "  --skip CHEMIN     laisse de côté l'entrée CHEMIN, écrite exactement comme search la\n"
    "                    liste ; peut être répétée (aussi --skip=CHEMIN)\n"
    "  --overwrite ask   demande avant de remplacer un fichier existant (par défaut quand\n"
    "                    l'entrée standard est un terminal)\n"
    "  --overwrite yes   remplace les fichiers existants sans demander\n"
    "  --overwrite no    garde les fichiers existants (par défaut sans terminal)\n"
    "                    (aussi --overwrite=ask, --overwrite=yes, --overwrite=no)\n"
    "  --dry-run         écrit chaque fichier que la commande écrirait, écraserait ou\n"
    "                    supprimerait, sans rien changer, une ligne chacun :\n"
    "                      écrit CHEMIN      un nouveau fichier\n"
    "                      écrase CHEMIN     un fichier existant remplacé\n"
    "                      garde CHEMIN      un fichier existant que --overwrite no garde\n"
    "                      supprime CHEMIN   un fichier supprimé\n"
    "                    avec --overwrite ask, « écrase? » et « supprime? » : seulement si la\n"
    "                    réponse est oui\n"
    "  --help            affiche cette aide\n"
    "  --version         affiche la version\n"
    "\n"
    "État de sortie :\n"
    "  0  toutes les opérations ont été faites (aussi quand rien n'a été trouvé)\n"
    "  1  au moins une opération n'a pas été faite : échec, fichier gardé, dossier de l'arbre\n"
    "     illisible, écriture impossible sur la sortie standard\n"
    "  2  erreur d'utilisation, ou condition préalable non remplie (RACINE absente ou\n"
    "     illisible, filtre, fichier source, commande non disponible pour ce qui a été\n"
    "     trouvé)\n";

inline std::string Version(std::string_view version) {
  // The explicit std::string is needed because a string_view cannot be joined to a literal with +.
  // A version of "1.2" gives "oxl (OXL-Util) 1.2" and a newline.
  return "oxl (OXL-Util) " + std::string(version) + "\n";
}

// Usage errors. Each ends with the pointer to the help.
inline std::string UsageMessage(const std::string& what) {
  // `what` must be a bare fragment. UnknownOption("--foo") passed through here gives "oxl : option
  // inconnue « --foo »", then the help pointer on a second line. The string_view constants do not
  // convert implicitly to std::string, so they have to be converted explicitly to be passed.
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
  // The accepted values are spelled out in the message itself, so a new value must be added here
  // as well as in kHelp.
  return "valeur inconnue « " + value + " » pour --overwrite (ask, yes ou no)";
}
inline std::string WrongArguments(const std::string& command, const std::string& expected) {
  // `expected` completes the sentence: "search" with kRootAndFilter reads "« oxl search » attend
  // RACINE FILTRE".
  return "« oxl " + command + " » attend " + expected;
}
// The operands of search and delete, named and ordered as in the synopsis of kHelp.
inline constexpr std::string_view kRootAndFilter = "RACINE FILTRE";
// The operands of copy and replace, which also need a source file.
inline constexpr std::string_view kRootFilterSource = "RACINE FILTRE SOURCE";
inline constexpr std::string_view kEmptyRoot = "le dossier RACINE est vide";
inline constexpr std::string_view kAskNeedsTerminal =
    "--overwrite ask demande un terminal sur l'entrée standard";

// The search root, checked before the walk.
inline std::string RootMissing(const std::string& root) {
  // Already a whole line: passing it through UsageMessage would print the "oxl : " prefix twice.
  return "oxl : le dossier RACINE « " + root + " » n'existe pas\n";
}
inline std::string RootNotAFolder(const std::string& root) {
  return "oxl : RACINE « " + root + " » n'est pas un dossier\n";
}
inline std::string RootUnreadable(const std::string& root) {
  return "oxl : le dossier RACINE « " + root + " » ne peut pas être lu\n";
}
// A folder of the tree that the walk could not read: it goes on without it.
inline std::string FolderUnreadable(std::string_view folder) {
  // Built with append because `folder` is a string_view, which + does not accept here. Its
  // characters are copied into the result, so the view need only stay valid during the call.
  std::string text("oxl : le dossier « ");
  text.append(folder).append(" » ne peut pas être lu : il est laissé de côté\n");
  return text;
}

// Standard output.
inline constexpr std::string_view kEscapedPaths =
    "oxl : des chemins contiennent des caractères de contrôle : ils sont écrits échappés (\\n, "
    "\\t, \\\\) ; --null les écrit tels quels\n";
// `reason` is inserted as given and should carry no line end of its own; WriteOutput supplies such
// a text, in French, when it returns kFailed.
inline std::string OutputFailed(const std::string& reason) {
  return "oxl : erreur d'écriture sur la sortie standard : " + reason + "\n";
}

// What a dry run says of each file.
inline constexpr std::string_view kWouldWrite = "écrit ";
inline constexpr std::string_view kWouldOverwrite = "écrase ";
// The question mark tells that the outcome depends on the answer given under --overwrite ask. The
// final space, as in the other labels, separates the label from the path.
inline constexpr std::string_view kWouldAskToOverwrite = "écrase? ";
inline constexpr std::string_view kWouldKeep = "garde ";
inline constexpr std::string_view kWouldDelete = "supprime ";
// For a deletion that happens only if the answer is yes, whereas kWouldDelete announces one that
// depends on no answer.
inline constexpr std::string_view kWouldAskToDelete = "supprime? ";

// Preconditions of the commands that the window shows as a greyed button.
inline std::string NotInList(const std::string& path) {
  return "oxl : « " + path + " » (--skip) ne figure pas dans la liste trouvée\n";
}
// A command the window would show greyed, and what it needs.
inline std::string Unavailable(std::string_view caption, std::string_view needs) {
  // `needs` follows "il faut" directly, so it must be a noun phrase in lower case without a final
  // full stop, as kCopyNeeds and kFileCommandNeeds are.
  std::string text("oxl : « ");
  text.append(caption).append(" » n'est pas disponible : il faut ").append(needs).append("\n");
  return text;
}
inline constexpr std::string_view kCopyNeeds =
    "une recherche de dossiers (filtre sans point) dont le premier dossier trouvé existe";
// One text serves both delete and replace, since each works on found files and so needs a filter
// with a dot.
inline constexpr std::string_view kFileCommandNeeds =
    "une recherche de fichiers (filtre avec un point) dont le premier fichier trouvé existe";

// An existing file that --overwrite=no (or a script's default) keeps.
inline std::string Kept(const std::string& path) {
  return "oxl : « " + path + " » existe déjà : il est gardé (--overwrite yes le remplacerait)\n";
}

// The overwrite question on the terminal: the window's question and the answers it takes.
inline std::string OverwritePrompt(const std::string& path) {
  // No newline at the end, so the answer is typed on the same line as the question. The capital N
  // follows the terminal convention for marking "no" as the default. The `core::` qualifier
  // matters: a plain `texts::` would name this file's own namespace.
  return core::texts::OverwriteQuestion(path) + " (o/N) ";
}

}  // namespace oxl::cli::texts
