// VI_BevelInfoBlock: parsing, pictures and title, and the layout of picture and title in the
// content rectangle that the look gives.
#include "toolbox/looks/VI_BevelInfoBlock.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/looks/LookLanguageServices.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/NumberTexts.h"

namespace {

constexpr int16_t kListSeparatorList = 104;
// Eleven fields fill the block; the twelfth, lastParam, may be left out.
constexpr int16_t kParameterFields = 12;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kBackslash = '\\';
constexpr uint8_t kLozenge = 0xD7;
constexpr int16_t kGap = 2;  // between picture and title
// Object types 19 and 20 keep their pressed look while their value is not zero; StateFrame tests
// for them.
constexpr uint8_t kLatchedTypeFirst = 19;
constexpr uint8_t kLatchedTypeLast = 20;

// Builds a length-prefixed string from loose characters. The count is clamped to 0..255, so a
// negative count from a caller's subtraction gives an empty string and the length fits its byte;
// out must have room for 256 bytes.
void CopyP(unsigned char* out, const unsigned char* from, int32_t count) {
  count = std::clamp(count, 0, 255);
  out[0] = uint8_t(count);
  if (count) std::memcpy(out + 1, from, size_t(count));
}

// An empty field counts as 0 without being parsed, so adjoining separators in the parameter text
// give zeros. Other values are narrowed to 16 bits.
int16_t NumberOf(const unsigned char* chars, int32_t count) {
  unsigned char field[256];
  CopyP(field, chars, count);
  return field[0] ? int16_t(PStringToLong(field)) : int16_t(0);
}

int16_t Width(const TbRect& r) { return int16_t(r.right - r.left); }
int16_t Height(const TbRect& r) { return int16_t(r.bottom - r.top); }

// Takes left before top, while TbRect is filled top, left, bottom, right.
TbRect Sized(int16_t left, int16_t top, int16_t width, int16_t height) {
  return TbRect{top, left, int16_t(top + height), int16_t(left + width)};
}

void Move(TbRect& r, int16_t dh, int16_t dv) { TbOffsetRect(&r, dh, dv); }

// Centres a length in a room: from 10, room 100 and size 40 give 40. When the size exceeds the
// room the start falls before from, so oversized content sticks out on both sides.
int16_t CentredStart(int16_t from, int16_t room, int16_t size) { return int16_t(from + (room - size) / 2); }

// A picture of the structure's pseudo-resources, or of a variable, as a cached bitmap.
VCachedBitmap* FromHandles(TbHandle picture, TbHandle mask) {
  // Takes over both handles: they are disposed of once the bitmap is made, so the callers must not
  // use them afterwards. Either may be null.
  VCachedBitmap* bitmap = VCachedBitmap::VCachedBitmapFromPictures(picture, mask, 0, 0);
  if (picture) TbDisposeHandle(picture);
  if (mask) TbDisposeHandle(mask);
  return bitmap;
}

}  // namespace

VI_BevelInfoBlock::VI_BevelInfoBlock() = default;

// No drawing object is at hand here, so the layout stays pending until UpdateLayout is called with
// one.
VI_BevelInfoBlock::VI_BevelInfoBlock(VFormObject* object) { SetFromFormObject(object, true); }

// Needs no reset because the member initializers already give a fresh block; the layout is done at
// once.
VI_BevelInfoBlock::VI_BevelInfoBlock(VIObj& object) { SetFromObject(object, false); }

VI_BevelInfoBlock::~VI_BevelInfoBlock() { ReleasePictures(); }

// The pointers are cleared after the release, so Reset, LoadPictures and the destructor can follow
// one another without releasing a picture twice.
void VI_BevelInfoBlock::ReleasePictures() {
  if (picture) picture->Release();
  if (background) background->Release();
  picture = background = nullptr;
}

