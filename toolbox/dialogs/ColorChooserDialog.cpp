// The colour dialog is a porting-layer dialog whose buttons are ordinary items and whose swatches,
// field, bar and numbers are user items it draws itself; its filter procedure sees every event of
// the modal loop first and takes the clicks and keys that belong to its own parts. The colour is kept
// as red, green and blue with its hue, saturation and brightness beside them, so that a grey keeps
// the hue it was dragged from.
#include "toolbox/dialogs/ColorChooserDialog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogDrawing.h"
#include "toolbox/dialogs/DialogItemList.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/FileBrowserDialog.h"
#include "toolbox/dialogs/PathChooser.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/ToolboxColors.h"

using namespace dialog_drawing;

namespace {

// Runs a modal colour picker and parses colours typed as text. BrowseForColor makes a ColorChooser
// on the stack; its Run builds the dialog, publishes the object through ActiveChooser so that the
// plain function ChooserFilter can reach it, and loops on TbModalDialog. Clicks and keys reach the
// object through Filter and change the colour through SetRgb or SetHsv, which keep fRgb and fHsv
// in step, and the parts touched are then redrawn. The caller's colour is written only on OK,
// while custom colours go into the caller's array at once and stay there after Cancel.
constexpr int16_t kWidth = 460;
constexpr int16_t kHeight = 304;
constexpr int kCustomCount = 16;
constexpr int kColumns = 8;
// The field is 180 by 128 pixels, so one drawing paints 45 by 32 blocks, 1440 rectangles; smaller
// blocks slow the drag, which redraws the field at each move.
constexpr int16_t kBlock = 4;  // the field is painted in blocks of this many pixels

// These numbers are positions in the item list, so they must follow the order in which MakeDialog
// puts the items. The last one also gives the item count there.
enum : int16_t {
  kAcceptItem = 1,
  kCancelItem = 2,
  kAddItem = 3,
  kSwatchesItem = 4,
  kFieldItem = 5,
  kNumbersItem = 6,
};

// Rectangles are top, left, bottom, right in window coordinates. A grid must span whole cells (8 x
// 26 = 208 wide, 6 x 22 = 132 high for the basic colours), because CellAt divides by the cell size
// and takes the column as it comes.
constexpr ColorChooserGeometry kGeometry{
    .basic = {28, 12, 160, 220},
    .custom = {186, 12, 230, 220},
    .cellWidth = 26,
    .cellHeight = 22,
    .addCustom = {240, 12, 260, 220},
    .field = {12, 240, 140, 420},
    .valueBar = {12, 428, 140, 442},
    .startSwatch = {150, 240, 182, 330},
    .chosenSwatch = {150, 330, 182, 420},
    .numbers = {{192, 290, 210, 338}, {214, 290, 232, 338}, {236, 290, 254, 338}},
    .accept = {272, 370, 292, 448},
    .cancel = {272, 282, 292, 360},
};
constexpr TbRect kBasicLabel{8, 12, 26, 220};
constexpr TbRect kCustomLabel{166, 12, 184, 220};
constexpr TbRect kHexText{192, 348, 210, 448};
// These three areas are both the rectangles of the user items and the backgrounds their draw
// methods clear first, so what a method draws has to stay inside its own area or traces of it
// remain. The brightness wedge, for one, ends at 447, inside the field area's 452.
constexpr TbRect kSwatches{8, 8, 262, 230};
constexpr TbRect kFieldArea{8, 236, 186, 452};
constexpr TbRect kNumbersArea{188, 236, 258, 452};
constexpr const char* kNumberNames[3] = {"Red:", "Green:", "Blue:"};

constexpr char kCharBackspace = 8;
constexpr char kCharTab = 9;
constexpr char kCharUp = 0x1E;
constexpr char kCharDown = 0x1F;

struct Rgb {
  int r, g, b;
};

// Hue in degrees (0 to 359), saturation and brightness 0 to 255.
struct Hsv {
  int h, s, v;
};

// Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
constexpr Rgb OfColorRef(uint32_t c) { return Rgb{int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }
// Nothing is masked here, so a part above 255 would spill into the next one; callers pass parts
// already held to 0 to 255.
constexpr uint32_t ColorRefOf(Rgb c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

// Integer conversion by 60-degree sectors. Hue 30 at full saturation and brightness is sector 0,
// 30 within it: p is 0 and t is 255 * 7650 / 15300 = 127, which gives 255, 127, 0. The hue must
// not be negative.
constexpr Rgb OfHsv(Hsv c) {
  if (c.s == 0) return Rgb{c.v, c.v, c.v};
  const int sector = (c.h % 360) / 60;
  const int within = (c.h % 360) % 60;
  const int p = c.v * (255 - c.s) / 255;
  // Both factors are scaled by 60 and divided once at the end, so the position within the sector
  // is not rounded early; the largest product, 255 * 15300, fits an int easily.
  const int q = c.v * (255 * 60 - c.s * within) / (255 * 60);
  const int t = c.v * (255 * 60 - c.s * (60 - within)) / (255 * 60);
  switch (sector) {
    case 0: return Rgb{c.v, t, p};
    case 1: return Rgb{q, c.v, p};
    case 2: return Rgb{p, c.v, t};
    case 3: return Rgb{p, q, c.v};
    case 4: return Rgb{t, p, c.v};
    default: return Rgb{c.v, p, q};
  }
}

// A grey has no hue of its own: it keeps the one given.
Hsv OfRgb(Rgb c, int hue) {
  const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
  const int delta = high - low;
  // Black has no saturation to compute, and the test keeps the division from meeting a zero.
  Hsv out{hue, high == 0 ? 0 : delta * 255 / high, high};
  if (delta == 0) return out;
  int h = 0;
  // When two parts tie for the highest the first match decides, and the result is the same hue:
  // yellow (255, 255, 0) takes the red branch and gives 60.
  if (high == c.r) {
    h = 60 * (c.g - c.b) / delta;
  } else if (high == c.g) {
    h = 120 + 60 * (c.b - c.r) / delta;
  } else {
    h = 240 + 60 * (c.r - c.g) / delta;
  }
  // The red branch can go below zero: 255, 0, 128 gives 60 * -128 / 255 = -30, which becomes 330.
  out.h = (h + 360) % 360;
  return out;
}

// Multiplying by 257 repeats the byte in both halves, so 255 becomes exactly 65535 and 128 becomes
// 0x8080.
TbRGBColor Tb(Rgb c) { return TbRGBColor{uint16_t(c.r * 257), uint16_t(c.g * 257), uint16_t(c.b * 257)}; }

// Paints into the current port, so a DialogDrawingPort must be open, and leaves the foreground
// colour changed: text drawn afterwards has to set its own.
void Paint(const TbRect& rect, Rgb c) {
  const TbRGBColor color = Tb(c);
  TbRGBForeColor(&color);
  TbPaintRect(&rect);
}

// The basic colours: eight hues in five shades, then eight greys from black to white.
constexpr int kBasicCount = 48;
// Five rows of eight hues and one row of greys fill the 48 places exactly. The table is computed
// at compile time, so a shade or hue too many fails the build instead of writing past the array.
constexpr std::array<uint32_t, kBasicCount> MakeBasicColors() {
  constexpr int kHues[kColumns] = {0, 30, 60, 120, 180, 210, 240, 300};
  constexpr Hsv kShades[5] = {{0, 112, 255}, {0, 255, 255}, {0, 255, 192}, {0, 255, 128}, {0, 255, 64}};
  std::array<uint32_t, kBasicCount> colors{};
  int at = 0;
  for (const Hsv& shade : kShades)
    for (int hue : kHues) colors[size_t(at++)] = ColorRefOf(OfHsv(Hsv{hue, shade.s, shade.v}));
  for (int i = 0; i < kColumns; ++i) {
    // Dividing by 7 rather than 8 makes the last step reach white: 0, 36, 72, 109, 145, 182, 218,
    // 255.
    const int grey = i * 255 / (kColumns - 1);
    colors[size_t(at++)] = ColorRefOf(Rgb{grey, grey, grey});
  }
  return colors;
}
constexpr std::array<uint32_t, kBasicCount> kBasicColors = MakeBasicColors();

// The drawn cell is 4 pixels smaller than its pitch, which leaves a gap for the selection ring.
// Index 9 of the basic grid is row 1, column 1: top 28 + 22 = 50, left 12 + 26 = 38, bottom 68,
// right 60.
TbRect Cell(const TbRect& grid, int index) {
  const int16_t top = int16_t(grid.top + (index / kColumns) * kGeometry.cellHeight);
  const int16_t left = int16_t(grid.left + (index % kColumns) * kGeometry.cellWidth);
  return TbRect{top, left, int16_t(top + kGeometry.cellHeight - 4), int16_t(left + kGeometry.cellWidth - 4)};
}

// The cell of the grid under the point, -1 for none.
int CellAt(const TbRect& grid, TbPoint local, int count) {
  if (!Inside(local, grid)) return -1;
  // The row is truncated before it is multiplied by the columns, so the order of the operations
  // matters. The gaps count as part of the cell to their upper left.
  const int index = (local.v - grid.top) / kGeometry.cellHeight * kColumns + (local.h - grid.left) / kGeometry.cellWidth;
  return index < count ? index : -1;
}

}  // namespace

// One run of the dialog. The object owns the dialog but only borrows the custom colours, an array
// of sixteen that must outlive it.
class ColorChooser {
 public:
  // SetRgb reads the old hue out of fHsv, which the member initialisers have set to 0 by now; a
  // grey start colour therefore begins at hue 0.
  ColorChooser(uint32_t colour, uint32_t* customColours) : fStart(OfColorRef(colour)), fCustom(customColours) {
    SetRgb(fStart);
  }
  // Run disposes of the dialog and clears the pointer itself; this covers a Run left by an
  // exception.
  ~ColorChooser() {
    if (fDialog) TbDisposeDialog(fDialog);
  }
  // A copy would share fDialog, and both destructors would dispose of it.
  ColorChooser(const ColorChooser&) = delete;
  ColorChooser& operator=(const ColorChooser&) = delete;

  bool Run(uint32_t* colour);
  bool Filter(TbEventRecord* event, int16_t* itemHit);

 private:
  bool MakeDialog();
  void SetRgb(Rgb c);
  void SetHsv(Hsv c);
  void DrawAll();
  void DrawSwatches();
  void DrawField();
  void DrawNumbers();
  bool TakeMouse(const TbEventRecord& event);
  bool TakeKey(const TbEventRecord& event);
  void TrackField(TbPoint local, bool inBar);
  void AddCustom();
  void Focus(int field);

  Rgb fStart;
  uint32_t* fCustom;
  TbDialogPtr fDialog = nullptr;
  Rgb fRgb{0, 0, 0};
  Hsv fHsv{0, 0, 0};
  int fFocus = 0;             // the number that keys type into: 0 red, 1 green, 2 blue
  bool fFreshFocus = true;    // the first digit typed replaces the number
  // At most one of the two chosen cells is set, the other being -1. A basic cell is dropped as
  // soon as the colour is changed by hand, while a custom cell stays chosen as the target of
  // AddCustom.
  int fChosenBasic = -1;
  int fChosenCustom = -1;
  int fNextCustom = 0;        // where a colour added goes when no custom cell is chosen
};

namespace {

// A reference to the pointer kept in the dialogs' state, so that the same call serves to read it
// and to set it.
ColorChooser*& ActiveChooser() { return CurrentDialogsState().colorChooser; }

// The filter is a plain function with no argument for an object, hence the detour through the
// state. Without an active chooser the event passes on unchanged.
bool ChooserFilter(TbDialogPtr, TbEventRecord* event, int16_t* itemHit) {
  ColorChooser* chooser = ActiveChooser();
  return chooser && chooser->Filter(event, itemHit);
}

}  // namespace

bool ColorChooser::MakeDialog() {
  unsigned char accept[256], cancel[256], add[256], empty[1] = {0};
  DialogTextOfNative("OK", accept);
  DialogTextOfNative("Cancel", cancel);
  DialogTextOfNative("Add to custom colours", add);
  // Room for six items of up to 16 fixed bytes and three titles of up to 256; the handle is cut to
  // the length really used once the list is written.
  TbHandle items = TbNewHandleClear(2 + 6 * 16 + 3 * 256);
  if (!items) return false;
  uint8_t* at = reinterpret_cast<uint8_t*>(*items);
  // The list starts with the number of items less one, here 5.
  PutDialogBig16(at, kNumbersItem - 1);
  PutDialogItem(at, kTbButtonItem, kGeometry.accept, accept);
  PutDialogItem(at, kTbButtonItem, kGeometry.cancel, cancel);
  PutDialogItem(at, kTbButtonItem, kGeometry.addCustom, add);
  // The order swatches, field, numbers gives these user items the numbers 4, 5 and 6.
  for (const TbRect& rect : {kSwatches, kFieldArea, kNumbersArea}) PutDialogItem(at, kTbUserItem, rect, empty);
  TbSetHandleSize(items, int32_t(at - reinterpret_cast<uint8_t*>(*items)));
  const TbRect bounds = ColorChooserBounds();
  fDialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
  TbDisposeHandle(items);
  return fDialog != nullptr;
}

bool ColorChooser::Run(uint32_t* colour) {
  if (!MakeDialog()) return false;
  // The chooser that was active is remembered and put back at the end, so a run inside another one
  // leaves the outer filter working.
  ColorChooser* outer = ActiveChooser();
  ActiveChooser() = this;
  DrawAll();
  bool accepted = false;
  for (;;) {
    int16_t hit = 0;
    TbModalDialog(ChooserFilter, &hit);
    if (hit == kAcceptItem) {
      accepted = true;
      break;
    }
    // A return without an item counts as Cancel; otherwise this loop could go round for ever. Hits
    // on other items just continue it.
    if (hit == kCancelItem || hit == 0) break;
    if (hit == kAddItem) AddCustom();
  }
  ActiveChooser() = outer;
  TbDisposeDialog(fDialog);
  fDialog = nullptr;
  if (accepted) *colour = ColorRefOf(fRgb);
  return accepted;
}

void ColorChooser::SetRgb(Rgb c) {
  fRgb = Rgb{std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255)};
  // The present hue is handed in for the case of a grey, so typing numbers through a grey does not
  // turn the field's cross back to red.
  fHsv = OfRgb(fRgb, fHsv.h);
}

void ColorChooser::SetHsv(Hsv c) {
  // The three values are kept as given and not derived again from fRgb: at brightness 0 the colour
  // is black, yet hue and saturation survive, and dragging the bar up brings the colour back.
  fHsv = Hsv{std::clamp(c.h, 0, 359), std::clamp(c.s, 0, 255), std::clamp(c.v, 0, 255)};
  fRgb = OfHsv(fHsv);
}

// ---- drawing

void ColorChooser::DrawAll() {
  if (!fDialog) return;
  TbDrawDialog(fDialog);
  DrawSwatches();
  DrawField();
  DrawNumbers();
}

void ColorChooser::DrawSwatches() {
  DialogDrawingPort port(fDialog);
  FillWith(kSwatches, kLookColorFace, kRGBLightGrey);
  TextColor(kLookColorText);
  TbMoveTo(kBasicLabel.left, Baseline(kBasicLabel));
  DrawFitted(u"Basic colours:", kBasicLabel.right - kBasicLabel.left);
  TbMoveTo(kCustomLabel.left, Baseline(kCustomLabel));
  DrawFitted(u"Custom colours:", kCustomLabel.right - kCustomLabel.left);
  auto drawCell = [&](const TbRect& grid, int index, uint32_t colour, bool chosen) {
    TbRect cell = Cell(grid, index);
    Paint(cell, OfColorRef(colour));
    FrameWith(cell, kLookColorShadowEdge);
    if (chosen) {
      // The ring grows 2 pixels out on each side, half the 4-pixel gap, so it does not cover a
      // neighbouring cell. The cell is a local copy.
      TbInsetRect(&cell, -2, -2);
      FrameWith(cell, kLookColorSelection);
    }
  };
  for (int i = 0; i < kBasicCount; ++i) drawCell(kGeometry.basic, i, kBasicColors[size_t(i)], i == fChosenBasic);
  for (int i = 0; i < kCustomCount; ++i) drawCell(kGeometry.custom, i, fCustom[i], i == fChosenCustom);
}

void ColorChooser::DrawField() {
  DialogDrawingPort port(fDialog);
  FillWith(kFieldArea, kLookColorFace, kRGBLightGrey);
  const TbRect& field = kGeometry.field;
  const int width = field.right - field.left, height = field.bottom - field.top;
  for (int y = 0; y < height; y += kBlock) {
    for (int x = 0; x < width; x += kBlock) {
      // The field is shown at full brightness whatever the colour's own is. Dividing by the height
      // less one block lets the last row reach saturation 0: with height 128 its y is 124, and 255
      // - 124 * 255 / 124 is 0.
      const Hsv at{x * 360 / width, 255 - y * 255 / std::max(1, height - kBlock), 255};
      Paint(TbRect{int16_t(field.top + y), int16_t(field.left + x), int16_t(std::min(field.top + y + kBlock, int(field.bottom))),
                   int16_t(std::min(field.left + x + kBlock, int(field.right)))},
            OfHsv(at));
    }
  }
  FrameWith(field, kLookColorShadowEdge);
  // The cross at the hue and saturation chosen, black on light colours and white on dark ones.
  const int16_t cx = int16_t(field.left + fHsv.h * width / 360);
  // Saturation 255 lands on the top pixel row, 12, and 0 on the last one, 139. The arms drawn
  // below are cut at the field's edges.
  const int16_t cy = int16_t(field.top + (255 - fHsv.s) * (height - 1) / 255);
  const TbRGBColor crossColour = Tb(Rgb{0, 0, 0});
  TbRGBForeColor(&crossColour);
  TbMoveTo(int16_t(std::max<int>(field.left, cx - 6)), cy);
  TbLineTo(int16_t(std::min<int>(field.right - 1, cx + 6)), cy);
  TbMoveTo(cx, int16_t(std::max<int>(field.top, cy - 6)));
  TbLineTo(cx, int16_t(std::min<int>(field.bottom - 1, cy + 6)));
  const TbRect& bar = kGeometry.valueBar;
  const int barHeight = bar.bottom - bar.top;
  // The bar runs through the brightness of the present hue and saturation, so it has to be
  // repainted whenever the cross moves.
  for (int y = 0; y < barHeight; y += 2) {
    Paint(TbRect{int16_t(bar.top + y), bar.left, int16_t(std::min(bar.top + y + 2, int(bar.bottom))), bar.right},
          OfHsv(Hsv{fHsv.h, fHsv.s, 255 - y * 255 / std::max(1, barHeight - 2)}));
  }
  FrameWith(bar, kLookColorShadowEdge);
  // The brightness mark: a small wedge pointing at the bar from its right.
  const int16_t my = int16_t(bar.top + (255 - fHsv.v) * (barHeight - 1) / 255);
  TextColor(kLookColorText);
  for (int16_t i = 0; i < 5; ++i) {
    TbMoveTo(int16_t(bar.right + 1 + i), int16_t(my - i));
    TbLineTo(int16_t(bar.right + 1 + i), int16_t(my + i));
  }
  Paint(kGeometry.startSwatch, fStart);
  Paint(kGeometry.chosenSwatch, fRgb);
  const TbRect& start = kGeometry.startSwatch;
  const TbRect& chosen = kGeometry.chosenSwatch;
  // The two swatches touch at 330, and one frame goes round both.
  FrameWith(TbRect{start.top, start.left, chosen.bottom, chosen.right}, kLookColorShadowEdge);
}

void ColorChooser::DrawNumbers() {
  DialogDrawingPort port(fDialog);
  FillWith(kNumbersArea, kLookColorFace, kRGBLightGrey);
  const int values[3] = {fRgb.r, fRgb.g, fRgb.b};
  for (int i = 0; i < 3; ++i) {
    const TbRect& box = kGeometry.numbers[i];
    TextColor(kLookColorText);
    TbMoveTo(int16_t(kNumbersArea.left + 4), Baseline(box));
    DrawFitted(Utf16Of(kNumberNames[i]), int16_t(box.left - kNumbersArea.left - 8));
    FillWith(box, kLookColorFieldBackground, kRGBWhite);
    TbRect frame = box;
    FrameWith(frame, i == fFocus ? kLookColorSelection : kLookColorShadowEdge);
    if (i == fFocus) {
      TbInsetRect(&frame, 1, 1);
      FrameWith(frame, kLookColorSelection);
    }
    TextColor(kLookColorText);
    TbMoveTo(int16_t(box.left + 6), Baseline(box));
    DrawFitted(Utf16Of(std::to_string(values[i]).c_str()), int16_t(box.right - box.left - 10));
  }
  char hex[16];
  // The parts are held to 0 to 255, so the text is always seven characters. Red comes first here,
  // unlike in the packed colour value.
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X", fRgb.r, fRgb.g, fRgb.b);
  TextColor(kLookColorText);
  TbMoveTo(int16_t(kHexText.left + 4), Baseline(kHexText));
  DrawFitted(Utf16Of(hex), int16_t(kHexText.right - kHexText.left - 8));
}

// ---- events

bool ColorChooser::Filter(TbEventRecord* event, int16_t* itemHit) {
  (void)itemHit;
  switch (event->what) {
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event->message) != fDialog) return false;
      // Drawing between these two calls settles the window's update region; without them the same
      // update event would keep coming back.
      TbBeginUpdate(fDialog);
      DrawAll();
      TbEndUpdate(fDialog);
      // A handled event is turned into a null event and false is returned, so the modal loop
      // carries on with nothing to do and reports no item.
      event->what = kTbNullEvent;
      return false;
    case kTbMouseDown:
      if (TakeMouse(*event)) event->what = kTbNullEvent;
      return false;
    case kTbKeyDown:
    case kTbAutoKey:
      if (TakeKey(*event)) event->what = kTbNullEvent;
      return false;
    default:
      return false;
  }
}

