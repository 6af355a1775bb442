// LookSheets: every kind of interface object the looks draw, in the five states a form shows them in
// (normal, pressed, disabled, focused, checked), laid out as sheets of rows; the sheet tests draw
// them in each look and save each sheet as a PNG, and the look tests take single objects from them.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/tests/LookScreen.h"
#include "toolbox/looks/VI_TabInfoBlock.h"
#include "toolbox/looks/VI_ThermoRulerInfo.h"

// The colour the sheets are drawn on: neither white nor the button face, so that both show.
constexpr COLORREF kSheetGround = RGB(176, 196, 222);

enum SheetState { kSheetNormal, kSheetPressed, kSheetDisabled, kSheetFocused, kSheetChecked, kSheetStates };

inline const char* const kSheetStateNames[kSheetStates] = {"normal", "pressed", "disabled", "focused", "checked"};

// A gauge's range: 0 to 100 in steps of 25, graduated and labelled.
inline VI_RangeRecord kSheetRange{0, 100, 25, 0, kGaugeShowGraduation | kGaugeShowLabels, {0}};

struct SheetRow {
  const char* label;
  int16_t lookKind;
  uint8_t objectType;
  int16_t width;
  int16_t height;
  const char* title;
  int16_t borderStyle = 0;
  uint8_t extraFlags = 0;
  bool tabs = false;  // a tab control's three tabs, the second disabled
  int16_t below = 0;  // room under the object for the labels a gauge draws outside it
};

// The font of the sheets' objects and labels: the system font at 9 points.
constexpr int16_t kSheetFontSize = 9;

// A new block of tabs with these labels; the selected one and a disabled one (-1 none).
inline VI_TabInfoBlock* MakeTabs(std::initializer_list<const char*> labels, int16_t selected, int16_t disabled) {
  auto* block = new VI_TabInfoBlock(int16_t(labels.size()));
  int16_t i = 0;
  for (const char* label : labels) {
    unsigned char p[80];
    p[0] = uint8_t(std::strlen(label));
    std::memcpy(p + 1, label, p[0]);
    block->SetTab(i, p, i == selected, i != disabled, 0);
    ++i;
  }
  block->selected = selected;
  return block;
}

// The object of the row in r, in the state.
inline void MakeSheetObject(VIObj& object, const SheetRow& row, const TbRect& r, SheetState state) {
  MakeObject(object, row.lookKind, row.objectType, r, row.title);
  object.data.borderStyle = row.borderStyle;
  object.hasFont = 1;
  object.fontSize = kSheetFontSize;
  object.data.flags |= row.extraFlags;
  const bool gauge = row.lookKind == kLookThermometer || row.lookKind == kLookRuler || row.lookKind == kLookDial ||
                     row.lookKind == kLookScrollBar;
  if (gauge) {
    object.data.result = reinterpret_cast<intptr_t>(&kSheetRange);
    object.data.flags |= kIObjActiveValue;
    object.data.numValue = 40;
  }
  if (row.lookKind == kLookGroupBox && row.title) {
    // A group box's title is the text of its items handle.
    const size_t length = std::strlen(row.title);
    TbHandle text = TbNewHandle(int32_t(length));
    if (text) std::memcpy(*text, row.title, length);
    object.data.items = text;
  }
  if (row.tabs) {
    object.data.items = MakeTabs({"One", "Two", "Three"}, state == kSheetChecked ? 2 : 0, 1);
    object.ownsItems = 1;
  }
  switch (state) {
    case kSheetNormal: break;
    case kSheetPressed: object.hiliteState = kHilitePressed; break;
    case kSheetDisabled: object.data.flags &= uint8_t(~kIObjEnabled); break;
    case kSheetFocused: object.data.flags |= kIObjFocus; break;
    case kSheetChecked:
      object.data.value = row.lookKind == kLookButtonGrid ? 4 : 1;
      object.data.numValue = 100;
      break;
    default: break;
  }
}

// What the object of a sheet's row holds besides its own: a group box's title handle.
inline void ReleaseSheetObject(VIObj& object) {
  if (object.data.lookKind == kLookGroupBox && object.data.items) TbDisposeHandle(static_cast<TbHandle>(object.data.items));
  if (object.data.lookKind == kLookGroupBox) object.data.items = nullptr;
}

