#include "fileops/replace_file.h"

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/dry_run.h"
#include "fileops/entry_spelling.h"
#include "fileops/folder_at_hand.h"
#include "fileops/into_place.h"
#include "fileops/shell_file_ops.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"

namespace oxl::fileops {

namespace {

using platform::FileError;

using platform::EntryStatus;

// The dry run's side of the questions an entry asks: nothing is reported, and the overwrite
// question is answered as the real run will answer it, yes where it will ask.
class PlanningDialogue final : public core::FileOpsDialogue {
 public:
  explicit PlanningDialogue(ExistingFiles existing) : existing_(existing) {}
  bool ConfirmOverwrite(const std::string&) override { return existing_ != ExistingFiles::kKeep; }
  void ReportFileError(const std::string&) override {}
  // What an existing file replaced becomes in the plan, and a deletion after it.
  Change Overwrite() const {
    return existing_ == ExistingFiles::kAsk ? Change::kAskToOverwrite : Change::kOverwrite;
  }
  static Change DeleteAfter(Change overwrite) {
    return overwrite == Change::kAskToOverwrite ? Change::kAskToDelete : Change::kDelete;
  }

 private:
  ExistingFiles existing_;
};

// One entry's decisions, taken once: carried out by the command, or, with a plan, written into
// it for the dry run without changing anything.
class EntryReplacement {
 public:
  EntryReplacement(core::FileOpsDialogue& view, const std::string& source, const std::string& entry,
                   const platform::TreeScope& scope, const PlanningDialogue* planning = nullptr,
                   std::vector<PlannedChange>* plan = nullptr)
      : planning_(planning),
        plan_(plan),
        view_(view),
        source_(source),
        entry_(entry),
        scope_(scope),
        listed_(platform::ExcludeTrailingPathDelimiter(entry)),
        target_(platform::ExtractFilePath(entry) + platform::ExtractFileName(source)),
        source_name_(platform::ExtractFileName(source)),
        folder_entry_(platform::EndsWithPathDelimiter(entry)),
        folder_(scope, listed_) {}

  void Run() {
    const std::string& listed_name = folder_.folder().name();
    source_status_ = platform::StatEntry(source_);
    if (const FileError error = folder_.error(); error) {
      // Nothing is done through a folder that cannot be reached beneath the root; an entry that
      // already is the source needs nothing.
      if (!platform::SameFile(source_status_, platform::StatEntry(entry_)))
        Fail(error);
      return;
    }
    listed_status_ = folder_.folder().Stat(listed_name);
    const NamedEntry listed{listed_name, listed_status_};
    // The source picked through another spelling of the listed file, where identity cannot
    // tell (a share's client): only a source of the listed file's own folder can be one.
    if (platform::SameFile(source_status_, listed_status_) ||
        (platform::ExtractFilePath(source_) == folder_.path() &&
         SameEntrySpelling(folder_, listed, NamedEntry{source_name_, source_status_}))) {
      return;  // it already is the source
    }
    // What ended runs left for the source's name and for the listed one is put right first; a
    // listed entry that was one of those files is then done with.
    if (folder_entry_) {
      if (!Planning())
        RemoveLeftoversOf(target_, scope_);
    } else {
      const bool gone = folder_.SettleLeftoversOf(source_name_, listed_name, Planning());
      if (listed_name != source_name_)
        folder_.SettleLeftoversOf(listed_name, std::string(), Planning());
      if (IsTemporaryNameOf(listed_name, source_name_) && (gone || !listed_status_.Exists()))
        return;
      if (folder_.SettledAny())
        listed_status_ = folder_.StatAsSettled(listed_name);
    }
    if (!folder_entry_ && listed_status_.kind == platform::EntryKind::kFolder) {
      view_.ReportFileError(core::texts::NowAFolder(entry_));
      return;
    }
    // Two spellings of a name side by side, where the client may open one for the other: the
    // one the user switched off could be the one changed.
    if (!folder_entry_ &&
        (folder_.HoldsSpellingTwins(listed_name) || folder_.HoldsSpellingTwins(source_name_))) {
      Fail(platform::FileErrc::kSpellingTwins);
      return;
    }
    target_status_ = folder_entry_                 ? platform::StatEntry(target_)
                     : source_name_ == listed_name ? listed_status_
                                                   : folder_.StatAsSettled(source_name_);
    // The source's name in that folder may be the listed entry itself: the same text, or what
    // the file system takes for the same entry (another letter case where it ignores case).
    // Then the copy simply takes the entry's place, as it would under the same name.
    const bool same_entry = !folder_entry_ && SameEntrySpelling(folder_, listed, Target());
    const bool target_taken = !same_entry && target_status_.Exists();
    if (target_taken) {
      if (platform::SameFile(source_status_, target_status_)) {
        // The source already lives there under its name.
        if (Planning())
          Plan(Change::kDelete, listed_);
        else
          DeleteListedBesideTarget();
        return;
      }
      if (!view_.ConfirmOverwrite(target_)) {
        Plan(Change::kKeep, target_);  // the whole entry stays as it is
        return;
      }
    }
    if (Planning())
      PlanSteps(same_entry, target_taken);
    else if (folder_entry_)
      ReplaceFolder();
    else if (same_entry)
      ReplaceInPlace();
    else
      ReplaceUnderSourceName(target_taken);
  }

