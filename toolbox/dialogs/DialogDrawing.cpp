/*
 * Draws the parts of dialogs into the current port. The port guard first makes the dialog's port
 * current with the interface font, and the helpers then paint, frame and write there. The fill,
 * frame and text helpers leave their foreground colour set, so later drawing inherits it until the
 * guard's destructor puts the old one back.
 */
#include "toolbox/dialogs/DialogDrawing.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/values/VEngine.h"

namespace dialog_drawing {

TbRGBColor LookColor(int32_t index, TbRGBColor fallback) {
  const VLookHandler* handler = GetViewLookHandler(VEngine::GetFormLookKind());
  // A missing handler and a code without a colour both give kNoLookColor, so one test covers both.
  const COLORREF color = handler ? handler->GetColorRef(index) : kNoLookColor;
  if (color == kNoLookColor) return fallback;
  TbRGBColor rgb;
  ColorRefToRGB(color, &rgb);
  return rgb;
}

std::u16string Utf16Of(const char* text) { return TbUtf8ToUtf16(text); }

void DrawFitted(std::u16string text, int16_t width) {
  if (TbUnicodeTextWidth(text.data(), int32_t(text.size())) > width) {
    const std::u16string ellipsis = u"\u2026";
    // The ellipsis counts in the width tested, so characters go from the end until both fit
    // together.
    while (!text.empty() && TbUnicodeTextWidth(text.data(), int32_t(text.size())) +
                                    TbUnicodeTextWidth(ellipsis.data(), 1) > width)
      text.pop_back();
    text += ellipsis;
  }
  TbDrawUnicodeText(text.data(), int32_t(text.size()));
}

bool Inside(TbPoint point, const TbRect& rect) { return TbPtInRect(point, &rect); }

void FillWith(const TbRect& rect, int32_t lookColor, TbRGBColor fallback) {
  const TbRGBColor color = LookColor(lookColor, fallback);
  TbRGBForeColor(&color);
  TbPaintRect(&rect);
}

void TextColor(int32_t lookColor) {
  const TbRGBColor color = LookColor(lookColor, kRGBBlack);
  TbRGBForeColor(&color);
}

void FrameWith(const TbRect& rect, int32_t lookColor) {
  const TbRGBColor color = LookColor(lookColor, kRGBDarkGrey);
  TbRGBForeColor(&color);
  TbFrameRect(&rect);
}

int16_t Baseline(const TbRect& rect) {
  TbFontInfo info;
  TbGetFontInfo(&info);
  // With top 10, bottom 30, ascent 12 and descent 4 this gives 10 + 28 / 2 = 24: the text covers
  // 12 to 28, 2 pixels from either edge.
  return int16_t(rect.top + (rect.bottom - rect.top + info.ascent - info.descent) / 2);
}

DialogDrawingPort::DialogDrawingPort(TbDialogPtr dialog) : fSaved(TbGetPort()), fClip(TbNewRgn()) {
  // The previous port is already kept by the initialisers. The clip and colours are read from the
  // current port, so the switch must come before them.
  TbSetPort(&dialog->port);
  if (fClip) TbGetClip(fClip);
  TbGetPortText(&dialog->port, &fFont, &fSize, &fFace);
  TbGetForeColor(&fFore);
  TbGetBackColor(&fBack);
  TbTextFont(InterfaceFontNumber);
  TbTextSize(InterfaceFontSize);
  TbTextFace(0);
}

DialogDrawingPort::~DialogDrawingPort() {
  TbRGBForeColor(&fFore);
  TbRGBBackColor(&fBack);
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(fFace);
  if (fClip) {
    TbSetClip(fClip);
    TbDisposeRgn(fClip);
  }
  // Comes last, because the calls above restore into the current port, which must still be the
  // dialog's.
  TbSetPort(fSaved);
}

}  // namespace dialog_drawing
