// The folder tree a command may change. A search lists paths below its root; by the time a
// command acts on them, a folder of such a path may have been replaced by a link that leads
// elsewhere (by a race, or by another user of a shared tree). Every path a command changes is
// therefore resolved beneath the root the search started from, links allowed only where they
// stay inside the tree, and a path that would lead outside is refused with kOutsideTree instead
// of being acted on. Linux resolves it folder by folder from the root's open handle and acts
// through the folder it resolved; Windows, which acts on paths, checks the path beneath the root
// and then acts on it by its path: there the check and the action are two steps
// (tree_scope_win32.h).
//
// The same resolution lets Linux work on paths longer than the system takes in one call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fileops/folder_watch.h"
#include "platform/walk/folder_identity.h"
#include "platform/walk/folder_stamp.h"

namespace oxl::platform {

using FileError = std::error_code;

// The folder `path` leads to now, links followed; nothing when it is no folder.
std::optional<FolderIdentity> IdentifyFolder(const std::string& path);

class TreeScope {
 public:
  // No tree: paths are taken as they are given (still resolved folder by folder, so that their
  // length has no limit).
  static const TreeScope& Anywhere();
  // The tree below `root`, a folder path. The root is opened at once; when it cannot be, or when
  // it is no longer the folder `expected` that the search walked (the root itself replaced since,
  // by a link or another folder), every path resolved in this scope fails with the reason.
  // `walked`: the stamps of the folders the search read, which every change in one of them is
  // checked against (folder_watch.h).
  explicit TreeScope(const std::string& root,
                     const std::optional<FolderIdentity>& expected = std::nullopt,
                     std::shared_ptr<const WalkedFolders> walked = nullptr);
  ~TreeScope();
  TreeScope(const TreeScope&) = delete;
  TreeScope& operator=(const TreeScope&) = delete;

  // Empty while the root still is the folder the scope was made for (the one the search walked,
  // when it was given): Linux asks the root's open folder, from which every path is resolved;
  // Windows, which acts on paths, asks the root's path. Otherwise kRootMoved: the root, or a
  // folder above it, was renamed or replaced since, and the paths below it would now lead into
  // another folder (on a share, whose server resolves every path afresh, also on Linux). Always
  // empty for Anywhere().
  [[nodiscard]] FileError RootStillInPlace() const;

  // The name of the share's client the root lies on where that client answers every status
  // question from what it keeps for minutes (rclone's mount, sshfs): there a folder the server
  // replaced shows what the old one showed, and the checks of watch() cannot see it. Empty
  // elsewhere.
  std::string ClientThatCannotBeChecked() const;

  // The folders the search walked, as changes in them must find them.
  const FolderWatch& watch() const { return watch_; }
  FolderWatch& watch() { return watch_; }

  // Each platform's own.
  struct State;
  const State& state() const { return *state_; }

 private:
  TreeScope();
  std::unique_ptr<State> state_;
  FolderWatch watch_;
};

}  // namespace oxl::platform
