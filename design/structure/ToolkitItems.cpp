// ToolkitItems: every read is bounded by the resource's size, since the structure may come from an
// older or damaged file; a missing resource leaves the name or the preview empty.
#include "design/structure/ToolkitItems.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "design/toolkit/StyleSheetTable.h"
#include "language/commands/CommandLibraryCodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr TbTypeCode kMenuBarType = TbFourCC("BAQ9"), kMenuType = TbFourCC("MENQ"), kTipListType = TbFourCC("LiHe"),
                     kTipTextType = TbFourCC("HEQ9"), kFilterListType = TbFourCC("STQ9"),
                     kPictureIndexType = TbFourCC("PIC#"), kPictureType = TbFourCC("PICT");
// Where a menu bar's menus start and how long one entry is; the first word of an entry is the
// menu's number.
constexpr int32_t kBarMenusAt = 12, kBarEntryBytes = 6;
// A menu is a count word, a title from byte 2 and items from byte 24. An item's 86 bytes are 32
// for its text and 54 for its method, length bytes included.
constexpr int32_t kMenuTitleAt = 2, kMenuItemsAt = 24, kMenuItemBytes = 86, kMenuMethodAfter = 32;
// 16 bytes of name, then the tip's number in the last two.
constexpr int32_t kTipEntryBytes = 18, kTipNumberAt = 16;
// 32 bytes of name, then 82 for the format's text.
constexpr int32_t kFilterEntryBytes = 114, kFilterFormatAt = 32;
constexpr int32_t kPictureEntryBytes = 34, kPictureNumberAt = 32;
constexpr int16_t kPictureIndexId = 128;
constexpr int16_t kFaceNames = 51, kPlainFace = 6, kMacFontNames = 808, kWindowsFontNames = 805;
constexpr const char* kSeparatorItem = "(-";

// A null or emptied handle counts as size 0. The two readers below rely on this, so callers may
// pass them a missing resource without testing it.
int32_t SizeOf(TbHandle h) { return h && *h ? TbGetHandleSize(h) : 0; }

// A word not wholly inside the handle reads as 0, which callers use as a count of none. The 64-bit
// offset keeps a large entry index from overflowing before the test.
int16_t WordAt(TbHandle h, int64_t at) {
  int16_t word = 0;
  if (at >= 0 && at + 2 <= SizeOf(h)) std::memcpy(&word, *h + at, 2);
  return word;
}

// A length-prefixed text at that place, cut to the room it has and to what the handle holds.
void TextAt(TbHandle h, int64_t at, int32_t room, unsigned char* out) {
  out[0] = 0;
  const int64_t size = SizeOf(h);
  if (at < 0 || at >= size) return;
  // The smallest of three limits wins: with a length byte of 40, room for 32 and 20 bytes left in
  // the handle, min(40, 31, 19) keeps 19 characters. The mask keeps a length above 127 from
  // turning negative.
  const int64_t length = std::min<int64_t>({(*h)[at] & 0xFF, room - 1, size - at - 1});
  out[0] = uint8_t(length);
  std::memcpy(out + 1, *h + at + 1, size_t(length));
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string Indexed(int16_t list, int16_t item) {
  // Starts empty, so a lookup that writes nothing gives an empty string.
  unsigned char text[256] = {0};
  GetIndexedString(text, list, item);
  return Text(text);
}

// The entry of the style sheet of that number in the table, or null.
const uint8_t* StyleOfNumber(TbHandle table, int16_t number) {
  // The first entry with the number wins. The result points into the table, so it must not be used
  // after the table is disposed of.
  for (int32_t i = 0; i < StyleEntryCount(table); ++i) {
    const uint8_t* entry = StyleEntry(table, i);
    int16_t stored = 0;
    if (entry) std::memcpy(&stored, entry + kStyleNumberAt, 2);
    if (entry && stored == number) return entry;
  }
  return nullptr;
}

// The older table converted, when only it exists: a copy the caller disposes of unless it is the stored one.
TbHandle StyleTable(bool* converted) {
  *converted = false;
  // The current table takes precedence, and converted stays false so that callers leave the stored
  // handle alone.
  if (TbHandle current = Get1PseudoResource(kStyleTableType, kStyleTableId)) return current;
  TbHandle older = Get1PseudoResource(kOlderStyleTableType, kStyleTableId);
  // ConvertStyleTable may hand back the handle it was given; that case must not be reported as
  // converted, or the caller would dispose of the stored resource.
  TbHandle table = older ? ConvertStyleTable(older) : nullptr;
  *converted = table && table != older;
  return table;
}

// The first byte, read as signed, selects the form of the name: 0 or more is a length, -1 a
// zero-terminated text, and anything lower an item of the platform's font name list.
std::string FontName(const uint8_t* block, bool mac) {
  const int8_t length = int8_t(block[0]);
  // -2 stands for item 1, -3 for item 2, and so on.
  if (length < -1) return Indexed(mac ? kMacFontNames : kWindowsFontNames, int16_t(-length - 1));
  // The scan stops after 63 bytes even when no terminator is found.
  if (length == -1) return std::string(reinterpret_cast<const char*>(block + 1), strnlen(reinterpret_cast<const char*>(block + 1), 63));
  return std::string(reinterpret_cast<const char*>(block + 1), std::min<size_t>(size_t(length), kStyleFontRoom - 1));
}

// Bits 0 to 4 map to items 1 to 5, joined with "+": face 5 has bits 0 and 2 set and gives items 1
// and 3. Higher bits are ignored, and with none of the five set the plain face's text is used.
std::string FaceText(uint8_t face) {
  if ((face & 0x1F) == 0) return Indexed(kFaceNames, kPlainFace);
  std::string text;
  for (int bit = 0; bit < 5; ++bit) {
    if ((face & (1 << bit)) == 0) continue;
    if (!text.empty()) text += "+";
    text += Indexed(kFaceNames, int16_t(bit + 1));
  }
  return text;
}

}  // namespace

