#!/usr/bin/env bash
# Installs the Windows setup program silently under Wine in a prefix of its own, starts the
# installed game in a virtual X display, checks the title screen against the game's own picture
# of it, plays a watched match through to the mode-select screen with clicks as a player makes
# them, ends the game from its menu, uninstalls silently, and checks that the program's files
# and its Start-menu entry are gone and the player's settings stay, as tools/test-deb.sh does for
# the Debian package.
#
#   tools/windows/test-installed.sh [build-win/zorubaton-VERSION-setup.exe]
#   KEEP_SHOTS=DIR tools/windows/test-installed.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
setup=${1:-$(ls build-win/zorubaton-*-setup.exe 2>/dev/null | head -1)}
[[ -f $setup ]] || { echo "test-installed: no setup program; run make windows" >&2; exit 2; }
setup=$(realpath "$setup")

work=$(mktemp -d "${TMPDIR:-/tmp}/zor-test-win.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
# A player whose user folder has a Japanese name (Wine names it after $USER).
export USER=${ZOR_WINE_USER:-山田} LOGNAME=${ZOR_WINE_USER:-山田}
xvfb_pid='' game_pid=''

fail() {
  echo "test-installed: $*" >&2
  exit 1
}

cleanup() {
  local status=$?
  if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null || true; fi
  timeout 30 wineserver -k 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [[ -n ${KEEP_SHOTS:-} ]]; then
    mkdir -p "$KEEP_SHOTS"
    cp "$work"/*.png "$KEEP_SHOTS"/ 2>/dev/null || true
  fi
  rm -rf "$work"
  ((status == 0)) && echo "test-installed: passed" || echo "test-installed: FAILED" >&2
  exit "$status"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
exec 3>&-
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")

timeout 180 wineboot --init >/dev/null 2>&1 || fail "wineboot did not make the prefix"
timeout 60 wineserver -w
user=$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -1)
home=$WINEPREFIX/drive_c/users/$user
program=$home/AppData/Local/Programs/zorubaton
shortcut="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ゾルバトン.lnk"
settings=$home/AppData/Roaming/zorubaton

timeout 120 wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the setup program failed: $(cat "$work/setup.log")"
timeout 60 wineserver -w
[[ -f $program/zorubaton.exe ]] || fail "nothing installed in $program"
[[ -f $shortcut ]] || fail "no Start-menu entry $shortcut"
for f in SDL2.dll music1.ogg fonts/ipag.ttf README.txt uninstall.exe; do
  [[ -f $program/$f ]] || fail "the installed program lacks $f"
done
echo "test-installed: installed in $(basename "$program") with its Start-menu entry"

exe='C:\users\'$user'\AppData\Local\Programs\zorubaton\zorubaton.exe'
SDL_AUDIODRIVER=dummy wine "$exe" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'ゾルバトン' | head -1) ||
  fail "no window within 30 s; stderr: $(cat "$work/game.err")"

# shellcheck source=tools/window-play.sh
source "$root/tools/window-play.sh"

wait_for_size 420 319 10 "the title screen"
shot title
# The installed program's own picture of its title screen, enlarged: only the text is drawn
# differently at another scale, so nearly every pixel must agree.
printf 'shot title-reference.png\n' | wine "$exe" --headless --shots 'C:\users\'$user >/dev/null 2>&1 ||
  fail "the installed program's headless driver failed"
/usr/bin/convert "$home/title-reference.png" -filter point -resize "$((scale * 100))%" -alpha off \
  "$work/title-reference-scaled.png"
differ=$(/usr/bin/compare -metric AE "$work/title-reference-scaled.png" "$work/title.png" null: 2>&1 || true)
pixels=$((420 * 319 * scale * scale))
((differ * 10 < pixels)) || fail "title screen: $differ of $pixels pixels differ from the game's own"
echo "test-installed: title screen at scale $scale, $differ of $pixels pixels drawn differently"

click 4620 3465 1590 330 # ＧＡＭＥ　ＳＴＡＲＴ
wait_for_size 418 349 10 "the mode-select screen after GAME START"
click 1560 1800 3135 255 # 観戦モード under コンピュータ対戦モード
wait_for_size 479 343 10 "the versus arena after its watch-mode button"
wait_for_change match-2 "the watched match does not move"
wait_for_size 418 349 240 "the mode-select screen at the match's end"
grep -Eq '^HI0=[1-9][0-9]*' "$settings/ZOR.ini" || fail "no high score saved in $settings/ZOR.ini"
echo "test-installed: watched match played to its end: $(grep '^HI0=' "$settings/ZOR.ini" | tr -d '\r')"

click 1560 4560 3015 255 # 終了
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end from its exit button"
wait "$game_pid" || fail "the game ended with status $?; stderr: $(cat "$work/game.err")"
game_pid=''

timeout 120 wine "$program/uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
  fail "the uninstaller failed: $(cat "$work/uninstall.log")"
# The uninstaller runs on from a copy of itself; the prefix's server ends after it.
timeout 120 wineserver -w
[[ -e $program ]] && fail "left after uninstalling: $(find "$program" | head -5 | tr '\n' ' ')"
[[ -e $shortcut ]] && fail "the Start-menu entry is left after uninstalling"
[[ -f $settings/ZOR.ini ]] || fail "the settings went with the program"
echo "test-installed: uninstalled; the settings stay in AppData\\Roaming\\zorubaton"
