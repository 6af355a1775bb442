/*
 * Measures and draws text in a box with one edit frame that all callers share. MeasureTextBox and
 * DrawTextBox both go through LayOut, which resolves the style, loads the frame and returns the
 * text's extent; drawing then places the box and paints it with DrawFrameInto. The frame keeps
 * what the last request put into it, so LayOut sets text, place and style anew each time.
 * CreateSharedTextEditFrame has to come first: without the frame, both return with nothing done.
 */
#include "toolbox/text/TextBoxes.h"

#include <memory>

#include "platform/host/HostDeviceContext.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/text/TextState.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/ColourWidening.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr uint32_t kSharedOptions = kTextEditAutoVScroll | kTextEditTransparent;
constexpr int32_t kPointsPerInch = 72;
constexpr int32_t kScreenDpi = 96;
enum : uint8_t { kFaceBold = 1, kFaceItalic = 2, kFaceUnderline = 4, kFaceStrikeout = 8 };

std::unique_ptr<VFrameTextEdit>& SharedFrame() { return CurrentTextState().sharedFrame; }

// Without a device context, or when it reports no resolution, 96 is taken, so the result is never
// 0.
int32_t VerticalDpi(HDC dc) {
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kScreenDpi;
}

// The two numberings differ: 0, 1 and 2 become 1, 3 and 2, and any other kind becomes 0.
int16_t HolderJustification(int32_t kind) {
  switch (kind) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    default: return 0;
  }
}

void Extent(VFrameTextEdit& frame, int32_t* width, int32_t* height) {
  int32_t w = 0, h = 0;
  frame.GetTextExtent(&w, &h);
  *width = w;
  *height = h;
}

// Width and height are the text's extent; the box is where the frame stands, which can be larger
// or smaller than the text.
struct Layout {
  int32_t width = 0;
  int32_t height = 0;
  VRect box;
};

// Steps shared by measuring and drawing: style, options, text and box, the cut.
Layout LayOut(VFrameTextEdit& frame, VPainter* style, const VString& text, int32_t justification, const VShape& box,
              bool cut, bool singleLine, bool sizeIsEngineSize) {
  TextBoxStyle s;
  GetTextStyle(style, box.GetHeight(), singleLine, sizeIsEngineSize, &s);
  VNoDrawFrameTextEdit quiet(&frame);
  frame.SetOption(kTextEditMultiLine, s.multiLine);
  // Wrapping follows the multi-line option; FitWithEllipsis counts on this when it restores both
  // from one.
  frame.SetOption(kTextEditWordWrap, s.multiLine);
  frame.SetText(text, 0);
  frame.SetPosition(box.GetLeft(), box.GetTop(), kRedrawNone);
  frame.SetSize(box.GetWidth(), box.GetHeight(), kRedrawNone);
  frame.SetTextColor(s.color, 0);
  frame.SetFontNumber(s.fontNumber, 0);
  frame.SetFontSize(s.size, 0);
  frame.SetBold(s.bold, 0);
  frame.SetItalic(s.italic, 0);
  frame.SetUnderline(s.underline, 0);
  frame.SetStrikeout(s.strikeout, 0);
  frame.SetJustificationCached(HolderJustification(justification), false);
  Layout out;
  out.box = VRect(box.GetLeft(), box.GetTop(), box.GetWidth(), box.GetHeight());
  Extent(frame, &out.width, &out.height);
  // Comes after the font is set, since FitWithEllipsis measures with the frame as it stands. It
  // works on a copy, so the caller's text is kept, and it leaves a trial text in the frame, so the
  // cut text is set and measured again.
  if (cut && out.width > box.GetWidth()) {
    VText copy;
    copy.AssignString(text);
    FitWithEllipsis(copy, box.GetWidth());
    frame.SetText(copy, 0);
    Extent(frame, &out.width, &out.height);
  }
  return out;
}