// Must name the same kinds as NewToolkitItem, or a kind accepted here would yield a null item
// there.
bool IsToolkitKind(int16_t kind) {
  switch (kind) {
    case kToolkitChoiceList: case kToolkitMenuBar: case kToolkitMenu: case kToolkitTips: case kToolkitStringList: case kToolkitFilter:
    case kToolkitPicture: case kToolkitStyleSheet: return true;
    default: return false;
  }
}

ObjectQ9* NewToolkitItem(int16_t kind, int16_t number) {
  switch (kind) {
    case kToolkitChoiceList: return new ObjectQ9Listes(number);
    case kToolkitMenuBar: return new ObjectQ9MenuBar(number);
    case kToolkitMenu: return new ObjectQ9Menu(number);
    case kToolkitTips: return new ObjectQ9Tips(number);
    case kToolkitStringList: return new ObjectQ9StringList(number);
    case kToolkitFilter: return new ObjectQ9FormatFilter(number);
    case kToolkitPicture: return new ObjectQ9Pict(number);
    case kToolkitStyleSheet: return new ObjectQ9StyleSheet(number);
    default: return nullptr;
  }
}

bool ResolveIndexedText(unsigned char* out, const unsigned char* text) {
  // Copied before any test, so each false return already leaves the plain text in out.
  CopyPString(text, out, 256);
  if (text[0] < 2 || text[1] != ':') return false;
  // Skips the length byte and the colon. For ":79,3" the length is 5, the reference is the four
  // characters "79,3", and the comma splits it into list 79 and item 3.
  const std::string reference(reinterpret_cast<const char*>(text + 2), text[0] - 1);
  const size_t comma = reference.find(',');
  if (comma == std::string::npos) return false;
  const int16_t list = int16_t(std::atoi(reference.substr(0, comma).c_str()));
  const int16_t item = int16_t(std::atoi(reference.substr(comma + 1).c_str()));
  GetIndexedString(out, list, item);
  return true;
}

// Choice lists

void ObjectQ9Listes::GetName(unsigned char* out, bool) {
  GetChoiceListNameById(int16_t(fNumber), out);
  // Shortening the length byte is enough to cut the name to 80 characters.
  if (out[0] > 80) out[0] = 80;
}

std::string ObjectQ9Listes::DrawPreview() {
  std::string text = ObjectQ9::DrawPreview();
  // The callback serves to collect the items, not to find one: it answers false each time, after
  // adding a carriage return and the item's text.
  ChoiceListMatches(int16_t(fNumber), [&](const unsigned char* item) {
    text += "\r" + Text(item);
    return false;
  });
  return text;
}

// Menu bars

