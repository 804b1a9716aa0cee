# Playing the game's window from outside, for the installed-and-played checks: sourced with
# $window (its X id) and $work (a scratch folder) set and a fail function defined.

size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
look() { /usr/bin/import -window "$window" "rgb:$work/$1.rgb"; }
# The window's picture once two looks in a row agree (a screen drawn whole); a screen that
# moves by itself (the hub's pulse) is taken at the last of 20 looks.
shot() {
  local _
  look "$1"
  for _ in $(seq 20); do
    look "$1.next"
    cmp -s "$work/$1.rgb" "$work/$1.next.rgb" && break
    mv "$work/$1.next.rgb" "$work/$1.rgb"
  done
  /usr/bin/import -window "$window" "$work/$1.png"
}
# Waits up to 10 s for the window's picture to change from what it shows now (a match that
# moves), and keeps the changed one as NAME.png.
wait_for_change() {
  local _
  look "$1.before"
  for _ in $(seq 100); do
    look "$1"
    cmp -s "$work/$1.before.rgb" "$work/$1.rgb" || {
      /usr/bin/import -window "$window" "$work/$1.png"
      return 0
    }
    sleep 0.1
  done
  fail "$2"
}
# Waits for the window to take a screen's size (width x height in pixels at scale 1) at some
# whole scale, as it does when that screen opens, within $3 seconds, and takes that scale for
# the clicks.
scale=0
wait_for_size() {
  local w h
  for _ in $(seq "$(($3 * 10))"); do
    IFS=x read -r w h <<<"$(size)"
    if ((w % $1 == 0 && h % $2 == 0 && w / $1 == h / $2 && w >= $1)); then
      scale=$((w / $1))
      return 0
    fi
    sleep 0.1
  done
  fail "window is $(size), not a multiple of $1x$2 ($4)"
}
# A click at the centre of a control, from its place in twips (15 a pixel at scale 1). Without
# a window manager the window has the keyboard only under the pointer, so it moves there first.
click() {
  xdotool mousemove --window "$window" "$((($1 + $3 / 2) * scale / 15))" \
    "$((($2 + $4 / 2) * scale / 15))" click 1
}
