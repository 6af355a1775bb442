// ThemeParts: the blue scheme of the XP style drawn with flat colours, one-pixel rounded edges and
// vertical shadings. States follow the schema's order (normal, hot, pressed, disabled ...).
#include "platform/libraries/uxtheme/ThemeParts.h"

#include <algorithm>
#include <cctype>

#include "platform/host/HostFrameControls.h"

namespace {

// The scheme's colours.
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kDarkBlueEdge = 0x003C74;     // push buttons
constexpr Rgb kGlyphEdge = 0x1C5180;        // check boxes, radio buttons
constexpr Rgb kDisabledEdge = 0xC9C7BA;
constexpr Rgb kDisabledGlyphEdge = 0xCAC8BB;
constexpr Rgb kDisabledFace = 0xF5F4EA;
constexpr Rgb kDisabledText = 0xA1A192;
constexpr Rgb kHotOuter = 0xF8B330;
constexpr Rgb kHotInner = 0xFFD89B;
constexpr Rgb kDefaultOuter = 0x6982EE;
constexpr Rgb kDefaultInner = 0xCEE7FF;
constexpr Rgb kCheckGreen = 0x21A121;
constexpr Rgb kGroupEdge = 0xD0D0BF;
constexpr Rgb kGroupText = 0x0046D5;
constexpr Rgb kEditEdge = 0x7F9DB9;
constexpr Rgb kTabEdge = 0x919B9C;
constexpr Rgb kTabPane = 0xFCFCFE;
constexpr Rgb kTabHot = 0xFFC83C;
constexpr Rgb kTabHotEdge = 0xE68B2C;
constexpr Rgb kScrollEdge = 0xB4C8F6;
constexpr Rgb kScrollArrow = 0x4D6185;
constexpr Rgb kTrack = 0xF3F1EC;
constexpr Rgb kTrackEdge = 0xEEEDE5;
constexpr Rgb kToolbarEdge = 0xC3C3B9;
constexpr Rgb kToolbarPressedEdge = 0x9D9D92;
constexpr Rgb kHeaderFace = 0xEBEAD8;
constexpr Rgb kHeaderShade = 0xCBC7B8;
constexpr Rgb kHeaderSeparator = 0xACA899;
constexpr Rgb kProgressEdge = 0x686868;
constexpr Rgb kChunk = 0x2FA82F;
constexpr Rgb kChunkLight = 0x7BE27B;
constexpr Rgb kSliderFace = 0xF4F3EE;
constexpr Rgb kSliderEdge = 0x81A1BE;
constexpr Rgb kHeadText = 0x215DC6;
constexpr Rgb kHeadTextHot = 0x428EFF;
constexpr Rgb kSpecialHead = 0x0055E5;
constexpr Rgb kSpecialHeadEnd = 0x2C71E8;
constexpr Rgb kGroupBackground = 0xD6DFF7;
constexpr Rgb kSpecialBackground = 0xEFF3FF;
constexpr Rgb kBarBackground = 0x7BA2E7;
constexpr Rgb kBarBackgroundEnd = 0x6375D6;
constexpr Rgb kGlyphBox = 0x7898B5;
// The style's edge greys (light, highlight, shadow, dark shadow, face).
constexpr Rgb kEdgeLight = 0xFFFFFF;
constexpr Rgb kEdgeHighlight = 0xF1EFE2;
constexpr Rgb kEdgeShadow = 0xACA899;
constexpr Rgb kEdgeDarkShadow = 0x716F64;
constexpr Rgb kEdgeFace = 0xECE9D8;

// The glyph, tree and expand button sizes are used both for drawing and by ThemePartSize, and the
// chunk length and gap both by Progress and by ThemeIntProperty. A change here therefore moves the
// picture and the reported metrics together.
constexpr int kGlyphSize = 13;
constexpr int kComboButtonWidth = 17;
constexpr int kSplitDropDownWidth = 13;
constexpr int kExpandButtonSize = 17;
constexpr int kTreeGlyphSize = 9;
constexpr int kSliderTrackThickness = 4;
constexpr int kChunkLength = 6;
constexpr int kChunkGap = 2;

// The order matters: LookOfState casts a remainder of 0 to 3 straight to this type.
enum Look { kNormal, kHot, kPressed, kDisabled };

// States 1 to 4 (and the later groups of four) as normal, hot, pressed, disabled.
Look LookOfState(int state) { return Look(std::clamp(state - 1, 0, 15) % 4); }

void Arrow(ThemeCanvas& c, const Box& b, int direction, Rgb color) {
  // A solid arrow of four rows, 7 pixels at its base; 0 up, 1 down, 2 left, 3 right.
  double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  // The halves put the tip in the middle of a pixel column. In a 17 by 21 box at the origin cx is
  // 8 and cy is 10, so the down arrow has its base from 4.5 to 12.5 at y 9 and its tip at (8.5,
  // 13); sampled at pixel centres, its rows are 7, 5, 3 and 1 pixels wide.
  double up[] = {cx - 3.5, cy + 2, cx + 4.5, cy + 2, cx + 0.5, cy - 2};
  double down[] = {cx - 3.5, cy - 1, cx + 4.5, cy - 1, cx + 0.5, cy + 3};
  double left[] = {cx + 2, cy - 3.5, cx + 2, cy + 4.5, cx - 2, cy + 0.5};
  double right[] = {cx - 1, cy - 3.5, cx - 1, cy + 4.5, cx + 3, cy + 0.5};
  const double* shapes[] = {up, down, left, right};
  // The mask keeps the index within the four shapes whatever direction is passed.
  c.Polygon(shapes[direction & 3], 3, color);
}

// Paints the face one pixel inside the box and then the rounded edge. The four corner pixels are
// never painted, so what lies behind the button shows there.
void PushButton(ThemeCanvas& c, const Box& b, int state) {
  bool disabled = state == PBS_DISABLED;
  if (state == PBS_PRESSED)
    c.Gradient(b.Inset(1, 1), 0xE3E2DA, 0xF1F1ED, false);
  else if (disabled)
    c.Fill(b.Inset(1, 1), kDisabledFace);
  else
    c.Gradient(b.Inset(1, 1), kWhite, 0xECEBE6, false);
  c.RoundFrame(b, disabled ? kDisabledEdge : kDarkBlueEdge);
  // Hot and defaulted share one shape, two nested one-pixel frames in different colours. They
  // cover the outer two pixels of the face and so must come after it.
  if (state == PBS_HOT || state == PBS_DEFAULTED) {
    bool hot = state == PBS_HOT;
    c.Frame(b.Inset(1, 1), hot ? kHotOuter : kDefaultOuter);
    c.Frame(b.Inset(2, 2), hot ? kHotInner : kDefaultInner);
  }
}

// Seven rows of seven characters. CheckBox passes the row count 7 by hand, so the two must change
// together.
const char* const kTick[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

void CheckBox(ThemeCanvas& c, const Box& area, int state) {
  // The box is centred in the area and never larger than it, so a large area still gets a 13 pixel
  // glyph.
  Box b = area.Centred(std::min(kGlyphSize, area.w), std::min(kGlyphSize, area.h));
  Look look = LookOfState(state);
  // The look and the group are two readings of one number: state 6 is look hot (5 % 4 = 1) and
  // group checked (5 / 4 = 1), state 12 is disabled and mixed. Values past 12 stay in the mixed
  // group.
  int group = std::clamp(state - 1, 0, 11) / 4;  // unchecked, checked, mixed
  Rgb mark = look == kDisabled ? kDisabledGlyphEdge : kCheckGreen;
  if (look == kPressed)
    c.Gradient(b.Inset(1, 1), 0xB0B0A7, 0xE3E1D5, false);
  else if (look == kDisabled)
    c.Fill(b.Inset(1, 1), kWhite);
  else
    c.Gradient(b.Inset(1, 1), 0xDCDCD7, kWhite, false);
  if (look == kHot) {
    c.Frame(b.Inset(1, 1), kHotOuter);
    c.Frame(b.Inset(2, 2), kHotInner);
  }
  c.Frame(b, look == kDisabled ? kDisabledGlyphEdge : kGlyphEdge);
  // In the 13 pixel box a margin of 3 on either side leaves exactly the 7 pixels of the mark.
  if (group == 1) c.Mask(b.x + 3, b.y + 3, kTick, 7, mark);
  if (group == 2) c.Fill(Box{b.x + 3, b.y + 3, 7, 7}, mark);
}

void RadioButton(ThemeCanvas& c, const Box& area, int state) {
  Box b = area.Centred(std::min(kGlyphSize, area.w), std::min(kGlyphSize, area.h));
  Look look = LookOfState(state);
  // These are floating-point halves, unlike those in Arrow, because a 13 pixel circle has its
  // centre at 6.5, in the middle of a pixel.
  double cx = b.x + b.w / 2.0, cy = b.y + b.h / 2.0, r = b.w / 2.0;
  c.Disc(cx, cy, r, look == kPressed ? 0xB0B0A7 : look == kDisabled ? kWhite : 0xEEEEEA);
  // The hot ring lies directly inside the edge ring. With a radius of 6.5 the edge covers 5.5 to
  // 6.5 from the centre and the hot ring 4.5 to 5.5. Both are drawn after the disc, which would
  // otherwise cover them.
  if (look == kHot) c.Ring(cx, cy, r - 1, kHotOuter);
  c.Ring(cx, cy, r, look == kDisabled ? kDisabledGlyphEdge : kGlyphEdge);
  // Relies on the checked states being numbered after the unchecked ones.
  if (state >= RBS_CHECKEDNORMAL) c.Disc(cx, cy, 2.5, look == kDisabled ? kDisabledGlyphEdge : kCheckGreen);
}

void Button(ThemeCanvas& c, const Box& b, int part, int state) {
  switch (part) {
    case BP_PUSHBUTTON: PushButton(c, b, state); break;
    case BP_RADIOBUTTON: RadioButton(c, b, state); break;
    case BP_CHECKBOX: CheckBox(c, b, state); break;
    // Draws the frame alone; the inside of the group is left as it was.
    case BP_GROUPBOX: c.RoundFrame(b, state == GBS_DISABLED ? kDisabledEdge : kGroupEdge); break;
    default: break;
  }
}

// The state picks the face and edge, the part decides whether an arrow is added. Normal and
// disabled buttons get neither face nor edge, so the bar's own background shows through.
void Toolbar(ThemeCanvas& c, const Box& b, int part, int state) {
  switch (state) {
    case TS_HOT: c.Gradient(b.Inset(1, 1), 0xFEFEFE, 0xEBEBE3, false); break;
    case TS_PRESSED: c.Gradient(b.Inset(1, 1), 0xE3E2DA, 0xEDEDE5, false); break;
    case TS_CHECKED: c.Fill(b.Inset(1, 1), 0xFCFCFB); break;
    case TS_HOTCHECKED: c.Fill(b.Inset(1, 1), 0xE8E7E0); break;
    default: break;
  }
  if (state == TS_HOT) c.RoundFrame(b, kToolbarEdge);
  if (state == TS_PRESSED || state == TS_CHECKED || state == TS_HOTCHECKED) c.RoundFrame(b, kToolbarPressedEdge);
  Rgb arrow = state == TS_DISABLED ? kDisabledText : 0x000000;
  if (part == TP_SPLITBUTTONDROPDOWN) Arrow(c, b, 1, arrow);
  // The arrow gets a 10 pixel strip ending 2 pixels before the right edge. For a button ending at
  // x 40 the strip starts at 28 and the arrow's base covers pixels 30 to 36.
  if (part == TP_DROPDOWNBUTTON) Arrow(c, Box{b.right() - 12, b.y, 10, b.h}, 1, arrow);
}

void HeaderItem(ThemeCanvas& c, const Box& b, int state) {
  c.Fill(b, state == HIS_PRESSED ? 0xDEDFD8 : kHeaderFace);
  Rgb shade = state == HIS_HOT ? kHotOuter : kHeaderShade;
  // Painted over the face, so the three bottom rows carry the shade, or the highlight colour when
  // hot.
  c.Fill(Box{b.x, b.bottom() - 3, b.w, 3}, shade);
  // A dark and a light column make an etched line between items. At a height of 20 it covers rows
  // 3 to 15, leaving row 16 free above the shade band. At a height of 7 or less the line is empty
  // and Fill skips it.
  c.Fill(Box{b.right() - 2, b.y + 3, 1, b.h - 7}, kHeaderSeparator);
  c.Fill(Box{b.right() - 1, b.y + 3, 1, b.h - 7}, kWhite);
}

void Tab(ThemeCanvas& c, const Box& b, int part, int state) {
  if (part == TABP_PANE) {
    c.Fill(b.Inset(1, 1), kTabPane);
    c.Frame(b, kTabEdge);
    return;
  }
  if (part != TABP_TABITEM && part != TABP_TABITEMLEFTEDGE) return;
  // The face reaches the last row because the frame below is drawn without its bottom side; this
  // leaves the tab open towards the pane.
  Box face{b.x + 1, b.y + 1, b.w - 2, b.h - 1};
  if (state == TIS_SELECTED)
    c.Fill(face, kTabPane);
  else if (state == TIS_DISABLED)
    c.Fill(face, kDisabledFace);
  else
    c.Gradient(face, kWhite, 0xECEBE5, false);
  c.RoundFrame(b, state == TIS_DISABLED ? kDisabledEdge : kTabEdge, false);
  if (state == TIS_HOT || state == TIS_SELECTED) {
    // This must follow RoundFrame: the first row replaces the top edge, and the next two run the
    // full width over the first pixels of the side edges.
    c.Fill(Box{b.x + 1, b.y, b.w - 2, 1}, kTabHotEdge);
    c.Fill(Box{b.x, b.y + 1, b.w, 2}, kTabHot);
  }
}

void ScrollArrow(ThemeCanvas& c, const Box& b, int state) {
  Look look = LookOfState(state);
  // The groups of four follow the direction numbers that Arrow takes. State 10 gives 9 / 4 = 2,
  // left, while LookOfState reads 9 % 4 = 1, hot.
  int direction = std::clamp(state - 1, 0, 15) / 4;  // up, down, left, right
  switch (look) {
    case kHot: c.Gradient(b.Inset(1, 1), 0xFDFFFF, 0xC9D8FC, false); break;
    case kPressed: c.Gradient(b.Inset(1, 1), 0x6E8EF1, 0xA9C0FB, false); break;
    case kDisabled: c.Fill(b.Inset(1, 1), 0xEEEDE5); break;
    default: c.Gradient(b.Inset(1, 1), 0xDCE6FD, 0xBBCEF8, false); break;
  }
  c.RoundFrame(b, look == kDisabled ? 0xE8E8DF : kScrollEdge);
  Arrow(c, b, direction, look == kDisabled ? kDisabledEdge : look == kPressed ? kWhite : kScrollArrow);
}

void ScrollThumb(ThemeCanvas& c, const Box& b, bool vertical, int state) {
  Look look = LookOfState(state);
  // Disabled has no colour of its own here and takes the normal one.
  Rgb top = look == kHot ? 0xDAE6FE : look == kPressed ? 0xA9BEF4 : 0xC9D8FC;
  c.Gradient(b.Inset(1, 1), top, 0xB7CAF5, !vertical);
  c.RoundFrame(b, kScrollEdge);
  // Four grip lines across the middle when the thumb has room for them.
  int length = vertical ? b.h : b.w;
  if (length < 16) return;
  for (int i = 0; i < 4; ++i) {
    // The four light and dark pairs fill 8 pixels around the middle. A vertical thumb 30 high at y
    // 0 has light lines at 11, 13, 15 and 17, each with its dark line one pixel further down and
    // to the right.
    int at = (vertical ? b.y + b.h / 2 : b.x + b.w / 2) - 4 + 2 * i;
    if (vertical) {
      // The lines stop 4 pixels short of the sides, so a thumb 8 pixels wide or less gets none, as
      // Fill drops empty boxes.
      c.Fill(Box{b.x + 4, at, b.w - 8, 1}, 0xEEF4FE);
      c.Fill(Box{b.x + 5, at + 1, b.w - 8, 1}, 0x8CB0F8);
    } else {
      c.Fill(Box{at, b.y + 4, 1, b.h - 8}, 0xEEF4FE);
      c.Fill(Box{at + 1, b.y + 5, 1, b.h - 8}, 0x8CB0F8);
    }
  }
}

// The track parts ignore the state, and the lower and upper halves look the same. The edge lines
// run along the bar's length: top and bottom for a horizontal bar, left and right for a vertical
// one.
void ScrollBar(ThemeCanvas& c, const Box& b, int part, int state) {
  switch (part) {
    case SBP_ARROWBTN: ScrollArrow(c, b, state); break;
    case SBP_THUMBBTNHORZ: ScrollThumb(c, b, false, state); break;
    case SBP_THUMBBTNVERT: ScrollThumb(c, b, true, state); break;
    case SBP_LOWERTRACKHORZ:
    case SBP_UPPERTRACKHORZ:
      c.Fill(b, kTrack);
      c.Fill(Box{b.x, b.y, b.w, 1}, kTrackEdge);
      c.Fill(Box{b.x, b.bottom() - 1, b.w, 1}, kTrackEdge);
      break;
    case SBP_LOWERTRACKVERT:
    case SBP_UPPERTRACKVERT:
      c.Fill(b, kTrack);
      c.Fill(Box{b.x, b.y, 1, b.h}, kTrackEdge);
      c.Fill(Box{b.right() - 1, b.y, 1, b.h}, kTrackEdge);
      break;
    default: break;
  }
}

// A slider's thumb: a face with a coloured band on its pointing side (or at its bottom when it
// points nowhere), pointing by part.
void SliderThumb(ThemeCanvas& c, const Box& b, int part, int state) {
  // Disabled is tested first; hot and pressed share one band colour, and any other state gets the
  // green.
  Rgb band = state == TUS_DISABLED ? kDisabledGlyphEdge : state == TUS_HOT || state == TUS_PRESSED ? kHotOuter
                                                                                                  : kCheckGreen;
  Rgb edge = state == TUS_DISABLED ? kDisabledEdge : kSliderEdge;
  double x = b.x, y = b.y, r = b.right(), bt = b.bottom();
  switch (part) {
    case TKP_THUMBBOTTOM: {
      // Each pointed thumb is two polygons: the full outline in the edge colour, then a smaller
      // one in the face colour, so that the rim left uncovered is the border. Drawing them the
      // other way round would hide the face.
      double p[] = {x, y, r, y, r, bt - 5, x + b.w / 2.0, bt, x, bt - 5};
      c.Polygon(p, 5, edge);
      double q[] = {x + 1, y + 1, r - 1, y + 1, r - 1, bt - 5.5, x + b.w / 2.0, bt - 1.5, x + 1, bt - 5.5};
      c.Polygon(q, 5, kSliderFace);
      // The band takes the two rows directly above the slanted part. At a height of 19 the slant
      // starts at row 14 and the band covers rows 12 and 13.
      c.Fill(Box{b.x + 1, b.bottom() - 7, b.w - 2, 2}, band);
      return;
    }
    case TKP_THUMBTOP: {
      double p[] = {x + b.w / 2.0, y, r, y + 5, r, bt, x, bt, x, y + 5};
      c.Polygon(p, 5, edge);
      double q[] = {x + b.w / 2.0, y + 1.5, r - 1, y + 5.5, r - 1, bt - 1, x + 1, bt - 1, x + 1, y + 5.5};
      c.Polygon(q, 5, kSliderFace);
      // Here the point takes the first 5 rows, so the band starts right below it.
      c.Fill(Box{b.x + 1, b.y + 5, b.w - 2, 2}, band);
      return;
    }
    case TKP_THUMBLEFT: {
      // The same two-polygon scheme turned on its side: the point takes 5 columns and the band is
      // a pair of columns next to it.
      double p[] = {x, y + b.h / 2.0, x + 5, y, r, y, r, bt, x + 5, bt};
      c.Polygon(p, 5, edge);
      double q[] = {x + 1.5, y + b.h / 2.0, x + 5.5, y + 1, r - 1, y + 1, r - 1, bt - 1, x + 5.5, bt - 1};
      c.Polygon(q, 5, kSliderFace);
      c.Fill(Box{b.x + 5, b.y + 1, 2, b.h - 2}, band);
      return;
    }
    case TKP_THUMBRIGHT: {
      double p[] = {x, y, r - 5, y, r, y + b.h / 2.0, r - 5, bt, x, bt};
      c.Polygon(p, 5, edge);
      double q[] = {x + 1, y + 1, r - 5.5, y + 1, r - 1.5, y + b.h / 2.0, r - 5.5, bt - 1, x + 1, bt - 1};
      c.Polygon(q, 5, kSliderFace);
      c.Fill(Box{b.right() - 7, b.y + 1, 2, b.h - 2}, band);
      return;
    }
    default:
      // Reached for the thumbs without a point and for any part number that is neither a track nor
      // listed above, as TrackBar passes on everything but the tracks. The vertical thumb has its
      // band at the right, the others at the bottom.
      c.Fill(b.Inset(1, 1), kSliderFace);
      c.RoundFrame(b, edge);
      if (part == TKP_THUMBVERT)
        c.Fill(Box{b.right() - 3, b.y + 1, 2, b.h - 2}, band);
      else
        c.Fill(Box{b.x + 1, b.bottom() - 3, b.w - 2, 2}, band);
      return;
  }
}

void TrackBar(ThemeCanvas& c, const Box& b, int part, int state) {
  if (part == TKP_TRACK || part == TKP_TRACKVERT) {
    c.Fill(b.Inset(1, 1), 0xECEBE6);
    c.Frame(b, 0x9D9C99);
    return;
  }
  SliderThumb(c, b, part, state);
}

void Progress(ThemeCanvas& c, const Box& b, int part) {
  switch (part) {
    case PP_BAR:
    case PP_BARVERT:
      c.Fill(b.Inset(1, 1), kWhite);
      c.RoundFrame(b, kProgressEdge);
      break;
    case PP_CHUNK:
      // Chunks start every 8 pixels and the last one is cut to fit. A width of 20 gives chunks at
      // 0 and 8 of 6 pixels and one at 16 of 4.
      for (int x = b.x; x < b.right(); x += kChunkLength + kChunkGap) {
        Box chunk{x, b.y, std::min(kChunkLength, b.right() - x), b.h};
        c.Fill(chunk, kChunk);
        c.Fill(Box{chunk.x, chunk.y, chunk.w, 1}, kChunkLight);
        c.Fill(Box{chunk.x, chunk.bottom() - 1, chunk.w, 1}, kChunkLight);
      }
      break;
    case PP_CHUNKVERT:
      // Vertical bars fill upwards, so counting starts at the bottom and the cut chunk ends up at
      // the top. A height of 20 gives rows 14 to 19, 6 to 11 and 0 to 3.
      for (int y = b.bottom(); y > b.y; y -= kChunkLength + kChunkGap) {
        int top = std::max(b.y, y - kChunkLength);
        Box chunk{b.x, top, b.w, y - top};
        c.Fill(chunk, kChunk);
        c.Fill(Box{chunk.x, chunk.y, 1, chunk.h}, kChunkLight);
        c.Fill(Box{chunk.right() - 1, chunk.y, 1, chunk.h}, kChunkLight);
      }
      break;
    default: break;
  }
}

void Edit(ThemeCanvas& c, const Box& b, int state, uint32_t omit) {
  bool disabled = state == ETS_DISABLED;
  // The two omit flags work independently. The content stays one pixel inside, so leaving out the
  // border leaves that outer ring of pixels untouched.
  if (!(omit & DTBG_OMITCONTENT)) c.Fill(b.Inset(1, 1), disabled ? 0xEBEBE4 : kWhite);
  if (!(omit & DTBG_OMITBORDER)) c.Frame(b, disabled ? kDisabledEdge : kEditEdge);
}

void ComboButton(ThemeCanvas& c, const Box& b, int state) {
  Look look = LookOfState(state);
  switch (look) {
    case kHot: c.Gradient(b.Inset(1, 1), 0xE6EEFC, 0xC9D8FC, false); break;
    case kPressed: c.Gradient(b.Inset(1, 1), 0x6E8EF1, 0xA9C0FB, false); break;
    case kDisabled: c.Fill(b.Inset(1, 1), 0xEEEDE5); break;
    default: c.Gradient(b.Inset(1, 1), 0xC1D3FB, 0xB4C8F6, false); break;
  }
  c.RoundFrame(b, look == kDisabled ? 0xE8E8DF : 0xB9CCFB);
  // The direction is fixed at 1, down, since the state carries only the look here.
  Arrow(c, b, 1, look == kDisabled ? kDisabledEdge : look == kPressed ? kWhite : kScrollArrow);
}

void TreeGlyph(ThemeCanvas& c, const Box& area, int state) {
  Box b = area.Centred(std::min(kTreeGlyphSize, area.w), std::min(kTreeGlyphSize, area.h));
  c.Gradient(b.Inset(1, 1), kWhite, 0xC6BFB0, false);
  c.Frame(b, kGlyphBox);
  // The horizontal bar is drawn in both states and makes the minus; a closed node adds the
  // vertical bar to make a plus. With the odd size of 9 both bars cross at pixel 4 and run from 2
  // to 6.
  c.Fill(Box{b.x + 2, b.y + b.h / 2, b.w - 4, 1}, 0x000000);
  if (state == GLPS_CLOSED) c.Fill(Box{b.x + b.w / 2, b.y + 2, 1, b.h - 4}, 0x000000);
}

// The round button of a group head: two chevrons pointing up (collapse) or down (expand).
void ExpandButton(ThemeCanvas& c, const Box& area, bool special, bool expand, int state) {
  Box b = area.Centred(std::min(kExpandButtonSize, area.w), std::min(kExpandButtonSize, area.h));
  double cx = b.x + b.w / 2.0, cy = b.y + b.h / 2.0;
  c.Disc(cx, cy, b.w / 2.0, special ? 0x3F72E8 : kWhite);
  c.Ring(cx, cy, b.w / 2.0, special ? 0x6F97F0 : 0xB5C8F0);
  // The special head's button keeps white chevrons in every state; for a normal one, state 2
  // brightens them.
  Rgb ink = special ? kWhite : state == 2 ? kHeadTextHot : kHeadText;
  for (int i = 0; i < 2; ++i) {
    // The chevrons are 4 pixels apart, starting at cy - 3 and cy + 1. Each is a six-point band,
    // three points along its upper side and three back along its lower side, 1.5 pixels below.
    double y = cy - 3 + 4 * i;
    double down[] = {cx - 3, y, cx + 0.5, y + 3, cx + 4, y, cx + 4, y + 1.5, cx + 0.5, y + 4.5, cx - 3, y + 1.5};
    double up[] = {cx - 3, y + 3, cx + 0.5, y, cx + 4, y + 3, cx + 4, y + 4.5, cx + 0.5, y + 1.5, cx - 3, y + 4.5};
    c.Polygon(expand ? down : up, 6, ink);
  }
}

void ExplorerBar(ThemeCanvas& c, const Box& b, int part, int state) {
  switch (part) {
    case EBP_HEADERBACKGROUND: c.Gradient(b, kBarBackground, kBarBackgroundEnd, true); break;
    case EBP_NORMALGROUPBACKGROUND:
    case EBP_SPECIALGROUPBACKGROUND:
      // White goes down first and the tint then leaves out the left, right and bottom pixels,
      // which makes a white border on three sides. The top row is tinted between its two end
      // pixels.
      c.Fill(b, kWhite);
      c.Fill(Box{b.x + 1, b.y, b.w - 2, b.h - 1}, part == EBP_NORMALGROUPBACKGROUND ? kGroupBackground
                                                                                      : kSpecialBackground);
      break;
    case EBP_NORMALGROUPHEAD:
      c.Gradient(b, kWhite, 0xC6D3F7, true);
      // The end pixels of the top row take the two ends of the bar's gradient, so the head's upper
      // corners look rounded against the bar. This comes after the gradient, which covers them.
      c.Pixel(b.x, b.y, kBarBackground);
      c.Pixel(b.right() - 1, b.y, kBarBackgroundEnd);
      break;
    case EBP_SPECIALGROUPHEAD:
      c.Gradient(b, kSpecialHead, kSpecialHeadEnd, true);
      c.Pixel(b.x, b.y, kBarBackground);
      c.Pixel(b.right() - 1, b.y, kBarBackgroundEnd);
      break;
    case EBP_NORMALGROUPCOLLAPSE:
    case EBP_NORMALGROUPEXPAND:
      ExpandButton(c, b, false, part == EBP_NORMALGROUPEXPAND, state);
      break;
    case EBP_SPECIALGROUPCOLLAPSE:
    case EBP_SPECIALGROUPEXPAND:
      ExpandButton(c, b, true, part == EBP_SPECIALGROUPEXPAND, state);
      break;
    default: c.Fill(b, kGroupBackground); break;
  }
}

struct ClassName {
  const char* name;
  int themeClass;
};
// ThemeClassOfName searches this table in order. GLOBALS and REBAR are known names, so they get a
// class number, but DrawThemePart has no case for them and draws nothing.
constexpr ClassName kClassNames[] = {
    {"BUTTON", kThemeButton},       {"TOOLBAR", kThemeToolbar},     {"HEADER", kThemeHeader},
    {"TAB", kThemeTab},             {"SCROLLBAR", kThemeScrollBar}, {"TRACKBAR", kThemeTrackBar},
    {"PROGRESS", kThemeProgress},   {"EDIT", kThemeEdit},           {"COMBOBOX", kThemeComboBox},
    {"GLOBALS", kThemeGlobals},     {"REBAR", kThemeRebar},         {"TREEVIEW", kThemeTreeView},
    {"EXPLORERBAR", kThemeExplorerBar}};

// Compares without regard to ASCII case. Characters above 0x7F are refused before std::toupper,
// which is defined only for unsigned char values and EOF. Both strings must end together, so
// "TABS" does not match "TAB".
bool SameName(const char16_t* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (*a > 0x7F || std::toupper(int(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == 0 && *b == 0;
}

SIZE Size(int w, int h) { return SIZE{w, h}; }

}  // namespace

// Gives -1 for a null or unknown name; a partial match does not count.
int ThemeClassOfName(const char16_t* name) {
  if (!name) return -1;
  for (const ClassName& c : kClassNames)
    if (SameName(name, c.name)) return c.themeClass;
  return -1;
}

// Draws over the whole of the canvas's box, so the canvas must be ok(). Unlisted classes draw
// nothing, and omit affects the edit field alone.
void DrawThemePart(ThemeCanvas& canvas, int themeClass, int part, int state, uint32_t omit) {
  const Box& b = canvas.box();
  switch (themeClass) {
    case kThemeButton: Button(canvas, b, part, state); break;
    case kThemeToolbar: Toolbar(canvas, b, part, state); break;
    case kThemeHeader: if (part == HP_HEADERITEM) HeaderItem(canvas, b, state); break;
    case kThemeTab: Tab(canvas, b, part, state); break;
    case kThemeScrollBar: ScrollBar(canvas, b, part, state); break;
    case kThemeTrackBar: TrackBar(canvas, b, part, state); break;
    case kThemeProgress: Progress(canvas, b, part); break;
    case kThemeEdit: if (part == EP_EDITTEXT) Edit(canvas, b, state, omit); break;
    case kThemeComboBox: if (part == CP_DROPDOWNBUTTON) ComboButton(canvas, b, state); break;
    case kThemeTreeView: if (part == TVP_GLYPH) TreeGlyph(canvas, b, state); break;
    case kThemeExplorerBar: ExplorerBar(canvas, b, part, state); break;
    default: break;
  }
}

// On entry *inside is the rectangle to edge, and on return it is what the edges leave free. Every
// ring is drawn on the current rectangle and then shrinks it, so the outer edges must come before
// the inner ones. A 10 by 10 box at the origin with a raised outer and inner edge on all four
// sides ends as {2, 2, 6, 6}.
void DrawThemeEdgeBox(ThemeCanvas& canvas, uint32_t edge, uint32_t flags, Box* inside) {
  auto ring = [&](Rgb topLeft, Rgb bottomRight) {
    Box& r = *inside;
    // The top and left lines stop one pixel short, which leaves the top-right and bottom-left
    // corners to the bottom and right colour.
    if (flags & BF_TOP) canvas.Fill(Box{r.x, r.y, r.w - 1, 1}, topLeft);
    if (flags & BF_LEFT) canvas.Fill(Box{r.x, r.y, 1, r.h - 1}, topLeft);
    if (flags & BF_BOTTOM) canvas.Fill(Box{r.x, r.bottom() - 1, r.w, 1}, bottomRight);
    if (flags & BF_RIGHT) canvas.Fill(Box{r.right() - 1, r.y, 1, r.h}, bottomRight);
    int left = (flags & BF_LEFT) ? 1 : 0, top = (flags & BF_TOP) ? 1 : 0;
    int right = (flags & BF_RIGHT) ? 1 : 0, bottom = (flags & BF_BOTTOM) ? 1 : 0;
    // Only sides that were asked for take space, so with BF_TOP alone the box loses one row and
    // keeps its width.
    r = Box{r.x + left, r.y + top, r.w - left - right, r.h - top - bottom};
  };
  if (edge & BDR_RAISEDOUTER) ring(kEdgeLight, kEdgeDarkShadow);
  if (edge & BDR_SUNKENOUTER) ring(kEdgeShadow, kEdgeLight);
  if (edge & BDR_RAISEDINNER) ring(kEdgeHighlight, kEdgeShadow);
  if (edge & BDR_SUNKENINNER) ring(kEdgeDarkShadow, kEdgeHighlight);
  // Filled last, when the rectangle has shrunk to the area within the edges.
  if (flags & BF_MIDDLE) canvas.Fill(*inside, kEdgeFace);
}

// On false *size is left untouched. The rectangle may be null; its width and height then count as
// 0.
bool ThemePartSize(int themeClass, int part, const RECT* rect, THEMESIZE kind, SIZE* size) {
  SIZE own{0, 0};
  int rw = rect ? rect->right - rect->left : 0, rh = rect ? rect->bottom - rect->top : 0;
  switch (themeClass) {
    case kThemeButton:
      if (part != BP_CHECKBOX && part != BP_RADIOBUTTON) return false;
      own = Size(kGlyphSize, kGlyphSize);
      break;
    // The button is as tall as the rectangle; the fixed height serves when there is no rectangle
    // or it has no height.
    case kThemeComboBox: own = Size(kComboButtonWidth, rh > 0 ? rh : 21); break;
    case kThemeToolbar:
      if (part != TP_SPLITBUTTONDROPDOWN) return false;
      own = Size(kSplitDropDownWidth, rh > 0 ? rh : 22);
      break;
    case kThemeTrackBar:
      switch (part) {
        // A track has a fixed thickness and takes its length from the rectangle, so without one
        // the length is 0.
        case TKP_TRACK: own = Size(rw, kSliderTrackThickness); break;
        case TKP_TRACKVERT: own = Size(kSliderTrackThickness, rh); break;
        case TKP_THUMB: own = Size(11, 21); break;
        case TKP_THUMBBOTTOM: case TKP_THUMBTOP: own = Size(11, 19); break;
        case TKP_THUMBVERT: own = Size(21, 11); break;
        case TKP_THUMBLEFT: case TKP_THUMBRIGHT: own = Size(19, 11); break;
        default: return false;
      }
      break;
    case kThemeTreeView: own = Size(kTreeGlyphSize, kTreeGlyphSize); break;
    case kThemeExplorerBar:
      if (part != EBP_NORMALGROUPCOLLAPSE && part != EBP_NORMALGROUPEXPAND && part != EBP_SPECIALGROUPCOLLAPSE &&
          part != EBP_SPECIALGROUPEXPAND)
        return false;
      own = Size(kExpandButtonSize, kExpandButtonSize);
      break;
    default: return false;
  }
  // The drawing size is cut to the rectangle, each direction on its own: a 13 by 13 check box in a
  // 10 by 20 rectangle gives 10 by 13. Other kinds report the uncut size.
  if (kind == TS_DRAW && rect) own = Size(std::min<int>(own.cx, rw), std::min<int>(own.cy, rh));
  *size = own;
  return true;
}

// Answers for every class, falling back to 1 on all sides. MARGINS lists left, right, top, bottom,
// so {6, 6, 3, 1} means 3 above and 1 below.
bool ThemeContentMargins(int themeClass, int part, MARGINS* m) {
  switch (themeClass) {
    case kThemeButton: *m = part == BP_PUSHBUTTON ? MARGINS{3, 3, 3, 3} : MARGINS{0, 0, 0, 0}; return true;
    case kThemeToolbar: *m = MARGINS{3, 3, 3, 3}; return true;
    case kThemeEdit: *m = MARGINS{2, 2, 2, 2}; return true;
    case kThemeProgress: *m = part <= PP_BARVERT ? MARGINS{3, 3, 3, 3} : MARGINS{0, 0, 0, 0}; return true;
    case kThemeTab: *m = part == TABP_PANE ? MARGINS{2, 2, 2, 2} : MARGINS{6, 6, 3, 1}; return true;
    case kThemeExplorerBar: *m = part == EBP_NORMALGROUPHEAD || part == EBP_SPECIALGROUPHEAD ? MARGINS{10, 2, 0, 0}
                                                                                               : MARGINS{2, 2, 2, 2};
      return true;
    case kThemeHeader: *m = MARGINS{3, 3, 1, 3}; return true;
    default: *m = MARGINS{1, 1, 1, 1}; return true;
  }
}

// *color is written only on success. An unsupported combination returns false instead of black, so
// a caller can tell it from a real black.
bool ThemeColorProperty(int themeClass, int part, int state, int property, COLORREF* color) {
  Rgb c = 0;
  if (property == TMT_TEXTCOLOR) {
    switch (themeClass) {
      case kThemeButton:
        if (part == BP_GROUPBOX) c = state == GBS_DISABLED ? kDisabledText : kGroupText;
        else c = LookOfState(state) == kDisabled ? kDisabledText : 0x000000;
        break;
      case kThemeTab: c = state == TIS_DISABLED ? kDisabledText : 0x000000; break;
      case kThemeToolbar: c = state == TS_DISABLED ? kDisabledText : 0x000000; break;
      case kThemeHeader: case kThemeEdit: c = 0x000000; break;
      case kThemeExplorerBar:
        if (part == EBP_NORMALGROUPHEAD) c = state == 2 ? kHeadTextHot : kHeadText;
        else if (part == EBP_SPECIALGROUPHEAD) c = state == 2 ? 0xC6D3F7 : kWhite;
        else return false;
        break;
      default: return false;
    }
  } else if (property == TMT_BORDERCOLOR) {
    switch (themeClass) {
      case kThemeEdit: c = kEditEdge; break;
      case kThemeButton: c = part == BP_GROUPBOX ? kGroupEdge : kDarkBlueEdge; break;
      case kThemeTab: c = kTabEdge; break;
      default: return false;
    }
  } else {
    return false;
  }
  *color = RGB(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
  return true;
}

// Reports the same chunk length and gap that Progress draws with, so a program laying out its own
// chunks matches them. Part and state are not looked at.
bool ThemeIntProperty(int themeClass, int, int, int property, int* value) {
  if (themeClass != kThemeProgress) return false;
  if (property == TMT_PROGRESSCHUNKSIZE) *value = kChunkLength;
  else if (property == TMT_PROGRESSSPACESIZE) *value = kChunkGap;
  else return false;
  return true;
}

// Stricter than ThemeContentMargins: it answers false where that function would give a fallback.
// The values for tab items, push buttons and toolbars are written in both and must be kept equal.
bool ThemeMarginsProperty(int themeClass, int part, int, int property, MARGINS* margins) {
  if (property != TMT_CONTENTMARGINS) return false;
  if (themeClass == kThemeTab && part == TABP_TABITEM) *margins = MARGINS{6, 6, 3, 1};
  else if (themeClass == kThemeButton && part == BP_PUSHBUTTON) *margins = MARGINS{3, 3, 3, 3};
  else if (themeClass == kThemeToolbar) *margins = MARGINS{3, 3, 3, 3};
  else return false;
  return true;
}
