// DesktopScripts: what the programs' desktop tests share: the shell functions their scripts run
// under Xvfb, with the look-ups of XvfbTools.h around them. The scripts read the program's output
// on fd 3 and keep what they read in "$out/$log".
#pragma once

#include "tests/XvfbTools.h"

// until_line TEXT: waits for a line of the program's output holding TEXT, within a bound.
// settled NAME [UNLIKE]: dumps window $id to "$out/NAME.xwd" once two dumps in a row show the same
// and it differs from the dump UNLIKE (when given), within a bound: the program draws when its passes
// get to it; UNLIKE is a path, or the name of a dump in "$out". With restless=1 the window has a part
// that never holds still (a blinking caret, a marching outline): dumps that differ only along the
// edge of the rectangle their differences span count as the same, both for the looks in a row and
// for the one to differ from.
// drawn NAME LEFT TOP RIGHT BOTTOM: dumps window $id to "$out/NAME.xwd" until the rectangle of the dump
// (right and bottom outside it) holds more than 50 pixels darker than middle grey and less than half of
// it dark (text drawn there, not a window yet unpainted), within a bound.
constexpr const char* kDesktopScriptFunctions = R"script(
until_line() {
  local line
  while IFS= read -r -t 20 line <&3; do
    echo "$line" >> "$out/$log"
    case "$line" in *"$1"*) return 0;; esac
  done
  echo "(no line with \"$1\" within 20 s)" >> "$out/$log"
  exit 1
}
alike() {
  cmp -s "$1" "$2" && return 0
  [ "${restless:-0}" = 1 ] || return 1
  python3 - "$1" "$2" <<'EOF'
import struct, sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
if len(a) != len(b) or len(a) < 100: sys.exit(1)
f = struct.unpack('>25I', a[:100])
start, width, height, line = f[0] + f[19] * 12, f[4], f[5], f[12]
if a[:start] != b[:start] or start + height * line > len(a): sys.exit(1)
changed = []
for y in range(height):
    row = start + y * line
    if a[row:row + line] == b[row:row + line]: continue
    for x in range(width):
        p = row + x * 4
        if a[p:p + 4] != b[p:p + 4]: changed.append((x, y))
    if len(changed) > 4000: sys.exit(1)
if not changed: sys.exit(0)
# A caret or a marching outline: every changed pixel lies on the edge of the changes' rectangle,
# where a drawn text or picture fills it.
left, right = min(x for x, _ in changed), max(x for x, _ in changed)
top, bottom = min(y for _, y in changed), max(y for _, y in changed)
sys.exit(0 if all(min(x - left, right - x, y - top, bottom - y) <= 1 for x, y in changed) else 1)
EOF
}
settled() {
  local name=$1 unlike=${2:-} n same=0
  case "$unlike" in "" | /*) ;; *) unlike="$out/$unlike" ;; esac
  xwd -id "$id" -silent > "$out/$name.xwd"
  # Three looks alike in a row: a loaded machine can hold a window half drawn for one look.
  for n in $(seq 150); do
    sleep 0.1
    xwd -id "$id" -silent > "$out/$name.next"
    if alike "$out/$name.xwd" "$out/$name.next" && { [ -z "$unlike" ] || ! alike "$out/$name.xwd" "$unlike"; }; then
      same=$((same + 1))
      if [ "$same" -ge 2 ]; then
        rm -f "$out/$name.next"
        return 0
      fi
      continue
    fi
    same=0
    mv "$out/$name.next" "$out/$name.xwd"
  done
  echo "(the window did not settle for $name)" >> "$out/$log"
  exit 1
}
drawn() {
  local name=$1 n
  for n in $(seq 200); do
    xwd -id "$id" -silent > "$out/$name.xwd"
    python3 - "$out/$name.xwd" "$2" "$3" "$4" "$5" <<'EOF' && return 0
import struct, sys
d = open(sys.argv[1], 'rb').read()
if len(d) < 100: sys.exit(1)
f = struct.unpack('>25I', d[:100])
start, width, height, line, lsb = f[0] + f[19] * 12, f[4], f[5], f[12], f[7] == 0
left, top, right, bottom = (int(v) for v in sys.argv[2:6])
dark = 0
for y in range(top, min(bottom, height)):
    for x in range(left, min(right, width)):
        p = start + y * line + x * 4
        if p + 4 > len(d): sys.exit(1)
        r, g, b = (d[p + 2], d[p + 1], d[p]) if lsb else (d[p + 1], d[p + 2], d[p + 3])
        dark += r + g + b < 3 * 128
area = max(0, min(right, width) - left) * max(0, min(bottom, height) - top)
sys.exit(0 if 50 < dark < area // 2 else 1)
EOF
    sleep 0.1
  done
  echo "(nothing was drawn in the rectangle for $name)" >> "$out/$log"
  exit 1
}
)script";
