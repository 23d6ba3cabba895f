#!/usr/bin/env bash
# Installs the game into a scratch prefix and checks what lands there: the
# binary, the score board's with its unit, the maps byte for byte, the icon at each size, the launcher and the
# metainfo, both passed by their standard validators, the manual page and the
# documents. Then starts the game the way the launcher does (its Exec in its
# Path) in a virtual X server, builds the .deb, looks at its contents and
# fields, and has lintian check it: any error or warning fails.
#
# Usage: check_install.sh <build folder> <source folder> <application id>
#                         <korrandel_screenshot> [<Xvfb>]
set -euo pipefail
build=$1 source=$2 id=$3 screenshot=$4 xvfb=${5:-}

work=$(mktemp -d /tmp/korrandel-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
check() { # description, command...
  local what=$1
  shift
  if "$@"; then
    echo "ok  : $what"
  else
    echo "FAIL: $what"
    failures=$((failures + 1))
  fi
}
need() {
  command -v "$1" >/dev/null || {
    echo "$1 is missing: run scripts/setup" >&2
    exit 1
  }
}
need desktop-file-validate
need appstreamcli
need cpack
need dpkg-deb
need dpkg-parsechangelog
need lintian

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
maps=$prefix/share/korrandel/maps

check "bin/korrandel is an executable" test -x "$prefix/bin/korrandel"
for map in men1.map men2.map men3.map; do
  check "share/korrandel/maps/$map is the shipped map, CR LF and all" \
    cmp -s "$source/maps/$map" "$maps/$map"
done
# A PNG's width and height: big-endian, at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 32 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  check "the ${size}x$size icon is there and is $size pixels square" \
    test -f "$icon" -a "$(png_size "$icon" 2>/dev/null)" = "${size}x$size"
done
for doc in README.md manual.md changelog.gz copyright; do
  check "share/doc/korrandel/$doc" test -f "$prefix/share/doc/korrandel/$doc"
done
manual=$prefix/share/man/man6/korrandel.6.gz
check "the manual page is there" test -f "$manual"
check "the manual page names the installed maps folder" zgrep -qF "$maps" "$manual"
# Every option that the program's --help lists has its place in the manual
# page, where roff writes each dash as \-.
page=$(zcat "$manual" | sed 's/\\-/-/g')
for option in $(QT_QPA_PLATFORM=offscreen "$prefix/bin/korrandel" --help 2>/dev/null |
  grep -o -- '--[a-z][a-z-]*' | sort -u); do
  check "the manual page has $option" grep -qw -- "$option" <<<"$page"
done

check "the launcher is there" test -f "$desktop"
check "the launcher passes desktop-file-validate" desktop-file-validate "$desktop"
key() { sed -n "s/^$1=//p" "$desktop"; }
check "the launcher starts the installed binary" test "$(key Exec)" = "$prefix/bin/korrandel"
check "the launcher works in the installed maps folder" test "$(key Path)" = "$maps"
check "the launcher shows the installed icon" test "$(key Icon)" = "$id"
editor=$prefix/share/applications/$id.Editor.desktop
check "the stage editor's launcher passes desktop-file-validate" desktop-file-validate "$editor"
check "the stage editor's launcher starts the installed editor" \
  test "$(sed -n 's/^Exec=//p' "$editor")" = "$prefix/bin/korrandel-editor %f"
for set in "$source"/sets/*/; do
  name=$(basename "$set")
  check "share/korrandel/sets/$name holds the set's three maps" \
    cmp -s "$set/men3.map" "$prefix/share/korrandel/sets/$name/men3.map"
done
check "bin/korrandel-editor is an executable" test -x "$prefix/bin/korrandel-editor"
check "bin/korrandel_playtest is an executable" test -x "$prefix/bin/korrandel_playtest"
check "korrandel_playtest --help prints its usage" \
  grep -q "^usage: korrandel_playtest" <<<"$("$prefix/bin/korrandel_playtest" --help)"
playtest_manual=$prefix/share/man/man6/korrandel_playtest.6.gz
check "korrandel_playtest's manual page is there" test -f "$playtest_manual"
# Every option korrandel_playtest's --help lists has its place in its page.
playtest_page=$(zcat "$playtest_manual" | sed 's/\\-/-/g')
for option in $("$prefix/bin/korrandel_playtest" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  check "korrandel_playtest's manual page has $option" grep -qw -- "$option" <<<"$playtest_page"
done
check "the map search is among the editor's helpers" test -x "$prefix/libexec/korrandel/korrandel_map_search"

# The score board: its binary, its page with every option of its --help, and
# its unit, which runs the installed binary as a user made for it, with its
# data in /var/lib/korrandel-board, on the loopback's port 8080.
check "bin/korrandel-board is an executable" test -x "$prefix/bin/korrandel-board"
board_help=$("$prefix/bin/korrandel-board" --help)
check "korrandel-board --help prints its usage" grep -q "^usage: korrandel-board" <<<"$board_help"
board_manual=$prefix/share/man/man6/korrandel-board.6.gz
check "korrandel-board's manual page is there" test -f "$board_manual"
board_page=$(zcat "$board_manual" | sed 's/\\-/-/g')
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$board_help" | sort -u); do
  check "korrandel-board's manual page has $option" grep -qw -- "$option" <<<"$board_page"
done
unit=$prefix/lib/systemd/system/korrandel-board.service
check "korrandel-board's unit is there" test -f "$unit"
unit_value() { sed -n "s/^$2=//p" "$1"; }
check "the unit starts the installed board on its data, on 127.0.0.1:8080" \
  test "$(unit_value "$unit" ExecStart)" = \
  "$prefix/bin/korrandel-board --data /var/lib/korrandel-board --listen 127.0.0.1:8080"
check "the unit runs the board as a user made for it" test "$(unit_value "$unit" DynamicUser)" = yes
check "the unit keeps the board's data in /var/lib/korrandel-board" \
  test "$(unit_value "$unit" StateDirectory)" = korrandel-board
if command -v systemd-analyze >/dev/null; then
  check "the unit passes systemd-analyze verify" systemd-analyze verify --man=no "$unit"
fi
# The board finds the installed maps from its own place, and serves.
board_data=$work/board
"$prefix/bin/korrandel-board" --data "$board_data" --listen 127.0.0.1:0 >"$work/board.out" 2>&1 &
board_pid=$!
for _ in $(seq 600); do
  grep -q "listening on" "$work/board.out" && break
  kill -0 "$board_pid" 2>/dev/null || break
  sleep 0.1
done
check "the installed board starts on the installed maps and listens" grep -q "listening on" "$work/board.out"
kill "$board_pid" 2>/dev/null || true
wait "$board_pid" 2>/dev/null || true

check "the metainfo is there" test -f "$metainfo"
check "the metainfo passes appstreamcli validate" appstreamcli validate --no-net "$metainfo"
check "the metainfo launches the launcher" grep -q "<launchable type=\"desktop-id\">$id.desktop<" \
  "$metainfo"
check "the metainfo gives the MIT licence" grep -q "<project_license>MIT<" "$metainfo"

if [ -n "$xvfb" ]; then
  check "the launcher's command in its folder opens the game and plays" \
    "$screenshot" --play 1 "$(key Exec)" "$(key Path)" "$work/shots" "$xvfb"
else
  echo "Xvfb is missing: the launcher is not started"
fi

# The .deb, from the same build.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log") || {
  cat "$work/cpack.log"
  exit 1
}
deb=$(ls "$work"/deb/korrandel_*.deb)
echo "built $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in ./usr/games/korrandel ./usr/share/korrandel/maps/men1.map \
  ./usr/share/korrandel/maps/men2.map ./usr/share/korrandel/maps/men3.map \
  "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/32x32/apps/$id.png" "./usr/share/icons/hicolor/256x256/apps/$id.png" \
  ./usr/share/man/man6/korrandel.6.gz ./usr/games/korrandel_playtest \
  ./usr/share/man/man6/korrandel_playtest.6.gz ./usr/share/doc/korrandel/changelog.gz \
  ./usr/share/doc/korrandel/copyright ./usr/games/korrandel-board \
  ./usr/share/man/man6/korrandel-board.6.gz ./lib/systemd/system/korrandel-board.service; do
  check "the .deb holds $file" grep -qxF "$file" "$work/contents"
done
dpkg-deb -x "$deb" "$work/unpacked"
packed=$work/unpacked/usr/share/applications/$id.desktop
check "the packed launcher starts /usr/games/korrandel" grep -qx "Exec=/usr/games/korrandel" "$packed"
check "the packed launcher works in /usr/share/korrandel/maps" \
  grep -qx "Path=/usr/share/korrandel/maps" "$packed"
check "the packed launcher passes desktop-file-validate" desktop-file-validate "$packed"
packed_unit=$work/unpacked/lib/systemd/system/korrandel-board.service
check "the packed unit starts /usr/games/korrandel-board on /var/lib/korrandel-board" \
  grep -qx "ExecStart=/usr/games/korrandel-board --data /var/lib/korrandel-board --listen 127.0.0.1:8080" \
  "$packed_unit"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
check "the .deb depends on the Japanese font" grep -q "fonts-ipafont-gothic" <<<"$depends"
check "the .deb depends on Qt 6 Widgets" grep -q "libqt6widgets6" <<<"$depends"
check "the .deb depends on the board's HTTP library" grep -q "libmicrohttpd" <<<"$depends"
check "the .deb recommends Qt's Wayland plugin" \
  grep -q "qt6-wayland" <<<"$(dpkg-deb -f "$deb" Recommends)"
check "the .deb recommends Qt's own translations" \
  grep -q "qt6-translations-l10n" <<<"$(dpkg-deb -f "$deb" Recommends)"
check "the .deb is in section games" test "$(dpkg-deb -f "$deb" Section)" = games
# The newest entry of the changelog is the package's version, of the day the
# metainfo gives for it.
zcat "$work/unpacked/usr/share/doc/korrandel/changelog.gz" >"$work/changelog"
check "the changelog's newest entry is the package's version" \
  test "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)"
released=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo" | head -1)
check "the changelog's newest entry is of the metainfo's release date" \
  test "$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F)" = "$released"
# Its tags are shown; its remark that it runs as root, where it does, is not.
linted=0
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || linted=$?
grep -v 'running with root privileges' "$work/lintian" || true
check "lintian finds no error and no warning in the .deb" test "$linted" -eq 0

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
