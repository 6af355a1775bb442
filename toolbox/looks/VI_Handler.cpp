// VI_Handler: the drawing sequence, the colour lookup and the base's answers. The drawings that
// several looks keep are in files of their own (tabs, bevel buttons, combo boxes and object texts).
#include "toolbox/looks/VI_Handler.h"

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/LookColors.h"
#include "toolbox/looks/LookTextFrame.h"
#include "toolbox/looks/PrinterPortServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"
#include "toolbox/system/ColorWrappers.h"

namespace {

// Colour codes answered by the look itself, by the colour table of look 3, and blends.
constexpr int32_t kFirstLookCode = -6;
// GetColor hands codes -6 to -1 to the look and leaves the colour alone when the look has no
// answer.
constexpr int32_t kLastLookCode = -1;
constexpr int32_t kWhiteWhilePrinting = -2;
constexpr int32_t kFirstTableCode = -15;
// The codes run downwards, so the index is -7 minus the code: -7 takes entry 30, -9 entry 34 and
// -15 entry 65. The table below must keep one entry for each code.
constexpr int32_t kLastTableCode = -7;
// The table entries of codes -7 to -15.
constexpr int32_t kTableEntryOfCode[] = {30, 28, 34, 32, 60, 61, 62, 59, 65};
constexpr int32_t kBlendCodes[] = {-50, -51, -52};
// Paired by index with the codes above: -51 blends with 130.
constexpr int32_t kBlendWeights[] = {75, 130, 45};

constexpr int16_t kBevelTypeFirst = 18;
constexpr int16_t kBevelTypeLast = 20;

// Answers black when there is no table.
TbRGBColor TableColor(VLookHandler* table, int32_t entry) {
  TbRGBColor color{0, 0, 0};
  if (table) ColorRefToRGB(table->GetColorRef(entry), &color);
  return color;
}

}  // namespace

// A derived look does not exist yet while its base is constructed, so its own Initialize can't run
// from here; the qualified call makes that plain. The destructor is bound to the base's Terminate
// in the same way.
VI_Handler::VI_Handler(int16_t handlerKind) : kind(handlerKind) { VI_Handler::Initialize(); }

VI_Handler::~VI_Handler() {
  VI_Handler::Terminate();
  delete textFrame;
}

void VI_Handler::Initialize() {}

void VI_Handler::Terminate() {}

void VI_Handler::Reinitialize() {
  textFrame = nullptr;
  Initialize();
}

// Terminate runs while textFrame still exists. The pointer is cleared after the delete, so the
// destructor's own delete does nothing.
void VI_Handler::Shutdown() {
  Terminate();
  delete textFrame;
  textFrame = nullptr;
}

void VI_Handler::InvertBounds(VIObj& object) { TbInvertRect(&object.data.bounds); }

// Radio buttons and check boxes share one method, which has to tell them apart by lookKind. An
// unknown kind draws nothing.
void VI_Handler::DrawObject(VIObj& object) {
  switch (object.data.lookKind) {
    case kLookPlaceholder: DrawPlaceholder(object); break;
    case kLookLine: DrawLine(object); break;
    case kLookRectangle: DrawRectangle(object); break;
    case kLookGroupBox: DrawGroupBox(object); break;
    case kLookPushButton: DrawPushButton(object); break;
    case kLookRadioButton:
    case kLookCheckBox: DrawCheckBox(object); break;
    case kLookBooleanPair: DrawBooleanPair(object); break;
    case kLookPlain: DrawPlainObject(object); break;
    case kLookOval: DrawOval(object); break;
    case kLookRoundRect: DrawRoundRect(object); break;
    case kLookThermometer: DrawThermometer(object); break;
    case kLookRuler: DrawRuler(object); break;
    case kLookDial: DrawDial(object); break;
    case kLookPopup: DrawPopupMenu(object); break;
    case kLookBevelButton: DrawBevelButton(object); break;
    case kLookButtonGrid: DrawButtonGrid(object); break;
    case kLookSplitter: DrawSplitter(object); break;
    case kLookTabControl: DrawTabControl(object); break;
    case kLookComboBox: DrawComboBox(object); break;
    case kLookScrollBar: DrawScrollBar(object); break;
    default: break;
  }
}

