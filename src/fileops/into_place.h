// A complete copy of the source takes a name of an entry's folder, and the file that stood under
// that name is never lost on the way. Where a rename over a file takes one step (local disks),
// the copy is renamed over it. Where it may not (a share's client carries it out as a removal
// then a rename), the old file is first set aside under a name of the program's own that says
// so, the copy takes the free name, and only then does the old file go; a failed step puts the
// old file back. At every moment the name, the old file's own name or the waiting copy holds the
// data, and the next run puts right what a kill left (FolderAtHand::SettleLeftoversOf).
#pragma once

#include <string>

#include "fileops/folder_at_hand.h"
#include "platform/fileops/entry_status.h"
#include "platform/fileops/file_ops.h"

namespace oxl::fileops {

struct PlacedCopy {
  platform::FileError error;
  // After a failure, the program's own names that still hold data: the old file, when it could
  // not take its name back, and a copy that could not be removed.
  std::string old_file_at;
  std::string copy_left_at;
  explicit operator bool() const { return static_cast<bool>(error); }
};

// Puts a complete copy of `source` (its status asked already) under `name` in `folder`, with the
// owner and bits `request` asks for; an existing file of that name is replaced only with
// `request.replace_existing`. `request.temporary` is chosen here.
PlacedCopy PutCopyInPlace(FolderAtHand& folder, const std::string& source,
                          const platform::EntryStatus& source_status, const std::string& name,
                          platform::CopyRequest request);

// The report's note on where a failed placing left data, or nothing; `folder` is the folder's path.
std::string WhereDataWaits(const PlacedCopy& placed, const std::string& folder);

}  // namespace oxl::fileops