// Puts the fields back to their initial values, except formObject, which survives. The texts are
// emptied by their length bytes alone.
void VI_BevelInfoBlock::Reset() {
  ReleasePictures();
  VFormObject* keptObject = formObject;
  parsed = 0;
  needsLayout = 1;
  title[0] = pictureRef[0] = backgroundRef[0] = 0;
  titleScript = 0;
  pictureWidth = pictureHeight = backgroundWidth = backgroundHeight = 0;
  titlePosition = 0;
  showTitle = showPicture = 0;
  style = kBevelPlainFrame;
  marginH = marginV = 10;
  extra = 0;
  titleRect = pictureRect = pictureFrameRect = backgroundFrameRect = arrowRect = buttonRect = contentRect = TbRect{};
  multiLine = 0;
  menuKind = kBevelNoMenu;
  lastParam = 0;
  formObject = keptObject;
}

// Without a reset, fields that the new text does not reach keep their earlier values, since
// ParseParameters stores what it reads and clears nothing. The pictures come after the parsing
// because the show flag, the style and the references decide what is loaded.
void VI_BevelInfoBlock::SetFromFormObject(VFormObject* object, bool reset) {
  if (reset) Reset();
  formObject = object;
  FormObjectWindowRect(object, &buttonRect);
  unsigned char parameters[256] = {0};
  FormObjectTitle(object, parameters);
  ParseParameters(parameters);
  LoadPictures();
  needsLayout = 1;
}

void VI_BevelInfoBlock::SetFromObject(VIObj& object, bool reset) {
  if (reset) Reset();
  // The form object is remembered only if it has a bevel block of its own.
  formObject = FormObjectBevelBlock(object.formObject) ? object.formObject : nullptr;
  buttonRect = object.data.bounds;
  static const unsigned char kEmpty[1] = {0};
  // A missing title is parsed as an empty text. On a fresh block that leaves parsed at 0, and
  // Layout then returns without placing anything.
  ParseParameters(object.data.title ? object.data.title : kEmpty);
  LoadPictures();
  Layout(object);
}

// A change of state, such as a press, moves only the strips, so measuring the title again is
// avoided. A new title or content rectangle reaches titleRect and pictureRect only when
// needsLayout is set.
void VI_BevelInfoBlock::UpdateLayout(VIObj& object) {
  if (needsLayout)
    Layout(object);
  else
    PlaceFrames(object);
}

// Backgrounds, group frames and bodies do not take clicks; a style not listed here does.
// VI_Handler::HasBevelMenu relies on this answer.
bool VI_BevelInfoBlock::IsClickable() const {
  switch (style) {
    case kBevelStretchedBackground:
    case kBevelTiledBackground:
    case kBevelGroupFrame:
    case kBevelBarBackground:
    case kBevelGroupBody:
    case kBevelSpecialBody:
      return false;
    default:
      return true;
  }
}

int16_t VI_BevelInfoBlock::PartAt(TbPoint point) const {
  // When the whole button opens the menu, the point is not tested against buttonRect; the caller
  // is told the arrow part wherever it lies.
  if (menuKind == kBevelMenuWhole) return kBevelArrowPart;
  if (menuKind == kBevelMenuFromArrow) {
    TbRect arrow = arrowRect;
    // A narrow arrow gets a larger target, 2 more on each side: one 7 wide is hit over 11. The
    // copy keeps arrowRect itself unchanged for drawing.
    if (Width(arrow) < 11) {
      arrow.left = int16_t(arrow.left - 2);
      arrow.top = int16_t(arrow.top - 2);
      arrow.right = int16_t(arrow.right + 2);
      arrow.bottom = int16_t(arrow.bottom + 2);
    }
    return TbPtInRect(point, &arrow) ? kBevelArrowPart : kBevelOutside;
  }
  return TbPtInRect(point, &buttonRect) ? kBevelBody : kBevelOutside;
}

