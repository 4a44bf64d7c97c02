// The command line's own texts, in French like the rest of the program. The messages the window
// shows come from core/texts.h, unchanged.
#pragma once

#include <string>
#include <string_view>

#include "core/texts.h"

namespace oxl::cli::texts {

// Supplies the French wording of the command line: fixed texts as string_view constants, and small
// inline functions that set a path, option or reason into a sentence and return a new string. Two
// shapes live side by side. Fragments, such as the usage errors, carry neither the "oxl : " prefix
// nor a newline and gain both from UsageMessage; complete messages already hold both and would
// show them twice if passed through it or Said. Arguments are inserted exactly as given, so any
// escaping of a path has to happen before the call. The help also spells out words defined further
// down, such as the dry-run verbs, and must change with them.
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
    "Le nombre trouvé, copié, supprimé ou remplacé est écrit en dernier sur la sortie d'erreur ;\n"
    "chaque autre message y commence par « oxl : ». Dans un fichier ou un tube, le texte est\n"
    "en UTF-8 ; sous Windows, chaque ligne y finit par CR LF.\n"
    "Un chemin qui contient un caractère de contrôle (un saut de ligne…) ou, sous Linux, une\n"
    "barre oblique inverse est écrit échappé comme par ls --quoting-style=escape (\\n, \\t,\n"
    "\\ooo, et \\\\ pour « \\ »), de sorte que chaque ligne désigne un seul chemin ; avec --null,\n"
    "chaque chemin est écrit tel quel.\n"
    "Ctrl+C (ou SIGTERM ; sous Windows, Ctrl+Attn) arrête comme Échap dans la fenêtre : aucune\n"
    "entrée n'est plus commencée, celles en cours se terminent, puis le nombre fait est écrit\n"
    "avec « interrompu ». Un second Ctrl+C arrête tout de suite.\n"
    "\n"
    "Options :\n"
    "  --null            termine chaque chemin écrit par un caractère NUL (search, --dry-run)\n"
    "  --count           écrit seulement le nombre trouvé, sur la sortie standard, comme\n"
    "                    grep -c (search)\n"
    "  --skip CHEMIN     laisse de côté l'entrée CHEMIN, écrite comme search la liste (échappée\n"
    "                    ou non) ; un CHEMIN qui désigne deux entrées est refusé ; peut être\n"
    "                    répétée (aussi --skip=CHEMIN)\n"
    "  --overwrite ask   demande avant de remplacer un fichier existant : o (oui), n (non),\n"
    "                    T (oui pour tous), A (non pour tous) ; par défaut quand l'entrée\n"
    "                    standard est un terminal\n"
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
    "     trouvé)\n"
    "  130  arrêté par Ctrl+C (SIGINT)\n"
    "  143  arrêté par SIGTERM (sous Windows, Ctrl+Attn ou la fermeture de la console)\n";

inline std::string Version(std::string_view version) {
  // The string_view is copied into a std::string first because operator+ does not join a literal
  // to a string_view. The result has no "oxl : " prefix: it is the answer asked for, not a
  // message.
  return "oxl (OXL-Util) " + std::string(version) + "\n";
}

// Usage errors. Each ends with the pointer to the help.
inline std::string UsageMessage(const std::string& what) {
  // `what` must come without a final newline, since one is added before the help pointer.
  // "commande manquante" becomes two lines: "oxl : commande manquante", then "Pour l'aide : oxl
  // --help".
  return "oxl : " + what + "\nPour l'aide : oxl --help\n";
}
// Any other message on standard error: the program's name first, as every message there has it.
inline std::string Said(std::string_view message) {
  std::string text("oxl : ");
  // append returns the string itself, which lets push_back follow; push_back returns nothing, so
  // it has to be last. A message that already ends in a newline would leave a blank line.
  text.append(message).push_back('\n');
  return text;
}
// A fragment for UsageMessage. That function takes a std::string, to which a string_view does not
// convert implicitly, so the caller has to build one explicitly.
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
  // The accepted values are written out here and again in the help; a new one has to be added in
  // both places.
  return "valeur inconnue « " + value + " » pour --overwrite (ask, yes ou no)";
}
// `expected` is the operand list alone, without the options. With "copy" and kRootFilterSource the
// result is "« oxl copy » attend RACINE FILTRE SOURCE", still a fragment that needs UsageMessage
// around it.
inline std::string WrongArguments(const std::string& command, const std::string& expected) {
  return "« oxl " + command + " » attend " + expected;
}
inline constexpr std::string_view kRootAndFilter = "RACINE FILTRE";
inline constexpr std::string_view kRootFilterSource = "RACINE FILTRE SOURCE";
inline constexpr std::string_view kEmptyRoot = "le dossier RACINE est vide";
// Concerns ask when it is requested outright: by the help, leaving the option out without a
// terminal means keeping existing files, which asks nothing.
inline constexpr std::string_view kAskNeedsTerminal =
    "--overwrite ask demande un terminal sur l'entrée standard";

// The search root, checked before the walk.
inline std::string RootMissing(const std::string& root) {
  // Unlike the usage errors above, the three root messages are complete lines and do not point to
  // the help: the command was well formed, but the folder it names cannot be used.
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
  // The text is built with append because `folder` is a string_view, which can then be added
  // without a temporary string.
  std::string text("oxl : le dossier « ");
  text.append(folder).append(" » ne peut pas être lu : il est laissé de côté\n");
  return text;
}

