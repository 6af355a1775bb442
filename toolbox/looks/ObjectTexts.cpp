// VI_Handler: the titles of objects, drawn and measured by the text drawer (LookTextServices) as
// UTF-16 text. The argument the looks pass after the justification is read as the vertical
// placement (11 centred, anything else at the top), so that titles sit where the looks put them;
// a title kept on one line is cut with an ellipsis where its rectangle ends.
#include <algorithm>
#include <string>

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/LookPortGuards.h"
#include "toolbox/looks/LookTextServices.h"
#include "toolbox/looks/PrinterPortServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kJustifyRight = 9;
constexpr int16_t kJustifyCentre = 11;
constexpr int16_t kMeasuringBox = 32767;

int16_t Alignment(int16_t justification) {
  if (justification == kJustifyRight) return kTextRight;
  if (justification == kJustifyCentre) return kTextCentred;
  return kTextLeft;
}

std::u16string Unicode(const unsigned char* text, int16_t length) {
  unsigned char p[256];
  int32_t n = length < 0 ? 0 : length > 255 ? 255 : length;
  p[0] = uint8_t(n);
  for (int32_t i = 0; i < n; ++i) p[1 + i] = text[i];
  VStr<255> string;
  string.FromMacPString(p);
  std::u16string out(size_t(string.GetLength()) + 1, u'\0');
  string.ToUniCString(out.data(), int32_t(out.size()));
  out.resize(size_t(string.GetLength()));
  return out;
}

// A line centred in a rectangle lower than the font (a button's or a pop-up's inner area) is
// clipped to the object's bounds only, so that its ascenders and descenders still show.
TbRect CentredLineClip(const VIObj& object, const LookTextRequest& request) {
  TbRect clip = request.rect;
  if (request.valign != kTextMiddle || request.wrap) return clip;
  int32_t width = 0, height = 0;
  MeasureLookText(LookTextRequest{request.text, request.length, TbRect{0, 0, kMeasuringBox, kMeasuringBox},
                                  request.align, kTextTop, false, false},
                  &width, &height);
  const int32_t room = clip.bottom - clip.top;
  if (height <= room) return clip;
  const TbRect& bounds = object.data.bounds;
  const int32_t top = clip.top + (room - height) / 2;
  clip.top = int16_t(std::max<int32_t>(bounds.top, std::min<int32_t>(clip.top, top)));
  clip.bottom = int16_t(std::min<int32_t>(bounds.bottom, std::max<int32_t>(clip.bottom, top + height + 1)));
  return clip;
}

}  // namespace

void VI_Handler::DrawObjectText(VIObj& object, const unsigned char* text, int16_t length, const TbRect& rect,
                                int16_t justification, int16_t vertical, bool wrap, VIntlMgr*) {
  if (!text || length <= 0) return;
  std::u16string chars = Unicode(text, length);
  LookTextRequest request{chars.data(), int32_t(chars.size()), rect, Alignment(justification),
                          vertical == kJustifyCentre ? kTextMiddle : kTextTop, wrap, PrinterPortInUse(),
                          !wrap};
  ClipTo clip(CentredLineClip(object, request));
  object.PushOrigin();
  DrawLookText(request);
  object.PopOrigin();
}

void VI_Handler::MeasureText(const unsigned char* text, int16_t length, int16_t* width, int16_t* height,
                             int16_t justification, int16_t, bool wrap, VIntlMgr*) {
  *width = *height = 0;
  if (!text || length <= 0) return;
  std::u16string chars = Unicode(text, length);
  LookTextRequest request{chars.data(), int32_t(chars.size()), TbRect{0, 0, kMeasuringBox, kMeasuringBox},
                          Alignment(justification), kTextTop, wrap, false};
  int32_t w = 0, h = 0;
  MeasureLookText(request, &w, &h);
  *width = int16_t(w);
  *height = int16_t(h);
}

void DrawObjectTextBox(const unsigned char* text, int16_t length, const TbRect& rect, int16_t justification) {
  if (!text || length <= 0) return;
  std::u16string chars = Unicode(text, length);
  ClipTo clip(rect);
  LookTextRequest request{chars.data(), int32_t(chars.size()), rect, Alignment(justification), kTextTop, true,
                          PrinterPortInUse()};
  DrawLookText(request);
}
