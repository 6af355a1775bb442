#include "toolbox/graphics/ColorIconPlotting.h"

#include <cstring>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/PrintPortState.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kTableHeader = kTbColorTableHeader;
constexpr int32_t kTableEntry = int32_t(sizeof(TbColorSpec));
// Above this luminance a colour of the disabled form becomes white.
constexpr int32_t kWhiteLuminance = 32775;
// Two components this far apart mark a colour that is not a grey.
constexpr int32_t kDominance = 512;

// The icon locked and its layout read; valid() is false for data that hold no icon.
class LockedIcon {
 public:
  explicit LockedIcon(TbHandle icon) : fSaver(icon), fIcon(icon) {
    fValid = icon && *icon && TbReadColorIconLayout(*icon, TbGetHandleSize(icon), &fLayout);
  }
  bool valid() const { return fValid; }
  uint8_t* data() const { return reinterpret_cast<uint8_t*>(*fIcon); }
  const TbColorIconLayout& layout() const { return fLayout; }
  TbRect Place(const TbRect& rect) const {
    return TbRect{rect.top, rect.left, int16_t(rect.top + fLayout.height()), int16_t(rect.left + fLayout.width())};
  }
  // Every entry of the colour table given the colour the function makes of it.
  template <typename Change>
  void Recolor(Change change) {
    for (int32_t i = 0; i < fLayout.tableEntries; ++i) {
      uint8_t* at = data() + fLayout.tableOffset + kTableHeader + i * kTableEntry;
      TbColorSpec e;
      std::memcpy(&e, at, sizeof e);
      TbRGBColor c = change(TbRGBColor{e.red, e.green, e.blue});
      e.red = c.red;
      e.green = c.green;
      e.blue = c.blue;
      std::memcpy(at, &e, sizeof e);
    }
  }

 private:
  HandleStateSaver fSaver;
  TbHandle fIcon;
  TbColorIconLayout fLayout;
  bool fValid = false;
};

// A copy of the icon's colour table, put back when the drawing is over.
class SavedTable {
 public:
  explicit SavedTable(LockedIcon& icon) : fIcon(icon) {
    fCopy = TbNewHandle(kTableHeader + icon.layout().tableEntries * kTableEntry);
    if (fCopy) std::memcpy(*fCopy, icon.data() + icon.layout().tableOffset, size_t(TbGetHandleSize(fCopy)));
  }
  ~SavedTable() {
    if (!fCopy) return;
    std::memcpy(fIcon.data() + fIcon.layout().tableOffset, *fCopy, size_t(TbGetHandleSize(fCopy)));
    TbDisposeHandle(fCopy);
  }
  SavedTable(const SavedTable&) = delete;
  SavedTable& operator=(const SavedTable&) = delete;
  bool valid() const { return fCopy != nullptr; }

 private:
  LockedIcon& fIcon;
  TbHandle fCopy = nullptr;
};

// The icon's pixel map copied onto the current port in a transfer mode, without its mask.
void CopyPixels(const LockedIcon& icon, const TbRect& place, int16_t mode) {
  TbPort* port = TbGetPort();
  TbHandle table = TbNewColorIconTable(icon.data(), icon.layout());
  if (!port || !table) return;
  TbPixMap map;
  TbColorIconPixMap(icon.data(), icon.layout(), table, &map);
  TbCopyBits(reinterpret_cast<const TbBitMap*>(&map), TbGetPortBitMapForCopyBits(port), &icon.layout().bounds,
             &place, mode, nullptr);
  TbDisposeHandle(table);
}

void CopyImageBits(const LockedIcon& icon, const TbRect& place) {
  TbPort* port = TbGetPort();
  const TbColorIconLayout& l = icon.layout();
  if (!port || l.imageRowBytes == 0) return;
  TbBitMap image{reinterpret_cast<TbPtr>(icon.data() + l.imageOffset), l.imageRowBytes, l.imageBounds};
  TbCopyBits(&image, TbGetPortBitMapForCopyBits(port), &l.imageBounds, &place, kTbSrcCopy, nullptr);
}

// A port whose record begins as the print port's is one of form printing's.
bool IsPrintingPort(TbPort* port) {
  TbPort* print = GetFormPrintPort();
  return print && port && std::memcmp(print, port, 4) == 0;
}

}  // namespace

void PlotColorIcon(const TbRect& rect, TbHandle icon) {
  LockedIcon locked(icon);
  if (!locked.valid()) return;
  TbRect place = locked.Place(rect);
  if (IsPrintingPort(TbGetPort())) {
    if (IsCurrentPortPrintPort())
      CopyImageBits(locked, place);
    else
      CopyPixels(locked, place, kTbSrcCopy);
    return;
  }
  // Ports of this layer record no pictures, so the icon always goes through the layer's plotting.
  SavedPortColors saved;
  SavePortColors(&saved);
  TbRGBForeColor(&kRGBBlack);
  TbRGBBackColor(&kRGBWhite);
  TbPlotCIcon(&place, icon);
  RestorePortColors(saved);
}

void PlotDisabledColorIcon(TbPort*, const TbRect& rect, TbHandle icon) {
  LockedIcon locked(icon);
  if (!locked.valid()) return;
  SavedTable saved(locked);
  if (!saved.valid()) return;
  locked.Recolor([](const TbRGBColor& c) {
    int32_t luminance = (int32_t(c.red) * 30 + int32_t(c.green) * 59 + int32_t(c.blue) * 11) / 100;
    return luminance > kWhiteLuminance ? kRGBWhite : kRGBBlack;
  });
  TbRect place = locked.Place(rect);
  TbRGBColor back;
  TbGetBackColor(&back);
  TbRGBBackColor(&kRGBLightGrey);
  TbEraseRect(&place);
  TbRGBBackColor(&back);
  TbRect shifted = place;
  TbOffsetRect(&shifted, 1, 1);
  CopyPixels(locked, shifted, kTbSrcBic);
  CopyPixels(locked, place, kTbSrcBic);
  locked.Recolor([](const TbRGBColor& c) { return SameRGB(c, kRGBBlack) ? kRGBDarkGrey : c; });
  CopyPixels(locked, place, kTbSrcOr);
}

TbRGBColor DarkenedColor(const TbRGBColor& color) {
  int32_t r = color.red / 2, g = color.green / 2, b = color.blue / 2;
  auto apart = [](int32_t a, int32_t b) { return (a > b ? a - b : b - a) >= kDominance; };
  if (!apart(r, g) && !apart(r, b)) return TbRGBColor{uint16_t(r), uint16_t(g), uint16_t(b)};
  int32_t* values[3] = {&r, &g, &b};
  int32_t dominant = r - g >= kDominance ? 0 : 1;
  if (b - *values[dominant] >= kDominance) dominant = 2;
  for (int32_t i = 0; i < 3; ++i)
    if (i != dominant) *values[i] /= 2;
  return TbRGBColor{uint16_t(r), uint16_t(g), uint16_t(b)};
}

void PlotDimmedColorIcon(const TbRect& rect, TbHandle icon, bool lighten) {
  LockedIcon locked(icon);
  if (!locked.valid()) return;
  SavedTable saved(locked);
  if (!saved.valid()) return;
  if (lighten)
    locked.Recolor([](const TbRGBColor& c) {
      return TbRGBColor{uint16_t((c.red + 0xFFFF) / 2), uint16_t((c.green + 0xFFFF) / 2), uint16_t((c.blue + 0xFFFF) / 2)};
    });
  else
    locked.Recolor(DarkenedColor);
  PlotColorIcon(rect, icon);
}
