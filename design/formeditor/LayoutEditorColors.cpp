// LayoutEditorColors: the form editor's colour command and the colour summary the colour palette
// frames. Palette numbers are the older code's colour numbers: 0 to 7 the standard colours (as a
// background 0 and 1 exchanged), 1000 and 1001 the automatic colours, 256 and up the entries of the
// palette the menu's cells show, so that an object takes the colour of the cell chosen.
#include <algorithm>
#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formobjects/LayoutObjects.h"
#include "platform/porting/TbPalettes.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/views/PaletteMenus.h"

namespace {

constexpr int16_t kPaletteColors = 256;
constexpr int16_t kMixedColor = -1000;

// The colours of the palette the colour menus show, as colour longs.
std::vector<int32_t> MenuPaletteColors() {
  std::vector<int32_t> colors;
  TbHandle palette = TbGetNewPalette(kApplicationPalette);
  const int16_t count = TbPaletteCount(palette);
  for (int16_t n = 0; n < count; ++n) {
    TbRGBColor rgb{};
    TbGetEntryColor(palette, n, &rgb);
    colors.push_back(RGBToLong(rgb));
  }
  if (palette) TbDisposePalette(palette);
  return colors;
}

// A colour number as a colour long; a background's 0 and 1 exchanged.
int32_t ColorFromPaletteIndex(int16_t index, bool swap) {
  if (index == kLookTextColorNumber) return kAutomaticFore;
  if (index == kLookBackgroundNumber) return kAutomaticBack;
  if (index >= kColourTableFirst) {
    const std::vector<int32_t> colors = MenuPaletteColors();
    if (colors.empty()) return 0;
    return colors[size_t(std::min<int32_t>(index - kColourTableFirst, int32_t(colors.size()) - 1))];
  }
  if (swap && (index == 0 || index == 1)) index = int16_t(index ^ 1);
  int32_t foreground = 0, background = 0;
  ColorNumbersToLongs(index, 0, &foreground, &background);
  return foreground;
}

void SetColors(LayoutObject* object, const int32_t* fore, const int32_t* back) {
  if (fore) object->foreColor = *fore;
  if (back) object->backColor = *back;
  for (LayoutObject* member = object->firstMember; member; member = member->next) SetColors(member, fore, back);
}

// The palette number the colour menu frames for a colour.
int16_t PaletteNumberOf(int32_t color, int32_t automatic, int16_t automaticRow, const std::vector<int32_t>& palette) {
  if (color == automatic) return automaticRow;
  if (color == kMixedColor) return -1;
  const auto found = std::find(palette.begin(), palette.end(), color);
  return found == palette.end() ? int16_t(-1) : int16_t(found - palette.begin());
}

}  // namespace

void LayoutEditor::ColorCommand(int32_t command) {
  const int16_t item = int16_t(command & 0xFFFF);
  bool foreground = true;
  int16_t index = 0;
  if (item == kForegroundRow) {
    index = kLookTextColorNumber;
  } else if (item == kBackgroundRow) {
    foreground = false;
    index = kLookBackgroundNumber;
  } else if (item >= 1 && item <= kPaletteColors) {
    index = int16_t(item + kColourTableFirst - 1);
  } else if (item > kPaletteColors && item <= 2 * kPaletteColors) {
    foreground = false;
    index = int16_t(item - 1);
  } else {
    return;
  }
  const int32_t color = ColorFromPaletteIndex(index, !foreground);
  if (!HasSelection()) {
    FormEditorState& state = TheFormEditorState();
    (foreground ? state.defaultForeColor : state.defaultBackColor) = color;
    return;
  }
  for (LayoutObject* o = GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected) SetColors(o, foreground ? &color : nullptr, foreground ? nullptr : &color);
  SetModified();
}

void LayoutEditor::SummarizeColors(int16_t* foreground, int16_t* background) const {
  const FormEditorState& state = TheFormEditorState();
  int32_t fore = state.defaultForeColor.value_or(kAutomaticFore),
          back = state.defaultBackColor.value_or(kAutomaticBack);
  bool first = true;
  for (LayoutObject* o = GetLayoutObjectAt(-1); o; o = o->next) {
    if (!o->selected) continue;
    if (first) {
      fore = o->foreColor;
      back = o->backColor;
      first = false;
      continue;
    }
    if (o->foreColor != fore) fore = kMixedColor;
    if (o->backColor != back) back = kMixedColor;
    if (fore == kMixedColor && back == kMixedColor) break;
  }
  const std::vector<int32_t> palette = MenuPaletteColors();
  *foreground = PaletteNumberOf(fore, kAutomaticFore, kForegroundRow, palette);
  *background = PaletteNumberOf(back, kAutomaticBack, kBackgroundRow, palette);
}