bool ColorChooser::TakeMouse(const TbEventRecord& event) {
  TbWindowPtr window = nullptr;
  // Clicks outside this dialog's content are left to the modal loop.
  if (TbFindWindow(event.where, &window) != kTbInContent || window != fDialog) return false;
  TbPoint local = event.where;
  TbPortGlobalToLocal(&fDialog->port, &local);
  if (const int basicCell = CellAt(kGeometry.basic, local, kBasicCount); basicCell >= 0) {
    fChosenBasic = basicCell;
    fChosenCustom = -1;
    SetRgb(OfColorRef(kBasicColors[size_t(basicCell)]));
    DrawAll();
    return true;
  }
  if (const int customCell = CellAt(kGeometry.custom, local, kCustomCount); customCell >= 0) {
    fChosenCustom = customCell;
    fChosenBasic = -1;
    SetRgb(OfColorRef(fCustom[customCell]));
    DrawAll();
    return true;
  }
  const TbRect& bar = kGeometry.valueBar;
  // The reach goes 8 pixels past the bar so that the wedge beside it can be grabbed too.
  const TbRect barReach{bar.top, bar.left, bar.bottom, int16_t(bar.right + 8)};
  if (Inside(local, kGeometry.field) || Inside(local, barReach)) {
    // Whether the drag belongs to the bar or the field is settled by the press and stays so, even
    // if the pointer wanders into the other.
    TrackField(local, Inside(local, barReach));
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (Inside(local, kGeometry.numbers[i])) {
      Focus(i);
      return true;
    }
  }
  // Clicks on the empty parts of the three areas are swallowed, but the button for custom colours
  // lies inside the swatches' area and must be left to the dialog. OK and Cancel lie below all
  // three.
  return Inside(local, kSwatches) || Inside(local, kFieldArea) || Inside(local, kNumbersArea)
             ? !Inside(local, kGeometry.addCustom)
             : false;
}

