#!/usr/bin/env bash
# Runs installed programs as a user would, headless, and checks that they find everything they
# need in the installation and nothing outside it:
#
#   scripts/installed_check.sh PREFIX VERSION [FOLDER...]
#
# PREFIX holds bin/ (or games/) and share/: an install's prefix, or usr/ of an unpacked package.
# The FOLDERs (the source and build trees) are hidden from the programs while they run, where a
# mount namespace can be had. The programs start from / with a home of their own: --version of
# each, the game from the menu on the bundled world (its about window from the installed
# OVV.DAT), the editor from the menu (its help and fade pictures from the installed data)
# saving a world, ovvworld on the bundled world; then the data moved out of the prefix and
# found through XDG_DATA_DIRS.
set -euo pipefail
prefix=$(cd "$1" && pwd)
version=$2
shift 2

if [ "${OVV_CHECK_HIDDEN:-}" != yes ] && [ $# -gt 0 ]; then
  if unshare -m --propagation private true 2>/dev/null ||
     unshare -rm --propagation private true 2>/dev/null; then
    own=$(mktemp -d)
    cp "$0" "$own/installed_check.sh"
    how=-m
    unshare -m --propagation private true 2>/dev/null || how=-rm
    # Each folder is covered by an empty one; the copy of this script lies outside them.
    set +e
    unshare $how --propagation private env OVV_CHECK_HIDDEN=yes bash -c '
      own=$1 prefix=$2 version=$3; shift 3
      for folder; do mount -t tmpfs none "$folder" || exit 1; done
      exec bash "$own/installed_check.sh" "$prefix" "$version"' \
      _ "$own" "$prefix" "$version" "$@"
    status=$?
    rm -rf "$own"
    exit $status
  fi
  echo "installed_check: no mount namespace here; the source and build trees stay visible" >&2
fi

bin=$prefix/bin
[ -x "$bin/ovvek" ] || bin=$prefix/games
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
data_dirs=""  # XDG_DATA_DIRS for the runs: none but a folder that holds nothing
fail() {
  echo "installed_check: $*" >&2
  failures=$((failures + 1))
}
# A run from / with a home of its own and no other installed data.
run() {
  (cd / && env -u OVVEK_HOME -u XDG_DATA_HOME -u VEKTO_RECOVERY_DIR HOME="$scratch/home" \
    XDG_DATA_DIRS="${data_dirs:-$scratch/no-data}" "$@") >"$scratch/out.txt" 2>&1 ||
    { fail "$* ended with $?: $(cat "$scratch/out.txt")"; return 1; }
}
shows() { head -n 25 "$1" | grep -qF -- "$2" || fail "$1 does not show \"$2\""; }
player=$scratch/home/.local/share/ovvek

for program in ovvek vekto ovvworld; do
  run "$bin/$program" --version &&
    { [ "$(cat "$scratch/out.txt")" = "$program $version" ] ||
      fail "$program --version says \"$(cat "$scratch/out.txt")\", not \"$program $version\""; }
done

# The game from the menu: the colour question, the about window, the title screen.
play_from_menu() {
  rm -rf "$scratch/home"
  printf 'key c\nwait 30\nscreen %s/about.txt\nkey Esc\nwait 20\nscreen %s/title.txt\n' \
    "$scratch" "$scratch" >"$scratch/game.txt"
  run "$bin/ovvek" --home --display=none --seed 1 --script "$scratch/game.txt" || return 0
  shows "$scratch/about.txt" "Ovalund Version"
  shows "$scratch/title.txt" "BELLMOOR"
  cmp -s "$player/BELLMOOR.OVV" "$prefix/share/ovvek/BELLMOOR.OVV" ||
    cmp -s "$player/BELLMOOR.OVV" "$data_dirs/ovvek/BELLMOOR.OVV" ||
    fail "the bundled world was not copied into the player's folder"
}
play_from_menu

# The editor from the menu: its help, a fade picture, then a wall drawn and the world saved.
{
  printf 'key H\nwait 2\nscreen %s/help.txt\nkey Esc\n' "$scratch"
  printf 'key F\nkey Enter\nkey Right\nkey Down\nkey Enter\nwait 2\nscreen %s/fade.txt\n' "$scratch"
  printf 'key Esc\nkey Esc\nkey Esc\nkey Right\nkey Space\nkey s\nkey Enter\nwait 2\nkey q\nkey y\n'
} >"$scratch/editor.txt"
if run "$bin/vekto" --home --display=none --script "$scratch/editor.txt"; then
  shows "$scratch/help.txt" "VEK Tolvane Help"
  shows "$scratch/fade.txt" "Wall to water, east"
  [ "$(head -c 2 "$player/UNTITLED.OVV" 2>/dev/null | od -An -tx1 | tr -d ' ')" = ffff ] ||
    fail "the editor saved no world in the player's folder"
fi

# ovvworld: the bundled world to text and back, byte for byte.
if run "$bin/ovvworld" decompile "$player/BELLMOOR.OVV" "$scratch/bellmoor.txt" &&
   run "$bin/ovvworld" compile "$scratch/bellmoor.txt" "$scratch/BACK.OVV"; then
  cmp -s "$player/BELLMOOR.OVV" "$scratch/BACK.OVV" || fail "ovvworld did not give the world back"
fi

# The same game with its data elsewhere, found through XDG_DATA_DIRS.
mkdir -p "$scratch/elsewhere"
mv "$prefix/share/ovvek" "$prefix/share/vekto" "$scratch/elsewhere/"
data_dirs=$scratch/elsewhere
play_from_menu
mv "$scratch/elsewhere/ovvek" "$scratch/elsewhere/vekto" "$prefix/share/"

if [ "$failures" -gt 0 ]; then
  echo "installed_check: $failures checks failed for $prefix" >&2
  exit 1
fi
echo "installed_check: the programs installed in $prefix run on their own"