// Null comes back only for an empty reference; a database picture or variable that can't be
// fetched gives an empty bitmap. The block keeps the result and gives it up through Release.
VCachedBitmap* VI_BevelInfoBlock::LoadPicture(const unsigned char* reference) {
  if (!reference || reference[0] == 0) return nullptr;
  if (reference[0] >= 2 && (reference[1] == ':' || reference[1] == '?')) {
    unsigned char digits[256];
    // Skips the mark and copies the rest: ":128" has length 4, so the three characters "128" are
    // copied and parsed.
    CopyP(digits, reference + 2, reference[0] - 1);
    auto number = int16_t(PStringToLong(digits));
    if (reference[1] == ':') {
      // The current resource file is global state, so it is noted here and put back after the
      // load; otherwise the caller's later resource lookups would go to the program's file.
      int16_t kept = TbCurResFile();
      int16_t program = TbOpenModuleResFile();
      if (program >= 0) TbUseResFile(program);
      VCachedBitmap* bitmap = VCachedBitmap::VCachedBitmapFromResource(number, 0, 0);
      TbUseResFile(kept);
      return bitmap;
    }
    TbHandle picture = nullptr, mask = nullptr;
    if (!Installed<LookLanguageServices>().databasePicture(number, &picture, &mask)) return new VCachedBitmap;
    return FromHandles(picture, mask);
  }
  // A picture variable, named with the language's interprocess prefix.
  unsigned char prefix[256] = {0};
  Installed<LookLanguageServices>().interprocessPrefix(prefix);
  // Room for a whole prefix and a whole reference together, at most 255 characters each.
  unsigned char name[512] = {0};
  int32_t length = 0;
  const unsigned char* chars = reference + 1;
  int32_t count = reference[0];
  // A leading lozenge stands for the interprocess prefix and is replaced by it, so both spellings
  // pass the same test below.
  if (count > 0 && chars[0] == kLozenge) {
    std::memcpy(name, prefix + 1, prefix[0]);
    length = prefix[0];
    ++chars;
    --count;
  }
  std::memcpy(name + length, chars, size_t(count));
  length += count;
  // The prefix is recognised and then stripped, because the service takes the bare name and a
  // flag. With a prefix of two characters, a lozenge followed by "Pic" becomes a name of 5, and
  // "Pic" is passed with interprocess true.
  bool interprocess = prefix[0] > 0 && length >= prefix[0] && std::memcmp(name, prefix + 1, prefix[0]) == 0;
  const unsigned char* start = interprocess ? name + prefix[0] : name;
  int32_t startLength = interprocess ? length - prefix[0] : length;
  unsigned char variable[256];
  CopyP(variable, start, startLength);
  TbHandle picture = nullptr;
  if (!Installed<LookLanguageServices>().variablePicture(variable, interprocess, &picture)) return new VCachedBitmap;
  return FromHandles(picture, nullptr);
}

// Must follow the parsing. Old pictures are released first, so loading again does not leak them; a
// picture that is not shown, or a background whose style does not use one, is not loaded at all.
void VI_BevelInfoBlock::LoadPictures() {
  ReleasePictures();
  if (showPicture) picture = LoadPicture(pictureRef);
  if (style == kBevelBackground || style == kBevelStretchedBackground || style == kBevelTiledBackground)
    background = LoadPicture(backgroundRef);
}

// The part kept starts at the first separator, separator included, so none has to be added. With
// ";" as separator, "Old;1;2" and the title "Longer" give rest 3, kept 6 and tail 4: "Longer;1;2",
// length 10.
void VI_BevelInfoBlock::ReplaceTitleField(const unsigned char* text, const unsigned char* title, unsigned char* out) {
  unsigned char separator[256];
  GetIndexedString(separator, kListSeparatorList, 1);
  int32_t rest = text[0];  // without a separator the whole text is the title
  for (int32_t i = 0; separator[0] > 0 && i + separator[0] <= text[0]; ++i)
    if (std::memcmp(text + 1 + i, separator + 1, separator[0]) == 0) {
      rest = i;
      break;
    }
  const int32_t kept = std::min<int32_t>(title[0], 255);
  // The title has priority for the 255 characters; after a title of 250, five characters of the
  // other fields remain.
  const int32_t tail = std::min<int32_t>(text[0] - rest, 255 - kept);
  // The tail is moved before the title is written, so out may be the same buffer as text: writing
  // the title first could overwrite the tail. The move may overlap, hence memmove.
  std::memmove(out + 1 + kept, text + 1 + rest, size_t(tail));
  std::memcpy(out + 1, title + 1, size_t(kept));
  out[0] = uint8_t(kept + tail);
}

