/*
 * Draws one dialog item at a time into whatever port is current. TbDrawDialogItem reads the font's
 * measures, chooses the colour and hands the item to the helper for its kind. The pen position and
 * foreground colour are left changed, and the pen is expected to start at its normal size, so a
 * caller that cares has to save and restore them.
 */
#include "platform/porting/TbDialogItemDrawing.h"

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"

namespace {

constexpr int16_t kButtonCorner = 16;
// With the ring 4 pixels out and its pen 3 wide, one pixel stays blank between ring and button.
constexpr int16_t kDefaultRingOutset = 4;
constexpr int16_t kDefaultRingPen = 3;
constexpr int16_t kMarkSize = 12;  // the box of a check box, the circle of a radio button
constexpr int16_t kTitleGap = 18;  // from a check box's left to its title
constexpr int16_t kEditFrameOutset = 3;
constexpr TbRGBColor kBlack = {0, 0, 0};
constexpr TbRGBColor kInactiveGray = {0x8000, 0x8000, 0x8000};

int16_t LineHeight(const TbFontInfo& f) { return int16_t(f.ascent + f.descent + f.leading); }

// The baseline that centres one line of text between top and bottom.
int16_t CentredBaseline(const TbRect& r, const TbFontInfo& f) {
  // Leading is left out of the centring. In a rectangle from 0 to 20 with ascent 12 and descent 3,
  // the baseline is 5 / 2 + 12 = 14.
  return int16_t(r.top + (r.bottom - r.top - f.ascent - f.descent) / 2 + f.ascent);
}

void DrawButton(const TbDialogItem& item, bool defaultButton, const TbFontInfo& font) {
  TbEraseRect(&item.rect);
  TbFrameRoundRect(&item.rect, kButtonCorner, kButtonCorner);
  const int16_t width = TbStringWidth(item.text);
  TbMoveTo(int16_t(item.rect.left + (item.rect.right - item.rect.left - width) / 2), CentredBaseline(item.rect, font));
  TbDrawString(item.text);
  if (!defaultButton) return;
  TbRect ring = item.rect;
  TbInsetRect(&ring, -kDefaultRingOutset, -kDefaultRingOutset);
  TbPenSize(kDefaultRingPen, kDefaultRingPen);
  TbFrameRoundRect(&ring, kButtonCorner + kDefaultRingOutset, kButtonCorner + kDefaultRingOutset);
  // The pen goes back to one pixel, or the frames of the items drawn next would be thick as well.
  TbPenSize(1, 1);
}

void DrawMarked(const TbDialogItem& item, const TbFontInfo& font) {
  TbEraseRect(&item.rect);
  const int16_t top = int16_t(item.rect.top + (item.rect.bottom - item.rect.top - kMarkSize) / 2);
  const TbRect mark{top, int16_t(item.rect.left + 2), int16_t(top + kMarkSize), int16_t(item.rect.left + 2 + kMarkSize)};
  if (item.kind == kTbRadioItem) TbFrameOval(&mark);
  else TbFrameRect(&mark);
  if (item.value != 0) {
    TbRect inside = mark;
    TbInsetRect(&inside, 3, 3);
    if (item.kind == kTbRadioItem) {
      TbPaintOval(&inside);
    } else {  // a cross from corner to corner
      // The pen draws to the right of and below its position, so the ends stop one pixel short of
      // the right and bottom edges to stay inside the box.
      TbMoveTo(mark.left, mark.top);
      TbLineTo(int16_t(mark.right - 1), int16_t(mark.bottom - 1));
      TbMoveTo(int16_t(mark.right - 1), mark.top);
      TbLineTo(mark.left, int16_t(mark.bottom - 1));
    }
  }
  TbMoveTo(int16_t(item.rect.left + kTitleGap), CentredBaseline(item.rect, font));
  TbDrawString(item.text);
}

// The text's words laid into lines no wider than the rectangle (a longer word is cut where it
// overflows), drawn from the top while a whole line fits.
void DrawWrapped(const unsigned char* text, const TbRect& r, const TbFontInfo& font) {
  const int16_t width = int16_t(r.right - r.left);
  const int16_t step = LineHeight(font);
  int16_t baseline = int16_t(r.top + font.ascent);
  int first = 1;
  // The text is length-prefixed: characters run from index 1 to text[0], and end is one past the
  // last.
  const int end = text[0] + 1;
  while (first < end && baseline + font.descent <= r.bottom) {
    while (first < end && text[first] == ' ') ++first;
    // last is where the scan goes on and where the next line will begin. It can pass the space
    // after a word, which fits leaves out. With "one two" and room for one word, fits is 4 and
    // last is 5.
    int last = first, fits = first;  // [first, fits) is what this line takes
    while (last < end && text[last] != '\r') {
      int next = last;
      while (next < end && text[next] != ' ' && text[next] != '\r') ++next;
      // Measured from the line's start each time, so the spaces between words count but the one
      // after the last word does not.
      if (TbTextWidth(text, int16_t(first), int16_t(next - first)) > width) break;
      fits = next;
      last = next < end && text[next] == ' ' ? next + 1 : next;
    }
    // Also reached for an empty line, where the scan stopped at a carriage return at once; nothing
    // is taken then.
    if (fits == first) {  // one word wider than the line: as many characters as fit
      while (fits < end && text[fits] != '\r' && TbTextWidth(text, int16_t(first), int16_t(fits + 1 - first)) <= width)
        ++fits;
      // Takes one character even if it is too wide, since otherwise the following lines would stay
      // stuck at the same place.
      if (fits == first && fits < end && text[fits] != '\r') ++fits;
      last = fits;
    }
    TbMoveTo(r.left, baseline);
    TbDrawText(text, int16_t(first), int16_t(fits - first));
    // The carriage return that ended the line is passed over here, so two in a row leave a blank
    // line.
    first = last < end && text[last] == '\r' ? last + 1 : last;
    baseline = int16_t(baseline + step);
  }
}

void DrawEditText(const TbDialogItem& item, bool editing, const TbFontInfo& font) {
  TbRect frame = item.rect;
  TbInsetRect(&frame, -kEditFrameOutset, -kEditFrameOutset);
  TbEraseRect(&frame);
  TbFrameRect(&frame);
  // Edit text is drawn as a single line, without wrapping, from the rectangle's left edge.
  const int16_t baseline = int16_t(item.rect.top + font.ascent);
  TbMoveTo(item.rect.left, baseline);
  TbDrawString(item.text);
  if (!editing) return;
  TbPoint pen;
  // Drawing the string leaves the pen at its end, which is where the insertion point belongs.
  TbGetPen(&pen);
  TbMoveTo(pen.h, int16_t(baseline - font.ascent));
  TbLineTo(pen.h, int16_t(baseline + font.descent - 1));
}

void DrawResource(const TbDialogItem& item) {
  if (item.kind == kTbPictureItem) {
    // A resource that can't be found leaves the item's place as it was.
    if (TbHandle picture = TbGetResource(TbFourCC("PICT"), item.resourceNumber)) TbDrawPicture(picture, &item.rect);
  } else if (TbHandle icon = TbGetResource(TbFourCC("cicn"), item.resourceNumber)) {
    TbPlotCIcon(&item.rect, icon);
  }
}

}  // namespace

void TbDrawDialogItem(const TbDialogItem& item, bool defaultButton, bool editing) {
  TbFontInfo font;
  TbGetFontInfo(&font);
  // The inactive state grays only these three kinds; a text item with the same hilite stays black.
  const bool inactive = item.hilite == kTbInactiveHilite &&
                        (item.kind == kTbButtonItem || item.kind == kTbCheckBoxItem || item.kind == kTbRadioItem);
  // Set for each item, so the gray of one does not carry over to the next.
  TbRGBForeColor(inactive ? &kInactiveGray : &kBlack);
  switch (item.kind) {
    case kTbButtonItem: DrawButton(item, defaultButton, font); break;
    case kTbCheckBoxItem:
    case kTbRadioItem: DrawMarked(item, font); break;
    case kTbStaticTextItem:
      TbEraseRect(&item.rect);
      DrawWrapped(item.text, item.rect, font);
      break;
    case kTbEditTextItem: DrawEditText(item, editing, font); break;
    case kTbIconItem:
    case kTbPictureItem: DrawResource(item); break;
    default: break;
  }
}