// The colour follows the pointer while the button is held: across the field the hue and saturation,
// along the bar the brightness.
void ColorChooser::TrackField(TbPoint local, bool inBar) {
  const TbRect& field = kGeometry.field;
  const TbRect& bar = kGeometry.valueBar;
  fChosenBasic = -1;
  bool released = false;
  for (bool first = true;; first = false) {
    if (inBar) {
      // A pointer outside the bar is held to its nearest end. The 128 rows give y from 0 to 127,
      // which the next line maps to 255 down to 0.
      const int y = std::clamp<int>(local.v, bar.top, bar.bottom - 1) - bar.top;
      SetHsv(Hsv{fHsv.h, fHsv.s, 255 - y * 255 / std::max(1, bar.bottom - bar.top - 1)});
    } else {
      const int x = std::clamp<int>(local.h, field.left, field.right - 1) - field.left;
      const int y = std::clamp<int>(local.v, field.top, field.bottom - 1) - field.top;
      // A colour chosen from the field at no brightness would stay black: it is shown at full.
      const int value = fHsv.v == 0 ? 255 : fHsv.v;
      SetHsv(Hsv{x * 360 / (field.right - field.left), 255 - y * 255 / std::max(1, field.bottom - field.top - 1), value});
    }
    // Once is enough: the swatches change only by losing the ring of the basic cell.
    if (first) DrawSwatches();
    DrawField();
    DrawNumbers();
    // The test comes after the drawing so that the point of release is applied and shown before
    // the drag ends.
    if (released) break;
    TbPoint now{};
    if (TbStillDown()) {
      DialogDrawingPort port(fDialog);
      TbGetMouse(&now);
    } else {
      // The release ends the drag where it was made: at its event, else where the pointer now is.
      TbEventRecord up{};
      // The event is only looked at, not taken from the queue.
      if (TbEventAvail(kTbMouseUpMask, &up) && up.what == kTbMouseUp) {
        now = up.where;
        TbPortGlobalToLocal(&fDialog->port, &now);
      } else {
        DialogDrawingPort port(fDialog);
        TbGetMouse(&now);
      }
      released = true;
    }
    // An unmoved pointer needs no redrawing. If the button is already up, the last round has shown
    // the final colour.
    if (now.h == local.h && now.v == local.v) {
      if (released) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // held still: no need to spin
      continue;
    }
    local = now;
  }
}

