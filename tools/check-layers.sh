#!/usr/bin/env bash
# Checks that includes only point down the layers of src/:
#   platform -> core -> search -> fileops -> ui (the window's behaviour) -> ui/qt, ui/win32, cli
# A file may include its own layer and any layer below it, never one above, and a front end
# never includes another front end. Fails with the offending lines.
set -euo pipefail
cd "$(dirname "$0")/../src"

# The rank of the layer a path (relative to src/) belongs to; the front ends share the top rank.
rank_of() {
  case "$1" in
    platform/*) echo 0 ;;
    core/*) echo 1 ;;
    search/*) echo 2 ;;
    fileops/*) echo 3 ;;
    ui/qt/* | ui/win32/* | cli/*) echo 5 ;;
    ui/*) echo 4 ;;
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

if ((faults > 0)); then
  echo "check-layers: $faults include(s) point up" >&2
  exit 1
fi
echo "check-layers: every include points down"