// Fills the fields from left to right and stops at the first one that does not end as required,
// keeping those already stored. With ";" as separator, "OK;;;3;1;0;2;4;4;0;0" gives the title OK
// at position 3, shown without a picture, style 2, margins of 4 and no menu.
void VI_BevelInfoBlock::ParseParameters(const unsigned char* text) {
  if (!text || text[0] == 0) {
    style = kBevelPlainFrame;
    return;
  }
  unsigned char separator[256];
  GetIndexedString(separator, kListSeparatorList, 1);
  const int32_t mark = separator[0];
  const unsigned char* chars = text + 1;
  const int32_t length = text[0];
  // Answers where the next separator begins, or -1. An empty separator is found nowhere, so the
  // parsing then ends at the first field.
  auto nextSeparator = [&](int32_t from) {
    for (int32_t i = from; mark > 0 && i + mark <= length; ++i)
      if (std::memcmp(chars + i, separator + 1, size_t(mark)) == 0) return i;
    return int32_t(-1);
  };
  int32_t start = 0;
  for (int16_t field = 1; field <= kParameterFields; ++field) {
    int32_t end = nextSeparator(start);
    bool last = end < 0;
    // The unfinished field itself is not stored, and parsed stays as it was.
    if (last && field < 11) return;  // a field without its separator ends the parsing
    if (last && field == 12) end = length;
    if (last && field == 11) end = length;
    if (!last && field == 12) return;  // the twelfth field must end the text
    const unsigned char* f = chars + start;
    int32_t n = end - start;
    switch (field) {
      case 1: CopyP(title, f, n); break;
      case 2: CopyP(pictureRef, f, n); break;
      case 3: CopyP(backgroundRef, f, n); break;
      case 4: titlePosition = NumberOf(f, n); break;
      case 5: showTitle = NumberOf(f, n) != 0; break;
      case 6: showPicture = NumberOf(f, n) != 0; break;
      case 7: style = NumberOf(f, n); break;
      case 8: marginH = NumberOf(f, n); break;
      case 9: marginV = NumberOf(f, n); break;
      case 10: extra = NumberOf(f, n); break;
      case 11:
        menuKind = NumberOf(f, n);
        // Set only once eleven fields have been read; Layout does nothing for a block without it.
        parsed = 1;
        if (last) return;
        break;
      default: lastParam = NumberOf(f, n); break;
    }
    start = end + mark;
  }
}

// A single backslash in the title becomes a return and a doubled one a plain backslash: "One\Two"
// becomes two lines. The text can only shrink, so the result fits back into title. The answer
// tells whether a return was put in, not whether the title changed.
bool VI_BevelInfoBlock::ConvertLineBreaks(VIObj&) {
  unsigned char out[256];
  int32_t n = 0;
  bool changed = false, broken = false;
  for (int32_t i = 1; i <= title[0] && n < 255; ++i) {
    if (title[i] != kBackslash) {
      out[++n] = title[i];
      continue;
    }
    changed = true;
    if (i < title[0] && title[i + 1] == kBackslash) {
      out[++n] = kBackslash;
      ++i;
    } else {
      out[++n] = kReturn;
      broken = true;
    }
  }
  if (changed) {
    out[0] = uint8_t(n);
    std::memcpy(title, out, size_t(n) + 1);
  }
  return broken;
}

// Measures the title line by line: the width is that of the widest line, the height the sum of the
// lines.
void VI_BevelInfoBlock::MeasureTitle(VIObj&, int16_t* width, int16_t* height) {
  *width = *height = 0;
  VI_Handler* measurer = gLookManager ? gLookManager->systemHandler : nullptr;
  int32_t start = 1;
  // Runs one position past the end, which closes the last line as a return would. A title "One",
  // return, "Two" has length 7; its lines end at positions 4 and 8, each measured with 3
  // characters.
  for (int32_t i = 1; i <= title[0] + 1; ++i) {
    if (i <= title[0] && title[i] != kReturn) continue;
    int16_t w = 0, h = 0;
    if (measurer) measurer->MeasureText(title + start, int16_t(i - start), &w, &h, 0, 0, false, nullptr);
    *width = std::max(*width, w);
    *height = int16_t(*height + h);
    start = i + 1;
  }
  // When nothing could be measured, the title still takes the height of one line in the port's
  // current font, with no width.
  if (*width == 0 && *height == 0) {
    TbFontInfo info;
    TbGetFontInfo(&info);
    *height = int16_t(info.ascent + info.descent + info.leading + 1);
  }
}

