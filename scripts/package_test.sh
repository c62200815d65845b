#!/usr/bin/env bash
# Builds the Debian package (./package.sh), unpacks it into a scratch root (dpkg -x) and checks
# it as a user's machine would see it: the programs run from there with the source tree out of
# reach (scripts/installed_check.sh); the menu entries and the metainfo validated; the file
# types parsed and tried on a world, a world without its name and a saved game; the manual
# pages read with their warnings; lintian finds no error. The tools it needs are installed with
# apt-get; where they cannot be had (no network), it says so and skips.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

tools=(lintian desktop-file-utils appstream shared-mime-info libxml2-utils man-db groff-base)
if ! "$here/scripts/install_packages.sh" "${tools[@]}"; then
  echo "package test skipped: ${tools[*]} cannot all be installed here"
  exit 0
fi

"$here/package.sh" >/dev/null
deb=$(ls "$here"/dist/ovvek_*.deb | head -n 1)
version=$(dpkg-deb -f "$deb" Version)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
failures=0
fail() {
  echo "package test: $*" >&2
  failures=$((failures + 1))
}

# dpkg-shlibdeps found the libraries the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libncursesw6 libstdc++6; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

"$here/scripts/installed_check.sh" "$root/usr" "$version" "$here" || fail "the installed programs"

desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$share"/metainfo/*.metainfo.xml ||
  fail "appstreamcli validate"

# The file types: the XML read, then a MIME database built from it in a scratch folder.
xmllint --noout "$share/mime/packages/ovvek.xml" || fail "xmllint"
mime=$root/mime
mkdir -p "$mime/packages"
cp "$share/mime/packages/ovvek.xml" "$mime/packages/"
update-mime-database "$mime" 2>/dev/null || fail "update-mime-database"
grep -qx '50:application/x-ovvek-world:\*.ovv' "$mime/globs2" || fail "no glob for worlds"
grep -qx '50:application/x-ovvek-saved-game:\*.ovs' "$mime/globs2" || fail "no glob for saved games"
grep -qa '^\[50:application/x-ovvek-world\]' "$mime/magic" || fail "no magic for worlds"
if command -v gio >/dev/null; then
  cp "$share/ovvek/BELLMOOR.OVV" "$root/TOWN.OVV"
  cp "$share/ovvek/BELLMOOR.OVV" "$root/unnamed"
  cp "$share/ovvek/BELLMOOR.OVV" "$root/SAVED.OVS"
  for pair in TOWN.OVV:application/x-ovvek-world unnamed:application/x-ovvek-world \
              SAVED.OVS:application/x-ovvek-saved-game; do
    file=${pair%%:*} type=${pair#*:}
    seen=$(XDG_DATA_HOME="$root" XDG_DATA_DIRS="$root" \
           gio info -a standard::content-type "$root/$file" | sed -n 's/.*content-type: //p')
    [ "$seen" = "$type" ] || fail "$file is taken for \"$seen\", not $type"
  done
fi

for page in "$share"/man/man*/*.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

lintian_status=0
report=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"

if [ "$failures" -gt 0 ]; then
  echo "package test: $failures checks failed for $deb" >&2
  exit 1
fi
echo "package test: $(basename "$deb") installs and runs; its desktop files, metainfo, file types and manual pages are sound"