// The sheets: buttons, frames and gauges.
inline const std::vector<SheetRow> kButtonSheet = {
    {"push button", kLookPushButton, 2, 90, 22, "Push"},
    {"default button", kLookPushButton, 2, 90, 22, "Default", 0, kIObjDefaultRing},
    {"check box", kLookCheckBox, 4, 100, 18, "Check"},
    {"three-state", kLookCheckBox, 4, 100, 18, "Three", 0, kIObjThreeState},
    {"radio button", kLookRadioButton, 3, 100, 18, "Radio"},
    {"Boolean pair", kLookBooleanPair, 0, 100, 18, "Yes;No"},
    {"pop-up menu", kLookPopup, 24, 100, 20, "Pop-up"},
    {"combo box", kLookComboBox, 25, 100, 20, "Combo"},
    {"bevel square", kLookBevelButton, 18, 90, 24, "Square;;;0;1;0;0;10;10;0;0"},
    {"bevel frame", kLookBevelButton, 18, 90, 24, "Frame;;;0;1;0;1;10;10;0;0"},
    {"bevel button", kLookBevelButton, 18, 90, 24, "Bevel;;;0;1;0;2;10;10;0;0"},
    {"bevel toolbar", kLookBevelButton, 18, 90, 24, "Toolbar;;;0;1;0;3;10;10;0;0"},
    {"bevel toggle", kLookBevelButton, 19, 90, 24, "Toggle;;;0;1;0;8;10;10;0;0"},
    {"bevel menu", kLookBevelButton, 18, 90, 24, "Menu;;;0;1;0;2;10;10;0;1"},
    {"bevel header", kLookBevelButton, 18, 90, 24, "Header;;;0;1;0;1970;10;10;0;0"},
    {"group header", kLookBevelButton, 18, 90, 24, "Group;;;0;1;0;2001;10;10;0;0"},
    {"group body", kLookBevelButton, 18, 90, 24, "Body;;;0;1;0;2002;10;10;0;0"},
    {"special header", kLookBevelButton, 18, 90, 24, "Special;;;0;1;0;2010;10;10;0;0"},
    {"special body", kLookBevelButton, 18, 90, 24, "Inside;;;0;1;0;2011;10;10;0;0"},
    {"bar background", kLookBevelButton, 18, 90, 24, "Bar;;;0;1;0;2000;10;10;0;0"},
    {"toggle box", kLookBevelButton, 19, 90, 24, "Box;;;0;1;0;9;10;10;0;0"},
    {"flat frame", kLookBevelButton, 18, 90, 24, "Flat;;;0;1;0;7;10;10;0;0"},
    {"toolbar arrow", kLookBevelButton, 18, 90, 24, "Drop;;;0;1;0;1969;10;10;0;2"},
    {"group frame", kLookBevelButton, 18, 90, 24, "Frame;;;0;1;0;1971;10;10;0;0"},
    {"tree glyph", kLookBevelButton, 19, 90, 24, "Tree;;;0;1;0;1972;10;10;0;0"},
    {"unparsed bevel", kLookBevelButton, 18, 90, 24, "Plain"},
};

inline const std::vector<SheetRow> kFrameSheet = {
    {"placeholder", kLookPlaceholder, 0, 90, 20, nullptr},
    {"field plain", kLookPlain, 0, 90, 18, nullptr, 1},
    {"field dotted", kLookPlain, 0, 90, 18, nullptr, 2},
    {"field raised", kLookPlain, 0, 90, 18, nullptr, 3},
    {"field sunken", kLookPlain, 0, 90, 18, nullptr, 4},
    {"field double", kLookPlain, 0, 90, 18, nullptr, 5},
    {"field system", kLookPlain, 0, 90, 18, nullptr, 6},
    {"rectangle", kLookRectangle, 2, 90, 20, nullptr, 3},
    {"round rect", kLookRoundRect, 3, 90, 20, nullptr, 5},
    {"oval", kLookOval, 4, 90, 20, nullptr, 3},
    {"line", kLookLine, 6, 90, 20, nullptr, 3},
    {"group box", kLookGroupBox, 20, 100, 40, "Group"},
    {"splitter", kLookSplitter, 29, 90, 8, nullptr, 3},
    {"tab control", kLookTabControl, 16, 110, 60, nullptr, 0, 0, true},
};

inline const std::vector<SheetRow> kGaugeSheet = {
    {"thermometer", kLookThermometer, 12, 100, 16, nullptr, 0, 0, false, 18},
    {"ruler", kLookRuler, 13, 100, 24, nullptr, 0, 0, false, 14},
    {"vertical ruler", kLookRuler, 13, 40, 80, nullptr},
    {"dial", kLookDial, 14, 80, 40, nullptr},
    {"scroll bar", kLookScrollBar, 0, 100, 16, nullptr},
    {"vertical bar", kLookScrollBar, 0, 16, 80, nullptr},
    {"button grid", kLookButtonGrid, 22, 90, 40, "3;2"},
};

// The window size a sheet needs: a label column and one column per state, rows 10 pixels apart.
constexpr int16_t kSheetLabelWidth = 90;
constexpr int16_t kSheetColumnWidth = 124;
constexpr int16_t kSheetTop = 36;

inline int16_t SheetHeight(const std::vector<SheetRow>& sheet) {
  int32_t h = kSheetTop;
  for (const SheetRow& row : sheet) h += row.height + row.below + 10;
  return int16_t(h);
}