// A single line: the frame's box becomes the text's height, centred in the box (drawing one pixel higher).
void CentreOneLine(VFrameTextEdit& frame, Layout& layout, bool drawing) {
  // A box at top 10 with height 40 and text 15 high gives 10 + 20 - 7 = 23 for measuring and 22
  // for drawing.
  const int32_t top = layout.box.GetTop() + layout.box.GetHeight() / 2 - layout.height / 2 - (drawing ? 1 : 0);
  layout.box = VRect(layout.box.GetLeft(), top, layout.box.GetWidth(), layout.height);
  frame.SetPosition(layout.box.GetLeft(), top, kRedrawNone);
  frame.SetSize(layout.box.GetWidth(), layout.height, kRedrawNone);
  Extent(frame, &layout.width, &layout.height);
}

}  // namespace

void CreateSharedTextEditFrame() {
  // A second call keeps the present frame.
  if (SharedFrame()) return;
  const VRect empty(0, 0, 0, 0);
  const VPoint margins(1, 1);
  SharedFrame() = std::make_unique<VFrameTextEdit>(nullptr, kSharedOptions, &empty, &margins);
}

void DeleteSharedTextEditFrame() { SharedFrame().reset(); }

// The text state owns the frame; the result is null before it is created and after it is deleted.
VFrameTextEdit* GetSharedTextEditFrame() { return SharedFrame().get(); }

// Font, size, colour and face come from the painter, or from the current port when there is none.
void GetTextStyle(VPainter* style, int32_t boxHeight, bool singleLine, bool sizeIsEngineSize, TextBoxStyle* out) {
  HDC dc = nullptr;
  int32_t size = 12;
  if (style) {
    VStr<255> name;
    style->GetFontName(name);
    unsigned char pascal[256] = {};
    name.ToPString(pascal, 255, kCharSetAnsi);
    TbGetFontNumber(pascal, &out->fontNumber);
    // Rounded to the nearest whole size: 11.5 becomes 12.
    size = int32_t(style->GetFontSize() + 0.5);
    uint8_t red = 0, green = 0, blue = 0;
    style->GetTextRGBComponents(&red, &green, &blue);
    RGB8ToRGB16(red, green, blue, &out->color);
    uint8_t face = 0;
    style->GetStyle(&face);
    out->bold = face & kFaceBold, out->italic = face & kFaceItalic;
    out->underline = face & kFaceUnderline, out->strikeout = face & kFaceStrikeout;
    dc = style->GetDC();
  } else {
    int16_t font = 0, portSize = 0;
    uint8_t face = 0;
    TbGetPortText(TbGetPort(), &font, &portSize, &face);
    out->fontNumber = font;
    size = portSize > 0 ? portSize : 12;
    out->bold = face & kFaceBold, out->italic = face & kFaceItalic;
    out->underline = face & kFaceUnderline, out->strikeout = face & kFaceStrikeout;
    TbGetForeColor(&out->color);
  }
  if (!dc) dc = TbGetPortHDC();
  // Points become pixels, rounded to the nearest: 11 points at 96 per inch are 14.67, so (1056 +
  // 36) / 72 gives 15. An engine size is passed on unchanged.
  out->size = sizeIsEngineSize ? size : (size * VerticalDpi(dc) + kPointsPerInch / 2) / kPointsPerInch;
  TbFontInfo info{};
  TbGetFontInfo(&info);
  const int32_t oneAndAHalfLines = (info.ascent + info.descent + info.leading + 1) * 3 / 2;
  // Multi-line only when the box is higher than one and a half lines. Ascent 12, descent 3 and
  // leading 0 give 16 * 3 / 2 = 24: a box of 24 stays a single line, one of 25 does not.
  out->multiLine = !singleLine && oneAndAHalfLines < boxHeight;
}