void ColorChooser::AddCustom() {
  // A chosen custom cell is overwritten; without one the next free-running place is used, going
  // round after sixteen. The place used becomes the chosen one, so adding again replaces it until
  // a basic colour is clicked.
  const int slot = fChosenCustom >= 0 ? fChosenCustom : fNextCustom;
  fCustom[slot] = ColorRefOf(fRgb);
  if (fChosenCustom < 0) fNextCustom = (fNextCustom + 1) % kCustomCount;
  fChosenCustom = slot;
  fChosenBasic = -1;
  DrawSwatches();
}

void ColorChooser::Focus(int field) {
  fFocus = field;
  fFreshFocus = true;
  DrawNumbers();
}

bool ColorChooser::TakeKey(const TbEventRecord& event) {
  const char c = char(event.message & 0xFF);
  // Command combinations are not typing and go on to the dialog.
  if (event.modifiers & kTbCmdKey) return false;
  int* channel = fFocus == 0 ? &fRgb.r : fFocus == 1 ? &fRgb.g : &fRgb.b;
  const int step = (event.modifiers & kTbShiftKey) ? 16 : 1;
  Rgb changed = fRgb;
  int* changedChannel = fFocus == 0 ? &changed.r : fFocus == 1 ? &changed.g : &changed.b;
  switch (c) {
    case kCharTab:
      // Adding 2 modulo 3 is one step back: Shift-Tab from red (0) goes to blue (2).
      Focus((fFocus + ((event.modifiers & kTbShiftKey) ? 2 : 1)) % 3);
      return true;
    case kCharUp: *changedChannel = std::min(255, *channel + step); break;
    case kCharDown: *changedChannel = std::max(0, *channel - step); break;
    // Dividing by 10 removes the last digit: 128, 12, 1, 0. On a number just focused it clears the
    // whole.
    case kCharBackspace: *changedChannel = fFreshFocus ? 0 : *channel / 10; break;
    default:
      if (c >= '0' && c <= '9') {
        // Typing 1, 2, 8 on a fresh number gives 1, 12, 128; a further 5 would make 1285 and is
        // held at 255.
        const int typed = (fFreshFocus ? 0 : *channel * 10) + (c - '0');
        *changedChannel = std::min(255, typed);
        break;
      }
      // Return and Escape are the buttons'; other characters mean nothing here.
      return c != 13 && c != 3 && c != 27;
  }
  // Stepping with an arrow also ends the fresh state, so a digit typed after it is appended: 12
  // stepped up to 13, then 5, gives 135.
  fFreshFocus = false;
  fChosenBasic = -1;  // a custom place chosen stays where "Add to custom colours" puts the colour
  SetRgb(changed);
  DrawSwatches();
  DrawField();
  DrawNumbers();
  return true;
}

