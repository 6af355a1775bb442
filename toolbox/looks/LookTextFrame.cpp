/*
 * Keeps a title's text and settings until Measure or Draw packs them into a request for the text
 * drawer. Both first select the frame's font in the current port, because the drawer works with
 * the port's font, and PortTextState restores the port on return.
 */
#include "toolbox/looks/LookTextFrame.h"

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/LookTextServices.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// The port's font and fore colour for the frame's drawing, put back at the end.
class PortTextState {
 public:
  PortTextState() {
    TbGetPortText(TbGetPort(), &fFont, &fSize, &fFace);
    TbGetForeColor(&fColor);
  }
  // Restoring acts on the port current at that moment, so the port must not change during the
  // scope.
  ~PortTextState() {
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
    TbRGBForeColor(&fColor);
  }
  PortTextState(const PortTextState&) = delete;
  PortTextState& operator=(const PortTextState&) = delete;

 private:
  int16_t fFont = 0;
  int16_t fSize = 0;
  uint8_t fFace = 0;
  TbRGBColor fColor{};
};

}  // namespace

void LookTextFrame::SetText(const VString& text) {
  int32_t length = text.GetLength();
  // One extra unit leaves room for the terminator; the later resize drops it, so that fText's size
  // is the character count given to the drawer.
  std::u16string chars(size_t(length) + 1, u'\0');
  text.ToUniCString(chars.data(), length + 1);
  chars.resize(size_t(length));
  fText = chars;
}

void LookTextFrame::SetText(const unsigned char* macText) {
  VStr<255> text;
  // A null pointer still replaces the frame's text, with that of a newly made string.
  if (macText) text.FromMacPString(macText);
  SetText(text);
}

void LookTextFrame::SetPosition(int16_t left, int16_t top) {
  // The size is taken before the rectangle is rewritten, so SetPosition and SetSize can be called
  // in either order.
  int16_t width = int16_t(fRect.right - fRect.left), height = int16_t(fRect.bottom - fRect.top);
  fRect = TbRect{top, left, int16_t(top + height), int16_t(left + width)};
}

void LookTextFrame::SetSize(int16_t width, int16_t height) {
  fRect.right = int16_t(fRect.left + width);
  fRect.bottom = int16_t(fRect.top + height);
}

void LookTextFrame::SetFont(int16_t font, int16_t size, uint8_t style) {
  fFont = font;
  fSize = size;
  fStyle = style;
}

void LookTextFrame::SetTextColor(const TbRGBColor& color) { fColor = color; }

void LookTextFrame::SetOption(uint32_t option, bool on) { fOptions = on ? fOptions | option : fOptions & ~option; }

void LookTextFrame::Measure(int32_t* width, int32_t* height) const {
  PortTextState kept;
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(fStyle);
  // The request points into fText and borrows it for this call. The rectangle's width sets where
  // lines break when wrapping is on.
  LookTextRequest request{fText.data(), int32_t(fText.size()), fRect,
                          HasOption(kTextFrameRightToLeft) ? kTextRight : kTextLeft, kTextTop,
                          HasOption(kTextFrameWraps), false};
  MeasureLookText(request, width, height);
}

void LookTextFrame::Draw(bool printing) const {
  PortTextState kept;
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(fStyle);
  TbRGBForeColor(&fColor);
  LookTextRequest request{fText.data(), int32_t(fText.size()), fRect,
                          HasOption(kTextFrameRightToLeft) ? kTextRight : kTextLeft, kTextTop,
                          HasOption(kTextFrameWraps), printing};
  DrawLookText(request);
}