// The dots are added even to a text that would fit, so the caller compares widths first. When no
// prefix fits, the dots alone remain, even if they are wider than the width.
void FitWithEllipsis(VString& text, int32_t width) {
  VFrameTextEdit* frame = GetSharedTextEditFrame();
  if (!frame) return;
  VNoDrawFrameTextEdit quiet(frame);
  const bool multiLine = frame->GetOption(kTextEditMultiLine);
  // Measured as one unbroken line, as wrapping would hide how wide the text is.
  frame->SetOption(kTextEditMultiLine, 0);
  frame->SetOption(kTextEditWordWrap, 0);
  auto widthOf = [frame](const VString& candidate) {
    frame->SetText(candidate, 0);
    int32_t w = 0, h = 0;
    frame->GetTextExtent(&w, &h);
    return w;
  };
  VText dots;
  dots.FromAnsiCString("...");
  const int32_t room = width - widthOf(dots);
  int32_t low = 0, high = text.GetLength();
  while (low < high) {  // the longest prefix that fits: low fits, high + 1 does not
    // Rounded up so that the search ends: with low 3 and high 4, rounding down would try 3 again
    // for ever.
    const int32_t middle = (low + high + 1) / 2;
    VText prefix;
    for (int32_t n = 1; n <= middle; ++n) prefix.AppendUniChar(text.GetUniChar(n));
    if (widthOf(prefix) <= room) low = middle;
    else high = middle - 1;
  }
  VText cut;
  // Characters count from 1, so low is also the number kept.
  for (int32_t n = 1; n <= low; ++n) cut.AppendUniChar(text.GetUniChar(n));
  for (int i = 0; i < 3; ++i) cut.AppendUniChar(u'.');
  text.AssignString(cut);
  frame->SetOption(kTextEditMultiLine, multiLine);
  frame->SetOption(kTextEditWordWrap, multiLine);
}

// Either result pointer may be null. With cut set, the extent is that of the shortened text.
void MeasureTextBox(const TextBoxRequest& request) {
  VFrameTextEdit* frame = GetSharedTextEditFrame();
  if (!frame || !request.text || !request.box) return;
  Layout layout = LayOut(*frame, request.style, *request.text, request.justification, *request.box, request.cut,
                         request.singleLine, request.sizeIsEngineSize);
  if (request.singleLine) CentreOneLine(*frame, layout, false);
  if (request.width) *request.width = layout.width;
  if (request.height) *request.height = layout.height;
}

void DrawTextBox(const TextBoxDrawRequest& request) {
  VFrameTextEdit* frame = GetSharedTextEditFrame();
  if (!frame || !request.text || !request.box) return;
  Layout layout = LayOut(*frame, request.painter, *request.text, request.justification, *request.box, request.cut,
                         request.singleLine, request.sizeIsEngineSize);
  if (request.singleLine) {
    CentreOneLine(*frame, layout, true);
  } else if (request.verticalAlignment == 1 || request.verticalAlignment == 2) {
    // A box 100 high with text 40 high leaves 60: alignment 1 moves the top down by 31, alignment
    // 2 by 60, any other value not at all. Text higher than the box makes this negative and starts
    // above it.
    const int32_t room = layout.box.GetHeight() - layout.height;
    const int32_t top = layout.box.GetTop() + (request.verticalAlignment == 1 ? room / 2 + 1 : room);
    layout.box = VRect(layout.box.GetLeft(), top, layout.box.GetWidth(), layout.box.GetHeight());
    frame->SetPosition(layout.box.GetLeft(), top, kRedrawNone);
  }
  DrawFrameInto(frame, request.painter, layout.box, request.printing);
}

// The painter's device context already carries its origin, so the box is drawn where it is given.
void DrawFrameInto(VFrameTextEdit* frame, VPainter* painter, const VShape& box, bool) {
  if (!frame) return;
  HDC dc = painter ? painter->GetDC() : TbGetPortHDC();
  if (!dc) return;
  // What drawing changes in the device context is undone afterwards; SaveDC returns 0 on failure,
  // and then there is no state to restore.
  const int saved = SaveDC(dc);
  frame->DrawInto(dc, RECT{box.GetLeft(), box.GetTop(), box.GetLeft() + box.GetWidth(), box.GetTop() + box.GetHeight()});
  if (saved) RestoreDC(dc, saved);
}