 private:
  bool Planning() const { return plan_ != nullptr; }
  void Plan(Change change, const std::string& path) {
    if (plan_ != nullptr)
      plan_->push_back({change, path});
  }

  // The steps below, as the dry run names them.
  void PlanSteps(bool same_entry, bool target_taken) {
    const Change onto_target = target_taken ? planning_->Overwrite() : Change::kWrite;
    if (folder_entry_) {
      // The folder goes first, then the copy goes inside the new, empty folder of its name.
      Plan(PlanningDialogue::DeleteAfter(onto_target), entry_);
      Plan(onto_target, target_);
    } else if (same_entry) {
      // The copy takes the entry's place in one step, without a question.
      Plan(listed_status_.Exists() ? Change::kOverwrite : Change::kWrite, listed_);
    } else {
      Plan(onto_target, target_);
      if (listed_status_.Exists())
        Plan(PlanningDialogue::DeleteAfter(onto_target), listed_);
    }
  }

  void Fail(FileError error, const std::string& note = std::string()) {
    view_.ReportFileError(core::texts::CannotReplace(entry_, core::FileErrorReason(error)) + note);
  }

  NamedEntry Target() const { return NamedEntry{source_name_, target_status_}; }

  // The copy takes the bits of the file it takes the place of: the listed one, or the file of
  // the source's name it replaces; never those of a copy that an earlier run left unfinished.
  platform::CopyRequest Request(bool replace_existing) {
    platform::CopyRequest request;
    request.replace_existing = replace_existing;
    if (!IsTemporaryName(folder_.folder().name())) {
      request.like = listed_;
      request.like_status = listed_status_;
    } else if (replace_existing) {
      request.like = target_;
      request.like_status = target_status_;
    }
    request.temporary = folder_.WaitingNameFor(source_name_);
    return request;
  }

  // The copy is renamed over the listed file in one step; where the source's name is another
  // spelling of it, the file then takes that spelling.
  void ReplaceInPlace() {
    const std::string& listed_name = folder_.folder().name();
    const platform::ChangesInARow row(folder_.folder());
    const PlacedCopy placed =
        PutCopyInPlace(folder_, source_, source_status_, listed_name, Request(true));
    if (placed) {
      Fail(placed.error, WhereDataWaits(placed, folder_.path()));
      return;
    }
    if (source_name_ != listed_name)
      Respell();
  }

  // A file system that ignores letter case may keep the old spelling when a name is renamed to
  // another spelling of itself: the file goes through a name of its own on the way. The file
  // already holds the source: where the file system refuses the renames (Wine over some SMB
  // clients refuses them all), it keeps its old spelling, and the entry is replaced all the same.
  void Respell() {
    const platform::EntryFolder& folder = folder_.folder();
    // A whole copy of the source: the next run gives it the name, should this one be cut off.
    const std::string waiting = folder_.OwnNameFor(source_name_, core::OwnNameKind::kWholeCopy);
    if (const FileError kept = folder.Rename(folder.name(), waiting, false); kept)
      return;
    folder_.Changed();
    // What the source's name may still hold is another name of the old file (a hard link).
    if (const FileError error = folder.Rename(waiting, source_name_, true); error) {
      if (const FileError not_back = folder.Rename(waiting, folder.name(), false); not_back) {
        // The file is left under its waiting name: the report says where it went.
        Fail(error, core::texts::CopyLeftAt(folder_.path() + waiting));
      }
    }
  }

  // The copy takes the source's name, replacing a file of that name only on the user's yes;
  // then the listed name goes, unless it now leads to the copy itself.
  void ReplaceUnderSourceName(bool target_taken) {
    const platform::ChangesInARow row(folder_.folder());
    const PlacedCopy placed =
        PutCopyInPlace(folder_, source_, source_status_, source_name_, Request(target_taken));
    if (placed) {
      Fail(placed.error, WhereDataWaits(placed, folder_.path()));
      return;
    }
    DeleteListedBesideTarget();
  }

