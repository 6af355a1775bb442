// VI_TabInfoBlock: the tabs of a tab control, built from the object's item list (or the visible
// lines of a hierarchical list): labels, icons, enabled flags, the selected tab and the first and
// last shown, with what the tab layout works out (the band of tabs, the framed body, the scroll
// arrows and each tab's rectangle). The entries lie one after the other in a memory handle, which a
// caller keeps locked while it uses one.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

struct FormObjectTabs;

struct VI_TabEntry {
  unsigned char label[80];  // length-prefixed, at most 79 characters
  TbRect tabRect;
  int32_t icon;  // 0x1nnnn a picture of the program's resources, 0x2nnnn one of the database, 0 none
  uint8_t enabled;
  uint8_t isSelected;
};

class VI_TabInfoBlock : public VObject {
 public:
  explicit VI_TabInfoBlock(int16_t count);
  explicit VI_TabInfoBlock(const FormObjectTabs& record);
  ~VI_TabInfoBlock() override;
  VI_TabInfoBlock(const VI_TabInfoBlock&) = delete;
  VI_TabInfoBlock& operator=(const VI_TabInfoBlock&) = delete;

  // Ignored outside the table; a label beginning with ":" is a string-list reference.
  void SetTab(int16_t index, const unsigned char* label, bool selected, bool enabled, int32_t icon);
  VI_TabEntry* GetTab(int16_t index);  // -1 the selected tab; null outside the table
  bool ScrollLeft();
  bool ScrollRight();

  void LockEntries();
  void UnlockEntries();

  int16_t tabCount = 0;
  int16_t selected = 0;
  int16_t firstVisible = 0;
  int16_t lastVisible = -1;
  uint8_t option = 0;  // the layout's: labels left out because only the icons fit
  uint8_t hasArrows = 0;
  uint8_t extraOption = 0;
  int16_t iconCount = 0;
  // What the layout keeps.
  int16_t tabHeight = 0;
  int16_t lineHeight = 0;
  int16_t orientation = 0;  // 0 tabs on top, 1 at the bottom, others on the side
  int16_t savedTextSize = 0;
  TbRect stripRect{};
  TbRect bodyRect{};
  TbRect leftArrowRect{};
  TbRect rightArrowRect{};
  int16_t maxIconHeight = 0;
  int16_t maxIconWidth = 0;
  TbHandle entries = nullptr;

 private:
  void Allocate(int16_t count);
};
