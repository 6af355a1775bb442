// DesktopScripts: what the programs' desktop tests share: the shell functions their scripts run
// under Xvfb, with the look-ups of XvfbTools.h around them. The scripts read the program's output
// on fd 3 and keep what they read in "$out/$log".
#pragma once

#include "tests/XvfbTools.h"

// until_line TEXT: waits for a line of the program's output holding TEXT, within a bound.
// settled NAME [UNLIKE]: dumps window $id to "$out/NAME.xwd" once two dumps in a row show the same
// and it differs from the dump UNLIKE (when given), within a bound: the program draws when its passes
// get to it.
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
settled() {
  local name=$1 unlike=${2:-} n same=0
  xwd -id "$id" -silent > "$out/$name.xwd"
  # Three looks alike in a row: a loaded machine can hold a window half drawn for one look.
  for n in $(seq 150); do
    sleep 0.1
    xwd -id "$id" -silent > "$out/$name.next"
    if cmp -s "$out/$name.xwd" "$out/$name.next" && { [ -z "$unlike" ] || ! cmp -s "$out/$name.xwd" "$unlike"; }; then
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
)script";
