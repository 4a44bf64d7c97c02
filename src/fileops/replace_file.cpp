#include "fileops/replace_file.h"

#include "core/error_reason.h"
#include "core/texts.h"
#include "fileops/entry_spelling.h"
#include "fileops/shell_file_ops.h"
#include "fileops/temporary_name.h"
#include "platform/fileops/file_ops.h"
#include "platform/text/path.h"

namespace oxl::fileops {

namespace {

using platform::FileError;

class EntryReplacement {
 public:
  EntryReplacement(core::FileOpsDialogue& view, const std::string& source, const std::string& entry,
                   const platform::TreeScope& scope)
      : view_(view),
        source_(source),
        entry_(entry),
        scope_(scope),
        listed_(platform::ExcludeTrailingPathDelimiter(entry)),
        target_(platform::ExtractFilePath(entry) + platform::ExtractFileName(source)) {}

  void Run() {
    // The source picked through another spelling of the listed file, where identity cannot
    // tell (a share's client): only a source of the listed file's own folder can be one.
    if (platform::SameFile(source_, entry_) ||
        (platform::ExtractFilePath(source_) == platform::ExtractFilePath(listed_) &&
         SameEntrySpelling(listed_, source_, scope_))) {
      return;  // it already is the source
    }
    const bool folder_entry = platform::EndsWithPathDelimiter(entry_);
    // Copies of the source's name that an earlier run left unfinished go first; a listed entry
    // that was one of them is then done with.
    RemoveLeftoversOf(target_, scope_);
    if (!folder_entry &&
        IsTemporaryNameOf(platform::ExtractFileName(listed_), platform::ExtractFileName(source_)) &&
        !platform::EntryExists(listed_)) {
      return;
    }
    if (!folder_entry && platform::IsFolderEntry(listed_)) {
      view_.ReportFileError(core::texts::NowAFolder(entry_));
      return;
    }
    // The source's name in that folder may be the listed entry itself: the same text, or what
    // the file system takes for the same entry (another letter case where it ignores case).
    // Then the copy simply takes the entry's place, as it would under the same name.
    const bool same_entry = !folder_entry && SameEntrySpelling(listed_, target_, scope_);
    const bool target_taken = !same_entry && platform::EntryExists(target_);
    if (target_taken) {
      if (platform::SameFile(source_, target_)) {
        // The source already lives there under its name.
        DeleteListedBeside(target_);
        return;
      }
      if (!view_.ConfirmOverwrite(target_))
        return;
    }
    if (folder_entry)
      ReplaceFolder();
    else if (same_entry)
      ReplaceInPlace();
    else
      ReplaceUnderSourceName(target_taken);
  }

 private:
  void Fail(FileError error) {
    view_.ReportFileError(core::texts::CannotReplace(entry_, core::FileErrorReason(error)));
  }

  // The copy takes the bits of the file it takes the place of: the listed one, or the file of
  // the source's name it replaces; never those of a copy that an earlier run left unfinished.
  platform::CopyRequest Request(bool replace_existing) const {
    platform::CopyRequest request;
    request.replace_existing = replace_existing;
    request.like = IsTemporaryName(platform::ExtractFileName(listed_))
                       ? (replace_existing ? target_ : std::string())
                       : listed_;
    request.temporary = WaitingPath();
    return request;
  }

  // A free name beside the listed entry, under which a file waits for its last step.
  std::string WaitingPath() const {
    return TemporaryPathIn(platform::ExtractFilePath(listed_), platform::ExtractFileName(source_));
  }

  // The copy is renamed over the listed file in one step; where the source's name is another
  // spelling of it, the file then takes that spelling.
  void ReplaceInPlace() {
    if (const FileError error = platform::CopyIntoPlace(source_, listed_, Request(true), scope_);
        error) {
      Fail(error);
      return;
    }
    if (target_ != listed_)
      Respell();
  }

  // A file system that ignores letter case may keep the old spelling when a name is renamed to
  // another spelling of itself: the file goes through a name of its own on the way. The file
  // already holds the source: where the file system refuses the renames (Wine over some SMB
  // clients refuses them all), it keeps its old spelling, and the entry is replaced all the same.
  void Respell() {
    const std::string waiting = WaitingPath();
    if (platform::RenameEntry(listed_, waiting, false, scope_))
      return;
    if (const FileError error = platform::RenameEntry(waiting, target_, true, scope_); error) {
      if (platform::RenameEntry(waiting, listed_, false, scope_))
        Fail(error);  // the file is left under its waiting name: the report says where it went
    }
  }

  // The copy takes the source's name, replacing a file of that name only on the user's yes;
  // then the listed name goes, unless it now leads to the copy itself.
  void ReplaceUnderSourceName(bool target_taken) {
    if (const FileError error =
            platform::CopyIntoPlace(source_, target_, Request(target_taken), scope_);
        error) {
      Fail(error);
      return;
    }
    DeleteListedBeside(target_);
  }

  // The listed name goes once the folder's listing shows it as an entry of its own beside
  // `kept`; a name that may lead to `kept` (another spelling of it) is never deleted.
  void DeleteListedBeside(const std::string& kept) {
    if (KnownDistinctEntries(listed_, kept, scope_))
      ShellDeletePath(view_, listed_, scope_, platform::Removal::kFileOnly);
    else if (platform::EntryExists(listed_) && !SameEntrySpelling(kept, listed_, scope_))
      Fail(platform::FileErrc::kNotKnownApart);
  }

  // A listed folder goes before the copy takes its place, so the copy waits beside it; the copy
  // of a folder entry ending with the delimiter goes inside the new, empty folder.
  void ReplaceFolder() {
    const std::string waiting = WaitingPath();
    platform::CopyRequest request = Request(false);
    if (const FileError error = platform::CopyIntoPlace(source_, waiting, request, scope_); error) {
      Fail(error);
      return;
    }
    if (!ShellDeletePath(view_, entry_, scope_)) {
      platform::RemoveFile(waiting, scope_);
      return;
    }
    platform::CreateFolderChain(platform::ExtractFileDir(target_), scope_);
    if (const FileError error = platform::RenameEntry(waiting, target_, true, scope_); error) {
      // With the folder gone, the waiting copy is all there is: it goes only if the rename, or
      // a file system that renames in two steps, left a file under the name after all.
      if (platform::EntryExists(target_))
        platform::RemoveFile(waiting, scope_);
      Fail(error);
    }
  }

  core::FileOpsDialogue& view_;
  const std::string& source_;
  const std::string& entry_;
  const platform::TreeScope& scope_;
  const std::string listed_;
  const std::string target_;
};

}  // namespace

void ReplaceWithSource(core::FileOpsDialogue& view, const std::string& source,
                       const std::string& entry, const platform::TreeScope& scope) {
  EntryReplacement(view, source, entry, scope).Run();
}

}  // namespace oxl::fileops