// Standard output.
inline constexpr std::string_view kEscapedPaths =
    "oxl : des chemins sont écrits échappés, comme par ls --quoting-style=escape (\\n, \\t, "
    "\\ooo, et \\\\ pour « \\ ») ; --null les écrit tels quels\n";
inline std::string OutputFailed(const std::string& reason) {
  // `reason` closes the line, so it must not bring its own newline.
  return "oxl : erreur d'écriture sur la sortie standard : " + reason + "\n";
}

// What a dry run says of each file.
inline constexpr std::string_view kWouldWrite = "écrit ";
// Each of these verbs ends in a space so that the path can follow directly: "écrase " and
// "/a/b.txt" give "écrase /a/b.txt".
inline constexpr std::string_view kWouldOverwrite = "écrase ";
// The question mark stands before the space, which keeps it part of the verb and apart from the
// path. It marks an outcome that depends on the answer under --overwrite ask.
inline constexpr std::string_view kWouldAskToOverwrite = "écrase? ";
inline constexpr std::string_view kWouldKeep = "garde ";
inline constexpr std::string_view kWouldDelete = "supprime ";
// By the help, delete takes no --overwrite and copy removes nothing, so a deletion that hangs on
// an answer can only belong to replace.
inline constexpr std::string_view kWouldAskToDelete = "supprime? ";

// Preconditions of the commands that the window shows as a greyed button.
inline std::string NotInList(const std::string& path) {
  return "oxl : « " + path + " » (--skip) ne figure pas dans la liste trouvée\n";
}
// A --skip that names two different entries, one as it is and one as written escaped; both
// are named as search writes them.
inline std::string SkipNamesTwo(const std::string& path, const std::string& first,
                                const std::string& second) {
  // `path` is repeated as it was typed, while `first` and `second` must already be in the form
  // search writes: the user is told to copy one of them exactly.
  return "oxl : « " + path + " » (--skip) désigne deux entrées de la liste, « " + first +
         " » et « " + second + " » : donnez l'entrée voulue exactement comme search l'écrit\n";
}

// The source file, checked before the walk.
inline std::string SourceMissing(const std::string& path) {
  return "oxl : le fichier SOURCE « " + path + " » n'existe pas\n";
}
inline std::string SourceLeadsNowhere(const std::string& path) {
  // Kept apart from SourceMissing because the link itself exists; saying that the path does not
  // exist would mislead whoever sees it in a listing.
  return "oxl : SOURCE « " + path + " » est un lien qui ne mène à aucun fichier\n";
}
inline std::string SourceIsAFolder(const std::string& path) {
  return "oxl : SOURCE « " + path + " » est un dossier, pas un fichier\n";
}
inline std::string SourceUnreadable(const std::string& path, const std::string& reason) {
  return "oxl : le fichier SOURCE « " + path + " » ne peut pas être lu : " + reason + "\n";
}

// Ctrl+C or SIGTERM stopped the work: what was done, and that it was stopped.
inline std::string Interrupted(const std::string& count_text) {
  // `count_text` must have no final newline, or the mention would fall on the next line. There is
  // no "oxl : " prefix, because the help exempts the final count from it.
  return count_text + " — interrompu\n";
}
// Complete in itself and prefixed, since unlike Interrupted it carries no count.
inline constexpr std::string_view kDryRunInterrupted = "oxl : essai interrompu\n";
// A command the window would show greyed, and what it needs.
inline std::string Unavailable(std::string_view caption, std::string_view needs) {
  std::string text("oxl : « ");
  // `needs` completes the phrase "il faut", so it has to be a noun phrase with no final period, as
  // the two constants below are.
  text.append(caption).append(" » n'est pas disponible : il faut ").append(needs).append("\n");
  return text;
}
inline constexpr std::string_view kCopyNeeds =
    "une recherche de dossiers (filtre sans point) dont le premier dossier trouvé existe";
// The condition covers the first file found, not the whole list, and the wording says so; it has
// to stay in step with the test that makes the command available.
inline constexpr std::string_view kFileCommandNeeds =
    "une recherche de fichiers (filtre avec un point) dont le premier fichier trouvé existe";

// An existing file that --overwrite=no (or a script's default) keeps.
inline std::string Kept(const std::string& path) {
  return "oxl : « " + path + " » existe déjà : il est gardé (--overwrite yes le remplacerait)\n";
}

// The overwrite question on the terminal: the window's question and the answers it takes, as its
// four buttons: Oui, Non, Oui pour tous, Non pour tous. An empty answer is « Non ».
inline std::string OverwritePrompt(const std::string& path) {
  // Ends in a space with no newline, so the answer is typed on the same line. The letters offered
  // here are repeated in kOverwriteAnswers and in the help, and the three must agree.
  return "oxl : " + core::texts::OverwriteQuestion(path) + " (o/n/T(ous)/A(ucun), n par défaut) ";
}
// Also left without a newline, so that another answer can be typed right after it. It spells out
// all four choices, where the first prompt only abbreviates them.
inline constexpr std::string_view kOverwriteAnswers =
    "oxl : répondez o (oui), n (non), T (oui pour tous) ou A (non pour tous) ";

}  // namespace oxl::cli::texts
