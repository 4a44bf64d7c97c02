#!/usr/bin/env bash
# Checks that includes only point down the layers of src/:
#   platform/text -> platform/walk -> platform/fileops -> core -> search -> fileops
#     -> ui (the window's behaviour) -> ui/qt, ui/win32, cli
# A file may include its own layer and any layer below it, never one above, and a front end
# never includes another front end. System headers (windows.h, unistd.h, ...) belong to the
# platform layer and the front ends only. Fails with the offending lines.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The rank of the layer a path (relative to src/) belongs to; the front ends share the top rank.
rank_of() {
  case "$1" in
    platform/text/*) echo 0 ;;
    platform/walk/*) echo 1 ;;
    platform/fileops/*) echo 2 ;;
    core/*) echo 3 ;;
    search/*) echo 4 ;;
    fileops/*) echo 5 ;;
    ui/qt/* | ui/win32/* | cli/*) echo 7 ;;
    ui/*) echo 6 ;;
    *) echo -1 ;;
  esac
}

# The front end a path belongs to, if any.
front_end_of() {
  case "$1" in
    ui/qt/*) echo qt ;;
    ui/win32/*) echo win32 ;;
    cli/*) echo cli ;;
    *) echo "" ;;
  esac
}

faults=0
while IFS= read -r file; do
  file=${file#./}
  from_rank=$(rank_of "$file")
  from_front=$(front_end_of "$file")
  while IFS= read -r line; do
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$line")
    [[ -e "$included" ]] || continue  # a header of the file's own folder or of a library
    to_rank=$(rank_of "$included")
    to_front=$(front_end_of "$included")
    if ((to_rank > from_rank)) || [[ -n "$to_front" && "$to_front" != "$from_front" ]]; then
      echo "check-layers: $file includes $included (a layer above, or another front end)" >&2
      faults=$((faults + 1))
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# The system's own headers: a file outside the platform layer and the front ends may include
# the language's standard headers only. The list names the headers of the two systems this
# program is built for; a new one joins it when a platform file first includes it.
system_headers='windows|windef|winbase|winnt|winerror|shellapi|shlobj|shlwapi|shobjidl|commctrl|commdlg|objbase|oleacc|ole2|winioctl|winuser|unistd|fcntl|dirent|sys/[a-z_]+|linux/[a-z_]+|pthread|poll|signal|termios|spawn|dlfcn|pwd|grp|io|direct|fnmatch|glob|ftw|fts'
while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#./}
  case "$file" in
    platform/* | ui/qt/* | ui/win32/* | cli/*) continue ;;
  esac
  echo "check-layers: $hit (a system header outside the platform layer and the front ends)" >&2
  faults=$((faults + 1))
done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+<(${system_headers})\.h>" . || true)

if ((faults > 0)); then
  echo "check-layers: $faults include(s) point up or reach the system from above the platform" >&2
  exit 1
fi
echo "check-layers: every include points down, and only the platform and the front ends reach the system"