// Turns a title such as ":15000,3" into string 3 of list 15000 from the program's resources. The
// script is set first because it is wanted even when the title is plain text.
void VI_BevelInfoBlock::ResolveTitleReference(VIObj& object) {
  titleScript = object.GetScriptCode();
  // In design mode the reference stays as typed unless the object asks for resolving.
  if ((object.designMode && !object.resolveInDesign) || title[0] < 2 || title[1] != ':') return;
  int32_t comma = 0;
  for (int32_t i = 2; i <= title[0]; ++i)
    if (title[i] == ',') comma = i;
  if (comma == 0) return;
  unsigned char list[256], item[256];
  CopyP(list, title + 2, comma - 2);
  CopyP(item, title + comma + 1, title[0] - comma);
  unsigned char text[256];
  int16_t kept = TbCurResFile();
  int16_t program = TbOpenModuleResFile();
  if (program >= 0) TbUseResFile(program);
  GetIndexedString(text, int16_t(PStringToLong(list)), int16_t(PStringToLong(item)));
  TbUseResFile(kept);
  std::memcpy(title, text, size_t(text[0]) + 1);
}

void VI_BevelInfoBlock::Layout(VIObj& object) {
  // needsLayout stays set here, so a later UpdateLayout tries again once parameters have been
  // parsed.
  if (!parsed) return;
  VI_Handler* look = object.GetLookHandler(nullptr);
  if (look) look->GetBevelContentRect(contentRect, object, *this);
  const TbRect& c = contentRect;
  TbRect p{}, t{};
  bool hasPicture = picture && showPicture;
  if (hasPicture) {
    pictureWidth = int16_t(picture->GetWidth());
    pictureHeight = int16_t(picture->GetHeight());
    // The strip holds four frames one above the other, so the room needed is a quarter of its
    // height: 32 for a strip of 128.
    p = Sized(0, 0, pictureWidth, int16_t(pictureHeight / 4));
  }
  if (background) {
    backgroundWidth = int16_t(background->GetWidth());
    backgroundHeight = int16_t(background->GetHeight());
  }
  bool placed = false;
  if (title[0] > 0) {
    // The order matters: the resolved string may itself hold backslashes, and the measuring must
    // see the final lines. This happens for a hidden title too.
    ResolveTitleReference(object);
    multiLine = ConvertLineBreaks(object) ? 1 : 0;
    int16_t tw = 0, th = 0;
    MeasureTitle(object, &tw, &th);
    t = Sized(0, 0, tw, th);
    if (showTitle) {
      // Without a picture to stand beside, the title is centred in the content. The header style
      // keeps the position from its parameters.
      if (!hasPicture && style != kBevelHeader) titlePosition = 5;
      const int16_t cw = Width(c), ch = Height(c);
      switch (titlePosition) {
        case 1:
        case -1: {
          p = Sized(int16_t(c.right - Width(p)), CentredStart(c.top, ch, Height(p)), Width(p), Height(p));
          t = Sized(int16_t(p.left - kGap - tw), CentredStart(c.top, ch, th), tw, th);
          // A title starting left of coordinate 0 gets a width of -2; the clipping below then
          // finds no common area, and titleRect becomes empty.
          if (t.left < 0) t = Sized(c.left, t.top, -2, th);
          break;
        }
        case 2: {
          t = Sized(CentredStart(c.left, cw, tw), c.top, tw, th);
          p = Sized(CentredStart(c.left, cw, Width(p)), int16_t(t.bottom + kGap), Width(p), Height(p));
          // Title above picture, centred as a pair. In a height of 50, a title of 12 and a picture
          // of 32 need 46, so both move down by 2. If the pair is too tall the shift is negative:
          // only the picture moves up, and the title stays at the top of the content.
          int16_t centredTop = CentredStart(c.top, ch, int16_t(th + kGap + Height(p)));
          int16_t delta = int16_t(centredTop - c.top);
          Move(p, 0, delta);
          if (delta > 0) Move(t, 0, delta);
          break;
        }
        case 3: {
          p = Sized(c.left, CentredStart(c.top, ch, Height(p)), Width(p), Height(p));
          t = Sized(int16_t(p.right + kGap), CentredStart(c.top, ch, th), tw, th);
          break;
        }
        case 5: {
          t = Sized(CentredStart(c.left, cw, tw), CentredStart(c.top, ch, th), tw, th);
          p = Sized(CentredStart(c.left, cw, Width(p)), CentredStart(c.top, ch, Height(p)), Width(p), Height(p));
          break;
        }
        // Any other position puts the picture above the title: in a height of 60, a picture of 32
        // and a title of 12 start at 7 and 41.
        default: {
          int16_t pairTop = CentredStart(c.top, ch, int16_t(Height(p) + kGap + th));
          p = Sized(CentredStart(c.left, cw, Width(p)), pairTop, Width(p), Height(p));
          t = Sized(CentredStart(c.left, cw, tw), int16_t(p.bottom + kGap), tw, th);
          break;
        }
      }
      // Only the title is cut to the content rectangle; the picture keeps its full frame size even
      // when it sticks out.
      TbRect clipped{};
      if (!TbSectRect(&t, &c, &clipped)) clipped = TbRect{};
      pictureRect = p;
      titleRect = clipped;
      placed = true;
    }
  }
  // With no title to show, the picture alone is centred.
  if (!placed && hasPicture) {
    pictureRect = Sized(CentredStart(c.left, Width(c), Width(p)), CentredStart(c.top, Height(c), Height(p)),
                        Width(p), Height(p));
  }
  PlaceFrames(object);
  needsLayout = 0;
}

