// oxl in a script's hands where the tree cannot be read whole: a folder that cannot be opened, a
// listing that fails at once or midway, and a process left almost without file handles.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/oxl_process_posix.h"
#include "cli/oxl_program.h"
#include "core/texts.h"
#include "support/caseless_mount.h"
#include "support/permissions_posix.h"
#include "support/temp_tree.h"

namespace oxl::test {
namespace {

TEST(OxlPosix, AnUnreadableFolderIsNamedAndTheRestOfTheWalkGoesOnWithStatusOne) {
  TempTree tree;
  tree.File("sites/a/public/logo.txt");
  tree.File("sites/locked/public/logo.txt");
  tree.File("sites/z/public/logo.txt");
  tree.File("source/modele.txt", "new");
  ::chmod(tree.Path("sites/locked").c_str(), 0);
  ::chmod(tree.Root().c_str(), 0755);  // the temporary tree is root's own otherwise
  const std::string locked = tree.Path("sites/locked") + "/";
  const std::string message = "oxl : le dossier « " + locked + " » ne peut pas être lu";

  const Finished search = RunOxl({"search", tree.Root(), "logo.txt"}, {"", true});
  if (search.status == kNoPlainUser)
    GTEST_SKIP() << "root's override of permissions cannot be given up here";
  EXPECT_EQ(search.status, kFailed) << search.error;
  EXPECT_NE(search.error.find(message), std::string::npos) << search.error;
  EXPECT_EQ(Split(search.output).size(), 2u);
  EXPECT_EQ(LastLine(search.error), core::texts::FilesFound(2));

  // A command acts on what was found and still ends with status 1.
  const Finished copy =
      RunOxl({"copy", tree.Path("sites"), "public", tree.Path("source/modele.txt")}, {"", true});
  EXPECT_EQ(copy.status, kFailed) << copy.error;
  EXPECT_NE(copy.error.find(message), std::string::npos) << copy.error;
  EXPECT_EQ(LastLine(copy.error), core::texts::FilesCopied(2));

  // A root that cannot be read is no search at all.
  const Finished root = RunOxl({"search", tree.Path("sites/locked"), "logo.txt"}, {"", true});
  ::chmod(tree.Path("sites/locked").c_str(), 0755);
  EXPECT_EQ(root.status, kUsage);
  EXPECT_NE(root.error.find("ne peut pas être lu"), std::string::npos) << root.error;
  EXPECT_EQ(root.output, "");
  EXPECT_EQ(tree.Read("sites/a/public/modele.txt"), "new");
}

TEST(OxlPosix, AFolderWhoseListingFailsIsNamedAndEndsWithStatusOneOrTwoAtTheRoot) {
  // Reads that fail at once (as on a WebDAV mount) or after a first batch.
  std::string why_not;
  const auto mount = CaselessMount::StartLatencyMirror(why_not, /*failing_lists=*/true);
  if (!mount)
    GTEST_SKIP() << why_not;
  const auto stored_file = [&](const std::string& relative, const std::string& content) {
    std::filesystem::create_directories(mount->StoredPath(relative).parent_path());
    std::ofstream(mount->StoredPath(relative)) << content;
  };
  for (const std::string site : {"a", "unlistable", "b/cut-short", "c"})
    stored_file(site + "/public/cible.txt", "old");
  for (int i = 0; i < 150; ++i)
    stored_file("b/cut-short/" + std::string(40, 'n') + std::to_string(i), "");
  const std::string root = mount->Root();
  const auto named = [](const Finished& run, const std::string& folder) {
    return run.error.find("« " + folder + " » ne peut pas être lu") != std::string::npos;
  };

  const Finished search = RunOxl({"search", root, "cible.txt"});
  EXPECT_EQ(search.status, kFailed) << search.error;
  EXPECT_TRUE(named(search, root + "unlistable/")) << search.error;
  EXPECT_TRUE(named(search, root + "b/cut-short/")) << search.error;
  EXPECT_EQ(Split(search.output).size(), 2u);
  EXPECT_EQ(LastLine(search.error), core::texts::FilesFound(2));

  // The commands act on what was found, nothing else, and still end with status 1.
  stored_file("source/modele.txt", "new");
  const Finished copy = RunOxl({"copy", root, "public", mount->Path("source/modele.txt")});
  EXPECT_EQ(copy.status, kFailed) << copy.error;
  EXPECT_TRUE(named(copy, root + "unlistable/")) << copy.error;
  EXPECT_EQ(LastLine(copy.error), core::texts::FilesCopied(2));
  const Finished remove = RunOxl({"delete", root, "cible.txt"});
  EXPECT_EQ(remove.status, kFailed) << remove.error;
  EXPECT_TRUE(named(remove, root + "b/cut-short/")) << remove.error;
  EXPECT_EQ(LastLine(remove.error), core::texts::FilesDeleted(2));
  EXPECT_FALSE(std::filesystem::exists(mount->StoredPath("a/public/cible.txt")));
  for (const std::string unread : {"unlistable", "b/cut-short"}) {
    EXPECT_TRUE(std::filesystem::exists(mount->StoredPath(unread + "/public/cible.txt")));
    EXPECT_FALSE(std::filesystem::exists(mount->StoredPath(unread + "/public/modele.txt")));
  }

  // A root that cannot be listed is no search at all.
  for (const std::string unread : {"unlistable", "b/cut-short"}) {
    const Finished at_root = RunOxl({"search", root + unread, "cible.txt"});
    EXPECT_EQ(at_root.status, kUsage) << at_root.error;
    EXPECT_NE(at_root.error.find("ne peut pas être lu"), std::string::npos) << at_root.error;
    EXPECT_EQ(at_root.output, "");
  }
}

TEST(OxlPosix, RunningOutOfFileHandlesStopsTheSearchWithStatusOneAndNoCommandRuns) {
  TempTree tree;
  for (int a = 0; a < 30; ++a) {
    for (int b = 0; b < 100; ++b)
      tree.Folder("t/d" + std::to_string(a) + "/e" + std::to_string(b));
    tree.File("t/d" + std::to_string(a) + "/e7/f.txt");
  }
  const std::string root = tree.Path("t");
  // Hardly a handle beside the standard streams: the search cannot go far.
  StartOptions starved;
  starved.handle_limit = 4;
  const Finished search = RunOxl({"search", root, "f.txt"}, starved);
  EXPECT_EQ(search.status, kFailed) << search.error;
  EXPECT_NE(search.error.find("oxl : Recherche arrêtée au dossier"), std::string::npos)
      << search.error;
  EXPECT_NE(search.error.find("trop de fichiers ouverts"), std::string::npos) << search.error;
  EXPECT_EQ(search.output, "");
  EXPECT_EQ(search.error.find("trouvé"), std::string::npos) << search.error;
  // A command never acts on the part of the tree a stopped search had seen.
  const Finished remove = RunOxl({"delete", root, "f.txt"}, starved);
  EXPECT_EQ(remove.status, kFailed) << remove.error;
  EXPECT_NE(remove.error.find("trop de fichiers ouverts"), std::string::npos) << remove.error;
  EXPECT_TRUE(tree.Exists("t/d0/e7/f.txt"));

  // Short of handles, but with some to spare (beside the standard streams and the pipe that
  // hears Ctrl+C): the search ends with everything found.
  for (const rlim_t limit : {7, 8, 12}) {
    SCOPED_TRACE(limit);
    StartOptions short_of_handles;
    short_of_handles.handle_limit = limit;
    const Finished count = RunOxl({"search", root, "f.txt", "--count"}, short_of_handles);
    EXPECT_EQ(count.status, kDone) << count.error;
    EXPECT_EQ(count.output, "30\n");
  }
}

}  // namespace
}  // namespace oxl::test
