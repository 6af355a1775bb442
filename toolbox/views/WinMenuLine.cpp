// WinMenuLine: the table holds the lines' addresses; an element of a 32-bit number array could not.
#include "toolbox/views/WinMenuLine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/views/MenuMarkIcons.h"

namespace {

struct LineTable {
  std::vector<WinMenuLine*> lines;  // element n - 1 holds the line of identifier n
};

LineTable* gLineTable = nullptr;

}  // namespace

WinMenuLine::WinMenuLine(VMenu* menu, int16_t item) : fMenu(menu), fItem(item) {
  if (!gLineTable) return;
  auto& lines = gLineTable->lines;
  auto free = std::find(lines.begin(), lines.end(), nullptr);
  if (free == lines.end()) {
    if (lines.size() + 1 >= kTbSystemCommandBase) return;
    free = lines.insert(lines.end(), nullptr);
  }
  *free = this;
  fIdentifier = uint16_t(free - lines.begin() + 1);
}

WinMenuLine::~WinMenuLine() {
  if (gLineTable && fIdentifier > 0 && fIdentifier <= gLineTable->lines.size() &&
      gLineTable->lines[fIdentifier - 1] == this)
    gLineTable->lines[fIdentifier - 1] = nullptr;
}

void InitMenus() {
  if (!gLineTable) gLineTable = new LineTable;
}

void TerminateMenus() {
  ReleaseMenuMarkIcons();
  if (!gLineTable) return;
  for (WinMenuLine*& line : gLineTable->lines) delete std::exchange(line, nullptr);
  delete gLineTable;
  gLineTable = nullptr;
}

WinMenuLine* FindMenuLine(uint16_t identifier) {
  if (!gLineTable || identifier == 0 || identifier > gLineTable->lines.size()) return nullptr;
  return gLineTable->lines[identifier - 1];
}

void DeleteMenuLines(VMenu* menu) {
  if (!gLineTable) return;
  for (WinMenuLine*& line : gLineTable->lines)
    if (line && line->GetMenu() == menu) delete std::exchange(line, nullptr);
}

int32_t CountMenuLines() {
  if (!gLineTable) return 0;
  return int32_t(std::count_if(gLineTable->lines.begin(), gLineTable->lines.end(), [](WinMenuLine* l) { return l; }));
}
