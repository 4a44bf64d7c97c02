// The dry run and the real run take each decision on an entry's status the same way: for every
// kind of entry a link can make on Linux, what the dry run names is what the primitive then does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileops/dry_run.h"
#include "fileops/shell_file_ops.h"
#include "platform/fileops/file_ops.h"
#include "support/recording_view.h"
#include "support/temp_tree.h"

namespace oxl::fileops {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// source/modele.txt, and beside it one folder a case, each holding at `name` what the case says.
void Lay(const TempTree& tree) {
  tree.File("source/modele.txt", "modele");
  tree.File("fichier/modele.txt", "ancien");
  tree.Folder("dossier/modele.txt");
  tree.File("dossier/modele.txt/dedans.txt", "garde");
  tree.Folder("lien-fichier");
  fs::create_symlink(tree.FsPath("source/modele.txt"), tree.FsPath("lien-fichier/modele.txt"));
  tree.Folder("lien-dossier");
  tree.File("cible/dedans.txt", "garde");
  fs::create_directory_symlink(tree.FsPath("cible"), tree.FsPath("lien-dossier/modele.txt"));
  tree.Folder("lien-mort");
  fs::create_symlink(tree.FsPath("nulle-part"), tree.FsPath("lien-mort/modele.txt"));
  tree.Folder("vide");
}

struct Case {
  const char* folder;
  bool copy_planned;    // the dry run of Copy names the file
  bool delete_planned;  // the dry run of Delete of the listed file names it
};

TEST(DryRunPosix, NamesWhatTheCopyAndTheDeleteThenDoForEachKindOfEntry) {
  const std::vector<Case> cases = {
      {"fichier", true, true},        // a file: overwritten, deleted
      {"dossier", false, false},      // a folder stands at the name: refused, kept
      {"lien-fichier", false, true},  // a link to the source itself: the same file; the link goes
      {"lien-dossier", true, true},   // a link to a folder: the link itself, never what it holds
      {"lien-mort", true, true},      // a dangling link: still an entry, which goes
      {"vide", true, false},          // nothing there: written; nothing to delete
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    TempTree tree;
    Lay(tree);
    const std::string folder = tree.Path(c.folder) + "/";
    const std::string listed = folder + "modele.txt";
    const std::vector<PlannedChange> copy =
        PlanCopy(tree.Path("source/modele.txt"), folder, ExistingFiles::kOverwrite);
    EXPECT_EQ(!copy.empty(), c.copy_planned);
    EXPECT_EQ(!PlanDelete(listed).empty(), c.delete_planned);

    test::RecordingView view;
    view.overwrite_answers = {true};
    const EntryOutcome copied = ShellCopyFile(view, tree.Path("source/modele.txt"), listed);
    EXPECT_EQ(copied == EntryOutcome::kDone, c.copy_planned);
    if (c.copy_planned) {
      EXPECT_EQ(tree.Read(std::string(c.folder) + "/modele.txt"), "modele");
    }
    EXPECT_EQ(tree.Read("source/modele.txt"), "modele");
    EXPECT_EQ(tree.Read("cible/dedans.txt"), "garde");

    // The delete of a listed file, run on a fresh tree: it removes exactly what the plan names.
    TempTree again;
    Lay(again);
    const std::string listed_again = again.Path(c.folder) + "/modele.txt";
    test::RecordingView delete_view;
    (void)ShellDeletePath(delete_view, listed_again, platform::TreeScope::Anywhere(),
                          platform::Removal::kFileOnly);
    EXPECT_EQ(!platform::EntryExists(listed_again) && delete_view.file_errors.empty(),
              c.delete_planned)
        << (delete_view.file_errors.empty() ? "" : delete_view.file_errors.front());
    EXPECT_EQ(again.Read("source/modele.txt"), "modele");
    EXPECT_EQ(again.Read("cible/dedans.txt"), "garde");
  }
}

}  // namespace
}  // namespace oxl::fileops
