/*
 * Builds and keeps the table of a tab control's tabs in one cleared memory handle. The record
 * constructor allocates it, works out the current tab and fills the entries through SetTab, which
 * resolves string-list labels and gathers the icon count and the largest icon size. GetTab hands
 * out pointers into the handle, so a caller locks the entries for as long as it uses one.
 */
#include "toolbox/looks/VI_TabInfoBlock.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/looks/IconRefServices.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/NumberTexts.h"

namespace {

constexpr int32_t kMostLabelCharacters = 79;

// A label ":list,item" read from the program's string lists.
void ResolveLabel(const unsigned char* label, unsigned char* out) {
  int32_t length = std::min<int32_t>(label[0], kMostLabelCharacters);
  out[0] = uint8_t(length);
  std::memcpy(out + 1, label + 1, size_t(length));
  if (length < 2 || out[1] != ':') return;
  // The last comma divides the numbers. For ":150,3" the length is 6 and comma is 5, so the list
  // text takes 3 characters and the item text 1.
  int32_t comma = 0;
  for (int32_t i = 2; i <= length; ++i)
    if (out[i] == ',') comma = i;
  if (comma == 0) return;
  unsigned char list[256] = {uint8_t(comma - 2)}, item[256] = {uint8_t(length - comma)};
  std::memcpy(list + 1, out + 2, size_t(comma - 2));
  std::memcpy(item + 1, out + comma + 1, size_t(length - comma));
  unsigned char text[256];
  // The lookup may switch the current resource file, so the caller's file is kept and put back
  // afterwards.
  int16_t kept = TbCurResFile();
  int16_t program = TbOpenModuleResFile();
  if (program >= 0) TbUseResFile(program);
  GetIndexedString(text, int16_t(PStringToLong(list)), int16_t(PStringToLong(item)));
  TbUseResFile(kept);
  out[0] = uint8_t(std::min<int32_t>(text[0], kMostLabelCharacters));
  std::memcpy(out + 1, text + 1, out[0]);
}

}  // namespace

VI_TabInfoBlock::VI_TabInfoBlock(int16_t count) { Allocate(count); }

VI_TabInfoBlock::VI_TabInfoBlock(const FormObjectTabs& record) {
  Allocate(record.count);
  int16_t n = record.current;
  if (n < 1 || n > record.count) n = 1;
  // A current tab scrolled off to the left counts as no selection: n of -1 makes selected -2, and
  // GetTab(-1) then answers null.
  if (record.fromItems && n < record.firstVisible) n = -1;
  for (size_t i = 0; i < record.tabs.size() && int16_t(i) < tabCount; ++i) {
    const FormObjectTab& tab = record.tabs[i];
    SetTab(int16_t(i), tab.label, int16_t(i + 1) == n, tab.enabled, tab.icon);
  }
  selected = int16_t(n - 1);
  option = record.option;
  extraOption = record.extraOption;
  // The record counts tabs from 1 and the block from 0; a record value of 0 also gives 0.
  firstVisible = int16_t(std::max(0, record.firstVisible - 1));
}

VI_TabInfoBlock::~VI_TabInfoBlock() {
  if (entries) TbDisposeHandle(entries);
}

void VI_TabInfoBlock::Allocate(int16_t count) {
  tabCount = std::max<int16_t>(count, 0);
  entries = tabCount ? TbNewHandleClear(int32_t(tabCount) * int32_t(sizeof(VI_TabEntry))) : nullptr;
  // A failed allocation reads as a table without tabs, so later index checks turn every access
  // away.
  if (!entries) tabCount = 0;
}

void VI_TabInfoBlock::LockEntries() {
  if (entries) TbHLock(entries);
}

void VI_TabInfoBlock::UnlockEntries() {
  if (entries) TbHUnlock(entries);
}

void VI_TabInfoBlock::SetTab(int16_t index, const unsigned char* label, bool isSelected, bool enabled, int32_t icon) {
  if (index < 0 || index >= tabCount || !entries) return;
  VI_TabEntry& entry = reinterpret_cast<VI_TabEntry*>(*entries)[index];
  entry.icon = icon;
  entry.enabled = enabled ? 1 : 0;
  entry.isSelected = isSelected ? 1 : 0;
  static const unsigned char kEmpty[1] = {0};
  ResolveLabel(label ? label : kEmpty, entry.label);
  int16_t height = 0, width = 0;
  GetIconRefSize(icon, &height, &width);
  // The maxima only grow and iconCount rises with each call that has an icon, so an index is to be
  // filled once.
  maxIconHeight = std::max(maxIconHeight, height);
  maxIconWidth = std::max(maxIconWidth, width);
  if (icon != 0) ++iconCount;
}

VI_TabEntry* VI_TabInfoBlock::GetTab(int16_t index) {
  if (index == -1) index = selected;
  if (index < 0 || index >= tabCount || !entries) return nullptr;
  return &reinterpret_cast<VI_TabEntry*>(*entries)[index];
}

bool VI_TabInfoBlock::ScrollLeft() {
  if (firstVisible <= 0) return false;
  --firstVisible;
  return true;
}

bool VI_TabInfoBlock::ScrollRight() {
  // Only firstVisible moves here; lastVisible is the limit and must be brought up to date by a new
  // layout before the next scroll.
  if (lastVisible >= tabCount - 1) return false;
  ++firstVisible;
  return true;
}