int16_t VI_Handler::GetHalfHeight(VIObj& object) { return int16_t(object.height / 2); }

void VI_Handler::DrawPart(VIObj&, int16_t, int32_t) {}

// Insets the bounds by 2 and leaves 16 more free at the right: 10 to 110 across becomes 12 to 92.
void VI_Handler::GetTextRect(VIObj& object, TbRect& out) {
  const TbRect& b = object.data.bounds;
  out = TbRect{int16_t(b.top + 2), int16_t(b.left + 2), int16_t(b.bottom - 2), int16_t(b.right - 2 - 16)};
}

void VI_Handler::ApplyObjectColors(VIObj& object) {
  // The presets matter: GetColor may leave a colour unset, and the object is then drawn black on
  // white.
  TbRGBColor fore{0, 0, 0}, back{0xFFFF, 0xFFFF, 0xFFFF};
  GetObjectColors(object, fore, back);
  TbRGBForeColor(&fore);
  TbRGBBackColor(&back);
}

// A foreColor of -1 and a backColor of -2 ask for the look's defaults, taken from the table of
// this handler's own kind; other values go through GetColor.
void VI_Handler::GetObjectColors(VIObj& object, TbRGBColor& fore, TbRGBColor& back) {
  VLookHandler* table = GetViewLookHandler(kind);
  const VIStruct& d = object.data;
  if (d.foreColor != -1) {
    GetColor(d.foreColor, fore);
  } else {
    bool button = d.lookKind == kLookPlaceholder || d.lookKind == kLookPushButton;
    fore = TableColor(table, button ? 26 : 25);
  }
  if (d.backColor != -2) {
    GetColor(d.backColor, back);
    return;
  }
  // Entry 17 is the general background. Plain objects of certain types, and typeless ones with the
  // active value flag, take 27 instead, as does a combo box of type 25.
  int32_t entry = 17;
  if (d.lookKind == kLookPlain) {
    if (d.objectType == 0 || d.objectType == kNoObjectType)
      entry = (d.flags & kIObjActiveValue) ? 27 : 17;
    else if (d.objectType == 6 || d.objectType == 23 || d.objectType == 25)
      entry = 27;
  } else if (d.lookKind == kLookComboBox) {
    entry = d.objectType == 25 ? 27 : 17;
  }
  back = TableColor(table, entry);
}

bool VI_Handler::IsButtonLike(VIObj& object) {
  int16_t k = object.data.lookKind;
  // Relies on the order of the look kinds: 4 to 7 are push button, radio button, check box and
  // boolean pair.
  return k >= kLookPushButton && k <= kLookBooleanPair;
}

void VI_Handler::PrepareObject(VIObj&) {}

void VI_Handler::GetDrawRect(VIObj& object, TbRect& out) { out = object.data.bounds; }

bool VI_Handler::IsTransparent(VIObj&) { return false; }

bool VI_Handler::NeedsBufferWhenPrinting(VIObj&) { return false; }

bool VI_Handler::NeedsBufferOnScreen(VIObj&) { return false; }

// The type is checked first because the reference may have to build a block, which means parsing
// the title and loading pictures. Such a block is deleted again when ref goes out of scope.
bool VI_Handler::HasBevelMenu(VIObj& object) {
  uint8_t type = object.data.objectType;
  if (type < kBevelTypeFirst || type > kBevelTypeLast) return false;
  VI_BevelInfoBlockRef ref(object);
  return ref.block && ref.block->IsClickable();
}

TbRect& VI_Handler::GetBounds(TbRect& out, VIObj& object) {
  out = object.data.bounds;
  return out;
}