// ---- the calls

const ColorChooserGeometry& GetColorChooserGeometry() { return kGeometry; }

const uint32_t* BasicColors() { return kBasicColors.data(); }

TbRect ColorChooserBounds() {
  const DisplayRect screen = DisplayGetScreenBounds();
  // A third of the spare height from the top, but at least 24 pixels under the menu bar. On a
  // screen of 1024 by 768 at the origin that is (768 - 304) / 3 = 154, with the left at 282.
  const int16_t top = int16_t(std::max<int>(screen.top + DisplayMenuBarHeight() + 24,
                                            screen.top + (screen.bottom - screen.top - kHeight) / 3));
  const int16_t left = int16_t(std::max<int>(screen.left, screen.left + (screen.right - screen.left - kWidth) / 2));
  return TbRect{top, left, int16_t(top + kHeight), int16_t(left + kWidth)};
}

bool BrowseForColor(uint32_t* colour, uint32_t* customColours) {
  ColorChooser chooser(*colour, customColours);
  return chooser.Run(colour);
}

bool ParseTypedColor(const std::string& text, uint32_t* colour) {
  // The cast matters: a negative char passed to these functions is undefined behaviour.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  // Runs of spaces become one, none at the ends.
  std::string s;
  for (char c : text)
    if (!isSpace(c) || (!s.empty() && s.back() != ' ')) s += isSpace(c) ? ' ' : c;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.empty()) return false;
  // Six hex digits are read as such even without the mark, so "255000" means 0x25, 0x50, 0x00 and
  // not a decimal number.
  std::string hex = s[0] == '#' ? s.substr(1) : s;
  if (hex.size() == 6 && std::all_of(hex.begin(), hex.end(), isHex)) {
    const unsigned long value = std::stoul(hex, nullptr, 16);
    *colour = ColorRefOf(Rgb{int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)});
    return true;
  }
  int parts[3];
  int count = 0;
  size_t at = 0;
  while (at < s.size()) {
    if (s[at] == ',' || s[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) ++end;
    // Refuses a character that is neither digit nor separator, a fourth number, and more than
    // three digits, which also keeps stoi within range.
    if (end == at || end - at > 3 || count == 3) return false;
    parts[count++] = std::stoi(s.substr(at, end - at));
    if (parts[count - 1] > 255) return false;
    at = end;
  }
  // The caller's colour is written only below this test, so a refused text leaves it as it was.
  if (count != 3) return false;
  *colour = ColorRefOf(Rgb{parts[0], parts[1], parts[2]});
  return true;
}

// Without a desktop the colour is typed; a text that is no colour is asked for again, a few times.
bool ChooseColorInDialog(uint32_t* colour, uint32_t* customColours) {
  if (FileBrowserOnDesktop()) return BrowseForColor(colour, customColours);
  const Rgb start = OfColorRef(*colour);
  char shown[16];
  std::snprintf(shown, sizeof shown, "#%02X%02X%02X", start.r, start.g, start.b);
  unsigned char prompt[256], text[256], accept[256];
  DialogTextOfNative("OK", accept);
  // The text starts as the present colour and is edited in place, so a refused entry is offered
  // again for correction.
  DialogTextOfNative(shown, text);
  std::string question = "Colour (#RRGGBB, or red, green, blue from 0 to 255):";
  for (int attempt = 0; attempt < 3; ++attempt) {
    DialogTextOfNative(question, prompt);
    if (!ShowRequestDialog(prompt, text, accept, nullptr)) return false;
    const std::string typed = NativeOfDialogText(text);
    if (ParseTypedColor(typed, colour)) return true;
    question = "\"" + typed + "\" is not a colour. Type #RRGGBB, or red, green, blue from 0 to 255:";
  }
  return false;
}