// A disabled object shows frame 3 whatever its highlight. A latched one shows the pressed frame at
// rest, but the highlighted frame still wins over it.
int16_t VI_BevelInfoBlock::StateFrame(VIObj& object) const {
  bool enabled = (object.data.flags & kIObjEnabled) != 0;
  if (!enabled || !object.IsDesignOrDrawing()) return 3;
  bool latched = object.data.objectType >= kLatchedTypeFirst && object.data.objectType <= kLatchedTypeLast &&
                 object.data.value != 0;
  switch (object.hiliteState) {
    case kHiliteHighlighted: return 2;
    case kHilitePressed: return 1;
    case kHiliteNormal:
    case kHilitePressedOutside: return latched ? 1 : 0;
    default: return 0;
  }
}

// Positions the whole strip so that the frame for the state falls on pictureRect. With frames of
// 32, a picture top of 10 and state 3, the strip starts at -86 and its last frame covers 10 to 42.
// The other frames lie outside pictureRect.
void VI_BevelInfoBlock::PlaceFrames(VIObj& object) {
  int16_t k = StateFrame(object);
  if (picture && showPicture) {
    pictureFrameRect = Sized(pictureRect.left, int16_t(pictureRect.top - k * (pictureHeight / 4)), pictureWidth,
                             pictureHeight);
  }
  if (!background) return;
  const TbRect& b = object.data.bounds;
  if (style == kBevelBackground) {
    int16_t h = Height(b);
    // The background strip is sized from the button, not from the bitmap: four button heights, so
    // that one frame covers the bounds exactly.
    backgroundFrameRect = Sized(b.left, int16_t(b.top - k * h), Width(b), int16_t(4 * h));
  } else if (style == kBevelStretchedBackground || style == kBevelTiledBackground) {
    backgroundFrameRect = b;
  }
}

// A block kept by the form object is shared and is used as it stands, without a new layout;
// otherwise one is built and laid out for this object. The owned flag keeps the destructor from
// deleting the shared one.
VI_BevelInfoBlockRef::VI_BevelInfoBlockRef(VIObj& object) {
  if (object.formObject) block = FormObjectBevelBlock(object.formObject);
  if (block) return;
  block = new VI_BevelInfoBlock(object);
  owned = 1;
}

VI_BevelInfoBlockRef::~VI_BevelInfoBlockRef() {
  if (owned) delete block;
}
