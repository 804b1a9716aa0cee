#!/usr/bin/env bash
# Installs the Debian package on this machine, starts the game from its menu entry's command
# in a virtual X display, checks the title screen against the game's own picture of it, plays
# a watched match through to the high-score table with clicks as a player makes them, ends the
# game from its menu, then purges the package and checks that it left nothing behind.
# Needs root. Safe to run again after a failed or killed run: a leftover install is purged
# first, and everything it starts or installs is undone on any exit.
#
#   tools/test-deb.sh build-deb/zorubaton_0.1_amd64.deb
#   TEST_DISPLAY=:25 KEEP_SHOTS=DIR tools/test-deb.sh FILE.deb
set -euo pipefail

deb=${1:?usage: tools/test-deb.sh FILE.deb}
[[ -f $deb ]] || { echo "test-deb: no such file: $deb" >&2; exit 2; }
deb=$(realpath "$deb")
[[ $(id -u) -eq 0 ]] || { echo "test-deb: installing needs root" >&2; exit 2; }
cd "$(dirname "$0")/.."
tools/install-deps.sh --with-package-tools

package=$(dpkg-deb -f "$deb" Package)
work=$(mktemp -d "${TMPDIR:-/tmp}/zor-test-deb.XXXXXX")
xvfb_pid='' game_pid='' installed_here=0 added_packages=()
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "test-deb: $*" >&2
  exit 1
}

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

purge() {
  apt-get purge -y -qq "$package" "${added_packages[@]}" >"$work/apt.log" 2>&1 ||
    fail "apt-get purge failed: $(cat "$work/apt.log")"
}

cleanup() {
  local status=$?
  if [[ -n $game_pid ]]; then kill "$game_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if ((installed_here)) && is_installed "$package"; then purge || true; fi
  if [[ -n ${KEEP_SHOTS:-} ]]; then
    mkdir -p "$KEEP_SHOTS"
    cp "$work"/*.png "$KEEP_SHOTS"/ 2>/dev/null || true
  fi
  rm -rf "$work"
  ((status == 0)) && echo "test-deb: passed" || echo "test-deb: FAILED" >&2
  exit "$status"
}
trap cleanup EXIT

# lintian's errors fail the test; anything else it says is printed for the record.
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'root privileges is not recommended' "$work/lintian.log" || true
((lintian_status == 0)) || fail "lintian finds errors in $deb"

if is_installed "$package"; then
  echo "test-deb: purging $package left by an earlier run"
  apt-get purge -y -qq "$package" >/dev/null
fi

# What the package holds, and which of its folders exist already, to check the purge against.
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' | sed 's|/$||' | grep -v '^$' >"$work/contents"
while read -r path; do
  [[ -e $path ]] && echo "$path"
done <"$work/contents" >"$work/before"

dpkg-query -W -f='${Package}\n' | sort >"$work/packages-before"
installed_here=1
apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get install failed: $(cat "$work/apt.log")"
is_installed "$package" || fail "$package is not installed after apt-get install"
dpkg-query -W -f='${Package}\n' | sort >"$work/packages-after"
mapfile -t added_packages < <(comm -13 "$work/packages-before" "$work/packages-after" |
  grep -vx "$package" || true)
echo "test-deb: installed $package (and ${#added_packages[@]} packages it needed)"

desktop=/usr/share/applications/$package.desktop
[[ -f $desktop ]] || fail "no menu entry at $desktop"
desktop-file-validate "$desktop"
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
  "/usr/share/metainfo/$package.metainfo.xml" >/dev/null
man -w 6 "$package" >/dev/null || fail "man 6 $package finds no page"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -1)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop" | head -1)
# The entry's command as a launcher runs it: field codes dropped, on a desktop user's PATH.
read -r -a command <<<"${exec_line//%[fFuUick]/}"

# -noreset: the server would reset as its last client goes, refusing the next one meanwhile.
if [[ -n ${TEST_DISPLAY:-} ]]; then
  display=$TEST_DISPLAY
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do timeout 5 xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
else
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
  exec 3>&-
  display=:$(cat "$work/display")
fi
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=$display

mkdir -p "$work/home"
user_env=(env -i "DISPLAY=$display" "HOME=$work/home" "XDG_CONFIG_HOME=$work/home/.config"
  "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games" SDL_AUDIODRIVER=dummy
  "TMPDIR=$work")
"${user_env[@]}" "${command[@]}" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -1) ||
  fail "no window within 20 s; stderr: $(cat "$work/game.err")"
class=$(xprop -id "$window" WM_CLASS)
[[ $class == "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ]] ||
  fail "window class $class, the menu entry says $wm_class"

# shellcheck source=tools/window-play.sh
source tools/window-play.sh

# The title screen: 420 x 319 at scale 1; the game picks the scale that fits the display.
wait_for_size 420 319 5 "the title screen"
shot title
# The game's own picture of its title screen, enlarged: only the text is drawn differently at
# another scale, so nearly every pixel must agree.
printf 'shot title-reference.png\n' |
  "${user_env[@]}" "${command[0]}" --headless --shots "$work" >/dev/null
/usr/bin/convert "$work/title-reference.png" -filter point -resize "$((scale * 100))%" -alpha off \
  "$work/title-reference-scaled.png"
differ=$(/usr/bin/compare -metric AE "$work/title-reference-scaled.png" "$work/title.png" null: 2>&1 || true)
pixels=$((420 * 319 * scale * scale))
((differ * 10 < pixels)) || fail "title screen: $differ of $pixels pixels differ from the game's own"
echo "test-deb: title screen at scale $scale, $differ of $pixels pixels drawn differently"

click 4620 3465 1590 330 # ＧＡＭＥ　ＳＴＡＲＴ
wait_for_size 418 349 5 "the mode-select screen after GAME START"
shot hub
click 1560 1800 3135 255 # 観戦モード under コンピュータ対戦モード
wait_for_size 479 343 5 "the versus arena after its watch-mode button"
wait_for_change match-2 "the watched match does not move"
# The match ends by itself and returns to the mode-select screen, which saves its score.
wait_for_size 418 349 180 "the mode-select screen at the match's end"
shot after-match
ini=$work/home/.config/zorubaton/ZOR.ini
grep -Eq '^HI0=[1-9][0-9]*' "$ini" || fail "no high score saved in $ini"
echo "test-deb: watched match played to its end: $(grep '^HI0=' "$ini")"

click 1560 4560 3015 255 # 終了
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end from its exit button"
wait "$game_pid" || fail "the game ended with status $?; stderr: $(cat "$work/game.err")"
game_pid=''
[[ -s $work/game.err ]] && fail "the game said on stderr: $(cat "$work/game.err")"

purge
installed_here=0
is_installed "$package" && fail "$package still installed after purge"
while read -r path; do
  [[ -e $path ]] && ! grep -qxF "$path" "$work/before" && echo "$path"
done <"$work/contents" >"$work/left"
[[ -s $work/left ]] && fail "left after purge: $(tr '\n' ' ' <"$work/left")"
dpkg-query -W -f='${Package}\n' | sort >"$work/packages-end"
cmp -s "$work/packages-before" "$work/packages-end" ||
  fail "packages differ from before the install: $(comm -3 "$work/packages-before" "$work/packages-end" | tr -s '\t\n' '  ')"
echo "test-deb: purged; nothing left"
