// WinMenuLine: the table holds the lines' addresses; an element of a 32-bit number array could not.
#include "toolbox/views/WinMenuLine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/views/MenuMarkIcons.h"
#include "toolbox/views/ViewsState.h"

namespace {

using LineTable = WinMenuLineTable;

LineTable*& Lines() { return CurrentViewsState().menuLines; }

}  // namespace

// Without a table, or with a full one, the line is still built but keeps identifier 0, and
// FindMenuLine cannot find it.
WinMenuLine::WinMenuLine(VMenu* menu, int16_t item) : fMenu(menu), fItem(item) {
  if (!Lines()) return;
  auto& lines = Lines()->lines;
  auto free = std::find(lines.begin(), lines.end(), nullptr);
  if (free == lines.end()) {
    // The next identifier would be size + 1, which must stay below the system commands.
    if (lines.size() + 1 >= kTbSystemCommandBase) return;
    free = lines.insert(lines.end(), nullptr);
  }
  *free = this;
  // With slots 0 and 1 taken and slot 2 free, the identifier is 3.
  fIdentifier = uint16_t(free - lines.begin() + 1);
}

WinMenuLine::~WinMenuLine() {
  // The slot is cleared only if it still holds this line.
  if (Lines() && fIdentifier > 0 && fIdentifier <= Lines()->lines.size() &&
      Lines()->lines[fIdentifier - 1] == this)
    Lines()->lines[fIdentifier - 1] = nullptr;
}

void InitMenus() {
  if (!Lines()) Lines() = new LineTable;
}

void TerminateMenus() {
  ReleaseMenuMarkIcons();
  if (!Lines()) return;
  // The slot is emptied before the delete, so the destructor finds another value there and leaves
  // the table alone.
  for (WinMenuLine*& line : Lines()->lines) delete std::exchange(line, nullptr);
  delete Lines();
  Lines() = nullptr;
}

WinMenuLine* FindMenuLine(uint16_t identifier) {
  if (!Lines() || identifier == 0 || identifier > Lines()->lines.size()) return nullptr;
  return Lines()->lines[identifier - 1];
}

// Slots are emptied but not removed, since erasing one would shift the identifiers of the lines
// after it.
void DeleteMenuLines(VMenu* menu) {
  if (!Lines()) return;
  for (WinMenuLine*& line : Lines()->lines)
    if (line && line->GetMenu() == menu) delete std::exchange(line, nullptr);
}

int32_t CountMenuLines() {
  if (!Lines()) return 0;
  return int32_t(std::count_if(Lines()->lines.begin(), Lines()->lines.end(), [](WinMenuLine* l) { return l; }));
}