  // The listed name goes through the folder resolved for the entry, never through its path
  // again. It is first set aside under a name of the program's own; only once the copy still
  // opens under the source's name does it go. Where both
  // names were one file of the server's (a client that keeps letter case while its server
  // ignores it), setting one aside took the other with it: the file, which holds the copy, takes
  // the source's name back.
  void DeleteListedBesideTarget() {
    const platform::EntryFolder& folder = folder_.folder();
    const std::string& listed_name = folder.name();
    const EntryStatus listed_now = folder.Stat(listed_name);
    if (listed_now.LeadsToFolder()) {
      view_.ReportFileError(core::texts::NowAFolder(listed_));
      return;
    }
    const std::string aside = folder_.OwnNameFor(listed_name, core::OwnNameKind::kOldFile);
    if (const FileError error = folder.Rename(listed_name, aside, false); error) {
      if (!platform::NameMissing(error))
        view_.ReportFileError(RemovalFailureText(listed_, error));
      return;
    }
    folder_.Changed();
    const std::string waits = core::texts::OldFileWaits(folder_.path() + aside);
    if (!folder.OpensNow(source_name_)) {
      // Over what the client may still show under that name, which its server no longer holds.
      if (const FileError error = folder.Rename(aside, source_name_, true); error)
        Fail(error, waits);
      return;
    }
    if (const FileError error = folder.RemoveFile(aside); error) {
      if (const FileError not_back = folder.Rename(aside, listed_name, false); not_back)
        view_.ReportFileError(RemovalFailureText(listed_, error) + waits);
      else
        view_.ReportFileError(RemovalFailureText(listed_, error));
    }
  }

  // A listed folder goes before the copy takes its place, so the copy waits beside it; the copy
  // of a folder entry ending with the delimiter goes inside the new, empty folder.
  void ReplaceFolder() {
    const platform::EntryFolder& folder = folder_.folder();
    const std::string waiting = folder_.WaitingNameFor(source_name_);
    const FileError copied = folder.CopyInto(source_, source_status_, waiting, Request(false));
    folder_.Changed();
    if (copied) {
      Fail(copied);
      return;
    }
    const std::string waiting_path = folder_.path() + waiting;
    if (ShellDeletePath(view_, entry_, scope_) != EntryOutcome::kDone) {
      // The folder stays (its failure is reported): the copy would be a stray file beside it.
      if (const FileError stays = folder.RemoveFile(waiting); stays)
        view_.ReportFileError(RemovalFailureText(waiting_path, stays));
      return;
    }
    // With the folder gone, the waiting copy is all there is: it stays, and the report says where.
    if (const FileError no_chain =
            platform::CreateFolderChain(platform::ExtractFileDir(target_), scope_);
        no_chain) {
      Fail(no_chain, core::texts::CopyLeftAt(waiting_path));
      return;
    }
    if (const FileError error = platform::RenameEntry(waiting_path, target_, true, scope_); error) {
      // The waiting copy goes only if the rename, or a file system that renames in two steps,
      // left a file under the name after all.
      std::string note;
      if (platform::EntryExists(target_)) {
        if (const FileError stays = folder.RemoveFile(waiting); stays)
          note = core::texts::CopyLeftAt(waiting_path);
      }
      Fail(error, note);
    }
  }

  const PlanningDialogue* planning_;
  std::vector<PlannedChange>* plan_;
  core::FileOpsDialogue& view_;
  const std::string& source_;
  const std::string& entry_;
  const platform::TreeScope& scope_;
  const std::string listed_;
  const std::string target_;
  const std::string source_name_;
  const bool folder_entry_;
  FolderAtHand folder_;
  EntryStatus source_status_;
  EntryStatus listed_status_;
  EntryStatus target_status_;
};

}  // namespace

EntryOutcome ReplaceWithSource(core::FileOpsDialogue& view, const std::string& source,
                               const std::string& entry, const platform::TreeScope& scope) {
  // Its steps say what they did only to the user: its failures and its « Non » are its outcome.
  OutcomeHeard heard(view);
  EntryReplacement(heard, source, entry, scope).Run();
  return heard.Outcome();
}

std::vector<PlannedChange> PlanReplace(const std::string& source, const std::string& entry,
                                       ExistingFiles existing) {
  std::vector<PlannedChange> plan;
  if (!platform::SourceFileExists(source))
    return plan;
  PlanningDialogue planning(existing);
  EntryReplacement(planning, source, entry, platform::TreeScope::Anywhere(), &planning, &plan)
      .Run();
  return plan;
}

}  // namespace oxl::fileops