void ObjectQ9MenuBar::GetName(unsigned char* out, bool) {
  out[0] = 0;
  // Emptied again on failure, so nothing the call may have left in out passes for a name.
  if (!GetPseudoResourceName(kMenuBarType, int16_t(fNumber), out)) out[0] = 0;
}

std::string ObjectQ9MenuBar::DrawPreview() { return PreviewLinesText(PreviewLines()); }

std::vector<PreviewLine> ObjectQ9MenuBar::PreviewLines() {
  std::vector<PreviewLine> lines;
  TbHandle bar = Get1PseudoResource(kMenuBarType, int16_t(fNumber));
  if (!bar) return lines;
  const int16_t menus = WordAt(bar, 0);
  // Bounded by the stored count and by whole entries in the handle: a bar of 30 bytes has room for
  // (30 - 12) / 6 = 3 menus, even if its count says 5.
  for (int16_t m = 0; m < menus && kBarMenusAt + int64_t(m + 1) * kBarEntryBytes <= SizeOf(bar); ++m) {
    TbHandle menu = Get1PseudoResource(kMenuType, WordAt(bar, kBarMenusAt + int64_t(m) * kBarEntryBytes));
    // A menu that cannot be found is passed over, and the rest of the bar is still shown.
    if (!menu) continue;
    unsigned char title[256], shown[256];
    TextAt(menu, kMenuTitleAt, kMenuItemsAt - kMenuTitleAt, title);
    PreviewLine heading;
    // The call also fills shown, so it must come before the heading's text is taken from it.
    heading.face = ResolveIndexedText(shown, title) ? kPreviewItalic : kPreviewBold;
    heading.head = Text(shown);
    lines.push_back(heading);
    const int16_t items = WordAt(menu, 0);
    // The same double bound as for the bar, with items of 86 bytes after the 24-byte head.
    for (int16_t i = 0; i < items && kMenuItemsAt + int64_t(i + 1) * kMenuItemBytes <= SizeOf(menu); ++i) {
      const int64_t at = kMenuItemsAt + int64_t(i) * kMenuItemBytes;
      unsigned char item[256], method[256];
      TextAt(menu, at, kMenuMethodAfter, item);
      TextAt(menu, at + kMenuMethodAfter, kMenuItemBytes - kMenuMethodAfter, method);
      ResolveIndexedText(shown, item);
      // The separator is recognised in the item's raw text, before any string list reference is
      // replaced, and drawn as 64 hyphens.
      const std::string itemText = Text(item) == kSeparatorItem ? std::string(64, '-') : Text(shown);
      PreviewLine line;
      line.head = "    " + itemText + (method[0] ? "    " + Text(method) : std::string());
      lines.push_back(line);
    }
  }
  return lines;
}

// Help tips

void ObjectQ9Tips::GetName(unsigned char* out, bool) {
  out[0] = 0;
  TbHandle list = Get1PseudoResource(kTipListType, 0);
  // This list has no count: entries run to the end of the resource, an incomplete last one is not
  // read, and the first with the number wins.
  for (int64_t at = 0; at + kTipEntryBytes <= SizeOf(list); at += kTipEntryBytes)
    if (WordAt(list, at + kTipNumberAt) == fNumber) return TextAt(list, at, kTipNumberAt, out);
}

std::vector<PreviewLine> ObjectQ9Tips::PreviewLines() {
  PreviewLine line;
  line.head = DrawPreview();
  line.face = kPreviewBold;
  return {line};
}

std::string ObjectQ9Tips::DrawPreview() {
  TbHandle tip = Get1PseudoResource(kTipTextType, int16_t(fNumber));
  unsigned char text[256];
  // A missing tip has size 0 and so gives an empty text.
  TextAt(tip, 0, 256, text);
  return Text(text);
}

// Formats and filters, counted from 1 after the list's count

void ObjectQ9FormatFilter::GetName(unsigned char* out, bool) {
  TbHandle list = Get1PseudoResource(kFilterListType, 0);
  out[0] = 0;
  // The number is a position here: filter 1 starts at byte 2, filter 2 at 2 + 114 = 116. A missing
  // list has count 0, so the range test fails and out stays empty.
  if (fNumber >= 1 && fNumber <= WordAt(list, 0)) TextAt(list, 2 + int64_t(fNumber - 1) * kFilterEntryBytes, kFilterFormatAt, out);
}