void VI_Handler::GetExtraMargins(VIObj&, int16_t& h, int16_t& v) { h = v = 0; }

void VI_Handler::DrawPlaceholder(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawPushButton(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawCheckBox(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawPlainObject(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawRectangle(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawRoundRect(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawThermometer(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawRuler(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawButtonGrid(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawPopupMenu(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawGroupBox(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawPressedEdge(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawDial(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawLine(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawOval(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawSplitter(VIObj& object) { InvertBounds(object); }
void VI_Handler::DrawScrollBar(VIObj&) {}

bool VI_Handler::GetLookColor(int32_t, TbRGBColor&) { return false; }

// The base uses the table of kHandler2000 whatever its own kind, unlike GetObjectColors.
VLookHandler* VI_Handler::GetColorTable() { return GetViewLookHandler(kHandler2000); }

// Scrolls the content by one pixel left and up. The rectangle is inset by one first, so the
// outermost pixels of the bounds stay where they are.
void VI_Handler::ShiftPressedContent(VIObj& object) {
  TbRect inside = object.data.bounds;
  inside.top = int16_t(inside.top + 1);
  inside.left = int16_t(inside.left + 1);
  inside.bottom = int16_t(inside.bottom - 1);
  inside.right = int16_t(inside.right - 1);
  TbScrollRect(&inside, -1, -1, nullptr);
}

int16_t VI_Handler::GetObjectLook(VIObj& object) { return object.data.borderStyle; }

void VI_Handler::DrawBevelArrow(VIObj&, const TbRect&, int16_t, bool, int16_t) {}

bool VI_Handler::SetBevelTextColor(VIObj&, int16_t, bool, int16_t) { return false; }

// The common frame of a drawing. The buffer is begun before background, colours and content so
// that they all land in it, and it is ended before the drawing is, while the port is still set up
// to receive it.
void VI_Handler::Draw(VIObj& object, int16_t flags, bool cachedBackground, bool forceBuffer) {
  object.BeginDrawing(nullptr, flags);
  object.ApplyFont();
  TbRect r;
  GetDrawRect(object, r);
  const VIObj_DrawingContext& context = object.drawingContext;
  // The context's answers are read after BeginDrawing has set it up. A buffer is used when the
  // caller forces it, or when the look wants one for the kind of output in progress.
  if (forceBuffer || (context.IsOnScreenBuffered() && NeedsBufferOnScreen(object)) ||
      (context.IsPrinting() && NeedsBufferWhenPrinting(object)))
    object.BeginBuffer(r);
  if (cachedBackground) DrawCachedBackground(object);
  // Comes after the cached background, so the object's colours do not affect the erasing and
  // copying done there.
  ApplyObjectColors(object);
  DrawObject(object);
  object.EndBuffer();
  object.EndDrawing(true);
}

void VI_Handler::DrawPartOf(VIObj& object, int16_t part, int32_t value) {
  object.BeginDrawing(nullptr, 0);
  object.ApplyFont();
  DrawPart(object, part, value);
  object.EndDrawing(true);
}

// Measuring needs the object's font in the port, so it goes through the same begin and end as a
// drawing.
int16_t VI_Handler::MeasureHalfHeight(VIObj& object) {
  object.BeginDrawing(nullptr, 0);
  object.ApplyFont();
  int16_t half = GetHalfHeight(object);
  object.EndDrawing(true);
  return half;
}

void VI_Handler::ApplyColorsOf(VIObj& object, int16_t flags) {
  object.BeginDrawing(nullptr, flags);
  ApplyObjectColors(object);
  // Passes false where the drawing methods pass true: restoring the colours would undo the one
  // thing this request is for.
  object.EndDrawing(false);
}

// The rectangle the look draws in replaces the object's bounds, which is how PerformRequest hands
// it back to the caller.
void VI_Handler::UpdateDrawRectOf(VIObj& object) {
  TbRect r;
  GetDrawRect(object, r);
  object.SetBounds(r);
}

bool VI_Handler::UpdateButtonLikeOf(VIObj& object) {
  bool buttonLike = IsButtonLike(object);
  object.data.result = buttonLike ? 1 : 0;
  return buttonLike;
}

// Resolves a colour code in a fixed order: white while printing, the look's own answer, the table,
// the blends, and finally the code as a plain RGB value.
void VI_Handler::GetColor(int32_t code, TbRGBColor& out) {
  // Tested before the look is asked, so a look can't override white on a printer.
  if (code == kWhiteWhilePrinting && PrinterPortInUse()) {
    out = TbRGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    return;
  }
  if (GetLookColor(code, out)) return;
  // A code the look has not answered leaves out untouched, so callers must preset it. Without this
  // return the negative code would be converted as an RGB value.
  if (code >= kFirstLookCode && code <= kLastLookCode) return;
  if (code >= kFirstTableCode && code <= kLastTableCode) {
    out = TableColor(GetViewLookHandler(kHandler2000), kTableEntryOfCode[kLastTableCode - code]);
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (code == kBlendCodes[i]) {
      out = BlendHighlight(kBlendWeights[i]);
      return;
    }
  LongToRGB(code, &out);
}

void VI_Handler::SetForeColorFromTable(int32_t entry) {
  VLookHandler* table = GetColorTable();
  // Without a table the port keeps its colour; TableColor would give black.
  if (!table) return;
  TbRGBColor color = TableColor(table, entry);
  TbRGBForeColor(&color);
}

void VI_Handler::SetBackColorFromTable(int32_t entry) {
  VLookHandler* table = GetColorTable();
  if (!table) return;
  TbRGBColor color = TableColor(table, entry);
  TbRGBBackColor(&color);
}

// Copies the cached pixels under the object before it is drawn; without a cache nothing happens.
void VI_Handler::DrawCachedBackground(VIObj& object) {
  TbGWorldPtr cached = object.data.cachedBuffer;
  if (!cached) return;
  const VIObj_DrawingContext& context = object.drawingContext;
  // While an offscreen buffer is open the background must fill the buffer's rectangle; otherwise
  // it goes back to where it was cached from. The whole cached image is copied, so it is scaled if
  // the two sizes differ.
  TbRect target = context.HasBuffer() ? context.GetBufferRect() : object.data.cachedBufferRect;
  TbRegion* clip = TbNewRgn();
  TbGetClip(clip);
  TbEraseRect(&target);
  TbPort* port = TbGetPort();
  TbCopyBits(TbGetPortBitMapForCopyBits(&cached->port), TbGetPortBitMapForCopyBits(port), &cached->port.portRect,
             &target, kTbSrcCopy, nullptr);
  TbSetClip(clip);
  TbDisposeRgn(clip);
}

// Works on an object made from the record and copies the data back whole. Answers such as the new
// bounds or result reach the caller by that copy, which is also made for an unknown request.
void VI_Handler::PerformRequest(VIStruct& record) {
  VIObj object(record);
  switch (record.request) {
    case kRequestDraw: Draw(object, 0, false, false); break;
    case kRequestApplyColors: ApplyColorsOf(object, 0); break;
    case kRequestButtonLike: UpdateButtonLikeOf(object); break;
    case kRequestPrepare: PrepareObject(object); break;
    case kRequestDrawRect: UpdateDrawRectOf(object); break;
    default: break;
  }
  record = object.data;
}

// Draws a scroll bar that belongs to no form object, with a range of 0 to 100. The base's
// DrawScrollBar is empty, so only a look that overrides it shows anything.
void VI_Handler::DrawSampleScrollBar(const TbRect& rect) {
  VIObj object;
  object.SetBounds(rect);
  object.data.lookKind = kLookScrollBar;
  VI_RangeRecord range{0, 100, 0, 0, 0, {0}};
  // result carries the address of a local record, so range must live until Draw has returned.
  object.data.result = reinterpret_cast<intptr_t>(&range);
  Draw(object, 0, false, false);
}