std::vector<PreviewLine> ObjectQ9FormatFilter::PreviewLines() {
  // Without the filter list the kind's and name's line stands, as for any object.
  if (!Get1PseudoResource(kFilterListType, 0)) return ObjectQ9::PreviewLines();
  PreviewLine line;
  line.head = DrawPreview();
  line.face = kPreviewBold;
  return {line};
}

std::string ObjectQ9FormatFilter::DrawPreview() {
  TbHandle list = Get1PseudoResource(kFilterListType, 0);
  if (!list) return ObjectQ9::DrawPreview();
  unsigned char format[256] = {0};
  const int64_t at = 2 + int64_t(fNumber - 1) * kFilterEntryBytes;
  // Demands the whole entry, unlike GetName, which accepts a cut one. For filter 2 the entry
  // starts at 116 and its format at 148.
  if (fNumber >= 1 && fNumber <= WordAt(list, 0) && at + kFilterEntryBytes <= SizeOf(list))
    TextAt(list, at + kFilterFormatAt, kFilterEntryBytes - kFilterFormatAt, format);
  return Text(format);
}

// Pictures of the picture library: the index's entry that names the picture's number.

void ObjectQ9Pict::GetName(unsigned char* out, bool) {
  out[0] = 0;
  TbHandle index = Get1PseudoResource(kPictureIndexType, kPictureIndexId);
  const int16_t count = WordAt(index, 0);
  for (int16_t i = 0; i < count && 2 + int64_t(i + 1) * kPictureEntryBytes <= SizeOf(index); ++i) {
    const int64_t at = 2 + int64_t(i) * kPictureEntryBytes;
    // Matches the number stored after the name, not the entry's position, so the index may be in
    // any order.
    if (WordAt(index, at + kPictureNumberAt) == fNumber) return TextAt(index, at, kPictureNumberAt, out);
  }
}

TbHandle ObjectQ9Pict::MakePreviewPicture() {
  TbHandle picture = Get1PseudoResource(kPictureType, int16_t(fNumber));
  const int32_t size = SizeOf(picture);
  if (size == 0) return nullptr;
  // A picture value: the picture's bytes and an empty trailer.
  TbHandle copy = TbNewHandleClear(size + kPictureTrailerSize);
  if (copy) std::memcpy(*copy, *picture, size_t(size));
  return copy;
}

// Style sheets

void ObjectQ9StyleSheet::GetName(unsigned char* out, bool) {
  out[0] = 0;
  bool converted = false;
  TbHandle table = StyleTable(&converted);
  // The name is copied out before the table is disposed of, because entry points into it.
  if (const uint8_t* entry = StyleOfNumber(table, int16_t(fNumber))) ToPString(StyleEntryName(entry), out, 31);
  if (converted) TbDisposeHandle(table);
}

std::vector<PreviewLine> ObjectQ9StyleSheet::PreviewLines() {
  std::vector<PreviewLine> lines = ObjectQ9::PreviewLines();
  for (PreviewLine& line : lines) line.face = 0;
  return lines;
}

std::string ObjectQ9StyleSheet::DrawPreview() {
  bool converted = false;
  TbHandle table = StyleTable(&converted);
  const uint8_t* entry = StyleOfNumber(table, int16_t(fNumber));
  std::string text;
  struct Platform {
    int16_t block;
    const char* label;
    bool mac;
  };
  // The array's order is the order of the lines shown; block selects where each platform's data
  // lies within the entry.
  constexpr Platform kShown[] = {{kStylePlatformMacOld, "Mac OS9", true},
                                 {kStylePlatformMacX, "Mac OSX", true},
                                 {kStylePlatformWindows, "Windows 98/2000", false},
                                 {kStylePlatformWindowsXP, "Windows XP", false}};
  for (const Platform& p : kShown) {
    // An unknown style sheet leaves the text empty, but control still reaches the disposal below.
    if (!entry) break;
    const uint8_t* block = entry + kStyleFirstBlockAt + p.block * kStyleBlockSize;
    // Builds "label : font size,faces" and ends it with a carriage return, the last platform's
    // line included.
    text += std::string(p.label) + " : " + FontName(block, p.mac) + " " + std::to_string(block[kBlockSizeAt]) + "," +
            FaceText(block[kBlockFaceAt]) + "\r";
  }
  // Must follow the loop, since block and entry point into this table.
  if (converted) TbDisposeHandle(table);
  return text;
}
