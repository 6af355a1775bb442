#include "design/formeditor/StoredFormReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "language/core/TableDescriptors.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kMaxNesting = 32;     // groups within groups; deeper data is damaged
constexpr int32_t kLongestName = 31;
constexpr uint32_t kOlderFormEvents = 0x9801FA;  // the form events of the forms written before version 2
constexpr int16_t kUnsizedFormValue = -5;    // a size the flags do not give
constexpr int32_t kDataHeadWords = 8;   // bounds, two flag bytes, extra word, help tip, method
constexpr int32_t kVariableTail = 10;   // after the option value: four bytes, the shortcut
constexpr uint8_t kDataFlagDraggable = 4, kDataFlagDroppable = 8;
constexpr int32_t kLongestStoredVariable = 32;
constexpr TbTypeCode kStringList = TbFourCC("STR#");
constexpr TbTypeCode kEntrySettingsChunk = TbFourCC("SATT");
constexpr int32_t kEntryBlockHead = 36;        // lists, flags and the two limits, before the default value
constexpr int32_t kEntryBlockDefaultAt = 36;   // the default value's length byte in the block
constexpr int32_t kLongestEntryDefault = 31;   // what the block's 32 bytes hold behind their length byte
constexpr int32_t kLongestEntryFilter = 255;
constexpr int32_t kLongestFontName = 59;
constexpr int32_t kStoredEventBytes = 8;      // a data object's whole event set: two longs
constexpr int16_t kJustificationDefault = 10;  // read as 0

struct ObjectClass {
  TbTypeCode chunk;
  int16_t code;
};

constexpr ObjectClass kClasses[] = {
    {TbFourCC("FILD"), kClassField},    {TbFourCC("RECT"), kClassRect},    {TbFourCC("RRCT"), kClassRoundRect},
    {TbFourCC("OVAL"), kClassOval},     {TbFourCC("TEXT"), kClassText},    {TbFourCC("LINE"), kClassLine},
    {TbFourCC("VAR "), kClassVariable}, {TbFourCC("PICT"), kClassPicture}, {TbFourCC("SPIC"), kClassPicture},
    {TbFourCC("MULT"), kClassSubForm},  {TbFourCC("GRUP"), kClassGroup},   {TbFourCC("GRID"), kClassMatrix},
    {TbFourCC("GRPB"), kClassGroupBox}, {TbFourCC("GDTL"), kClassListBox},
};

int16_t ClassOf(int32_t chunk) {
  for (const ObjectClass& c : kClasses)
    if (int32_t(c.chunk) == chunk) return c.code;
  return 0;
}

// Field readers over the open chunk: each answers false at the chunk's end and reads nothing then,
// so that a short chunk leaves the later fields as they were.
int32_t Left(const IFFContext& c) { return c.size - c.bytesSoFar; }

bool Bytes(IFFContext& c, void* out, int32_t n) { return n >= 0 && Left(c) >= n && IFFReadChunkBytes(&c, out, n) == 0; }
bool Byte(IFFContext& c, uint8_t& v) { return Bytes(c, &v, 1); }
bool Word(IFFContext& c, int16_t& v) { return Left(c) >= 2 && IFFReadChunkWords(&c, &v, 2) == 0; }
bool Long(IFFContext& c, int32_t& v) { return Left(c) >= 4 && IFFReadChunkLongs(&c, &v, 4) == 0; }
bool Skip(IFFContext& c, int32_t n) { return n >= 0 && Left(c) >= n && IFFSkipBytes(&c, n) == 0; }

bool Bounds(IFFContext& c, LayoutBounds& b) {
  int16_t w[4];
  if (Left(c) < 8 || IFFReadChunkWords(&c, w, 8) != 0) return false;
  b = LayoutBounds{w[0], w[1], w[2], w[3]};
  return true;
}

// A length byte and that many characters (as many as the chunk holds); `longest` of them kept.
bool Text(IFFContext& c, std::string& s, int32_t longest = kLongestName) {
  uint8_t length;
  if (!Byte(c, length)) return false;
  const int32_t n = length <= Left(c) ? length : Left(c);
  std::string read(size_t(n), '\0');
  if (!Bytes(c, read.data(), n)) return false;
  s = read.substr(0, size_t(n < longest ? n : longest));
  return n == length;
}

// A 32-bit look number of which only the low 16 bits count.
bool Look(IFFContext& c, StoredObject& o) {
  int32_t look;
  if (!Long(c, look)) return false;
  o.lookNumber = int16_t(look);
  return true;
}

void ReadShape(IFFContext& c, StoredObject& o) {
  Bounds(c, o.bounds) && Text(c, o.name) && Look(c, o) && Word(c, o.borderStyle) && Byte(c, o.resizing);
}

void ReadPicture(IFFContext& c, StoredObject& o) {
  int32_t length;
  uint8_t transparent;
  Bounds(c, o.bounds) && Long(c, length) && Skip(c, length) && Text(c, o.name) && Byte(c, transparent) &&
      Byte(c, o.resizing);
}

void ReadLibraryPicture(IFFContext& c, StoredObject& o) {
  std::string libraryName;
  uint8_t transparent;
  Bounds(c, o.bounds) && Word(c, o.libraryPicture) && Text(c, libraryName) && Text(c, o.name) &&
      Byte(c, transparent) && Byte(c, o.resizing);
}

void ReadText(IFFContext& c, StoredObject& o) {
  int32_t length;
  if (!Bounds(c, o.bounds) || !Skip(c, 9) || !Long(c, length) || length < 0 || length > Left(c)) return;
  o.text.assign(size_t(length), '\0');
  int32_t fore, back;
  Bytes(c, o.text.data(), length) && Text(c, o.name) && Byte(c, o.resizing) && Long(c, fore) && Long(c, back) &&
      Look(c, o) && Word(c, o.borderStyle);
}

void ReadSubForm(IFFContext& c, StoredObject& o) {
  if (!Bounds(c, o.bounds) || !Text(c, o.name) || !Look(c, o) || !Word(c, o.borderStyle)) return;
  int16_t flags = 0;
  if (!Word(c, flags)) return;
  o.subformFlags = uint16_t(flags);
  Word(c, o.tableNumber) && Text(c, o.detailForm) && Text(c, o.listForm) && Byte(c, o.resizing);
}

// The head shared by fields and variables: 16 bytes of words, then the format padded to an even count.
bool ReadDataHead(IFFContext& c, StoredObject& o) {
  int16_t head[kDataHeadWords];
  if (Left(c) < int32_t(sizeof head) || IFFReadChunkWords(&c, head, sizeof head) != 0) return false;
  o.bounds = LayoutBounds{head[0], head[1], head[2], head[3]};
  o.helpTip = head[6];
  o.objectMethod = head[7];
  uint8_t length;
  if (!Byte(c, length)) return false;
  o.format.assign(length, '\0');
  if (!Bytes(c, o.format.data(), length)) {
    o.format.clear();
    return false;
  }
  return (length & 1) || Skip(c, 1);
}

// The low long of the event set; once it is there the stored events replace the kind's default.
bool LowEvents(IFFContext& c, StoredObject& o) {
  int32_t low;
  if (!Long(c, low)) return false;
  o.hasEvents = true;
  o.events[0] = uint32_t(low);
  o.events[1] = 0;
  return true;
}

// The whole event set behind its length (two longs; another length is read past).
void WholeEvents(IFFContext& c, StoredObject& o) {
  int32_t length;
  if (!Long(c, length) || length < 0 || length > Left(c)) return;
  if (length != kStoredEventBytes) {
    Skip(c, length);
    return;
  }
  int32_t events[2];
  if (IFFReadChunkLongs(&c, events, kStoredEventBytes) != 0) return;
  o.events[0] = uint32_t(events[0]);
  o.events[1] = uint32_t(events[1]);
}

// What fields and variables share behind their names: the low events, the flag byte (its draggable
// and droppable bits give the object its part in drag and drop), resizing, the vertical bar, the
// help tip's parts, the transparent byte and the keyboard layout.
bool DataTail(IFFContext& c, StoredObject& o) {
  uint8_t flags, verticalBar, transparent;
  int32_t tipParts, keyboard;
  if (!LowEvents(c, o) || !Byte(c, flags)) return false;
  o.draggable = (flags & kDataFlagDraggable) != 0;
  o.droppable = (flags & kDataFlagDroppable) != 0;
  return Byte(c, o.resizing) && Byte(c, verticalBar) && Long(c, tipParts) && Byte(c, transparent) && Long(c, keyboard);
}

void ReadField(IFFContext& c, StoredObject& o) {
  uint8_t horizontalBar, layer;
  if (ReadDataHead(c, o) && Word(c, o.fieldNumber) && Word(c, o.tableNumber) && Skip(c, 2) && Look(c, o) &&
      Word(c, o.borderStyle) && Text(c, o.name) && DataTail(c, o) && Byte(c, horizontalBar) && Byte(c, layer))
    WholeEvents(c, o);
}

// The variable's name: a length byte L and L bytes holding the name as a length-prefixed string.
bool ReadVariableName(IFFContext& c, StoredObject& o) {
  uint8_t stored;
  if (!Byte(c, stored)) return false;
  if (stored > kLongestStoredVariable || stored == 0) return Skip(c, stored);
  uint8_t bytes[kLongestStoredVariable];
  if (!Bytes(c, bytes, stored)) return false;
  const uint8_t length = bytes[0] < stored ? bytes[0] : uint8_t(stored - 1);
  o.variable.assign(reinterpret_cast<const char*>(bytes + 1), length);
  return true;
}

void ReadVariable(IFFContext& c, StoredObject& o) {
  uint8_t barHidden, marker, horizontalBar, layer;
  if (ReadDataHead(c, o) && ReadVariableName(c, o) && Long(c, o.objectType) && Long(c, o.optionValue) &&
      Skip(c, kVariableTail) &&
      Look(c, o) && Word(c, o.borderStyle) && Text(c, o.name) && DataTail(c, o) && Byte(c, barHidden) &&
      Byte(c, marker) && Byte(c, horizontalBar) && Byte(c, layer))
    WholeEvents(c, o);
}

// The list box's variable: a 32-bit count and that many 16-bit characters with a 0 behind them;
// the characters beyond the name's room are read and dropped.
bool ReadWideName(IFFContext& c, std::string& name) {
  int32_t count;
  if (!Long(c, count)) return false;
  if (count <= 0) return true;
  if (int64_t(count) * 2 + 2 > Left(c)) return false;
  VStr<kLongestName> kept;
  for (int32_t i = 0; i <= count; ++i) {
    int16_t unit;
    if (!Word(c, unit)) return false;
    if (i < count && i < kLongestName) kept.AppendUniChar(char16_t(uint16_t(unit)));
  }
  char bytes[kLongestName + 1];
  kept.ToCString(bytes, sizeof bytes, kCharSetMac);
  name = bytes;
  return true;
}

// 'GDTL': the frame objects' head (bounds, name, look, border, resizing, layer, the variable and its
// mode, 2 for interprocess), the two drag flags, then the optional groups: the display option; the
// event set with the object method; the option flag; the keyboard layout.
void ReadListBox(IFFContext& c, StoredObject& o) {
  uint8_t layer, mode, draggable, droppable;
  if (!Bounds(c, o.bounds) || !Text(c, o.name) || !Word(c, o.lookNumber) || !Word(c, o.borderStyle) ||
      !Byte(c, o.resizing) || !Byte(c, layer) || !ReadWideName(c, o.variable) || !Byte(c, mode))
    return;
  o.interprocess = mode == 2;
  uint8_t display;
  int32_t eventBytes;
  if (!Byte(c, draggable) || !Byte(c, droppable) || !Byte(c, display) || !Long(c, eventBytes)) return;
  int32_t events[2] = {0, 0};
  if (eventBytes == int32_t(sizeof events)) {
    if (Left(c) < eventBytes || IFFReadChunkLongs(&c, events, eventBytes) != 0) return;
  } else if (!Skip(c, eventBytes)) {
    return;
  }
  int16_t method;
  if (!Word(c, method)) return;
  o.hasEvents = eventBytes == int32_t(sizeof events);
  o.events[0] = uint32_t(events[0]);
  o.events[1] = uint32_t(events[1]);
  o.objectMethod = method;
}

void ReadObject(IFFContext& c, StoredObject& o) {
  switch (o.classCode) {
    case kClassField: ReadField(c, o); return;
    case kClassVariable: ReadVariable(c, o); return;
    case kClassText:
    case kClassGroupBox: ReadText(c, o); return;
    case kClassSubForm: ReadSubForm(c, o); return;
    case kClassListBox: ReadListBox(c, o); return;
    case kClassPicture:
      if (o.chunk == TbFourCC("SPIC")) ReadLibraryPicture(c, o);
      else ReadPicture(c, o);
      return;
    default: ReadShape(c, o); return;  // shapes, matrices and groups begin alike
  }
}

// The 32-bit values of a copied chunk's frame in the form's own byte order.
void PutOrdered(std::vector<uint8_t>& out, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(big ? v >> (24 - 8 * i) : v >> (8 * i)));
}

// The grid's chunks behind a list box's 'GDTL': 'GRID', then the runs of each column up to its
// 'GCLM', copied as they stand into a 'FORM' group of kind 'LBOX' for the grid's own reader. The
// column count is only compared with the 'GCLM' chunks found; a list box without its grid, or a group
// that ends first, is damaged.
int32_t ReadListBoxGrid(IFFContext& group, StoredObject& o) {
  constexpr int32_t kGridChunk = int32_t(TbFourCC("GRID")), kColumnChunk = int32_t(TbFourCC("GCLM"));
  const bool big = group.swap != 0;  // this program's order is little-endian
  std::vector<uint8_t> out;
  PutOrdered(out, kIFFForm, big);
  PutOrdered(out, 0, big);
  PutOrdered(out, TbFourCC("LBOX"), big);
  int32_t columns = -1, closed = 0;
  while (columns < 0 || closed < columns) {
    const int32_t id = IFFGetFormChunkHeader(&group);
    if (id == kIFFEndOfGroup) return kIFFDamaged;
    if (id < 0) return id;
    if ((columns < 0) != (id == kGridChunk) || IsIFFGroup(id)) return kIFFDamaged;
    const int32_t size = group.size;
    if (size < 0 || size > Left(group) || out.size() + 9 + size_t(size) > size_t(INT32_MAX)) return kIFFDamaged;
    PutOrdered(out, uint32_t(id), big);
    PutOrdered(out, uint32_t(size), big);
    const size_t at = out.size();
    out.resize(at + size_t(size) + (size & 1));
    if (size > 0 && IFFReadChunkBytes(&group, out.data() + at, size) != 0) return kIFFDamaged;
    if (id == kGridChunk) {
      int32_t count = 0;
      if (size < 4) return kIFFDamaged;
      for (int i = 0; i < 4; ++i) count |= int32_t(out[at + size_t(big ? 3 - i : i)]) << (8 * i);
      if (count < 0 || count > INT16_MAX) return kIFFDamaged;
      columns = count;
    } else if (id == kColumnChunk) {
      ++closed;
    }
  }
  std::vector<uint8_t> sized;
  PutOrdered(sized, uint32_t(out.size() - 8), big);
  std::copy(sized.begin(), sized.end(), out.begin() + 4);
  o.gridChunks = std::move(out);
  return 0;
}

// A variable's choice list: the tag 'STR#' (byte-reversed in the other order, which also swaps
// the count), the count and length-prefixed strings.
void ReadChoices(IFFContext& c, StoredObject& o) {
  int32_t tag;
  int16_t count;
  if (!Bytes(c, &tag, 4) || !Bytes(c, &count, 2)) return;
  if (tag != int32_t(kStringList)) {
    SwapBytes32(&tag);
    if (tag != int32_t(kStringList)) return;
    SwapBytes16(&count);
  }
  o.choices.clear();
  std::string item;
  for (int16_t i = 0; i < count && Text(c, item, 255); ++i) o.choices.push_back(item);
}

// 'SATT': the entry settings of the data object that follows, read into a fresh block: the lists,
// flags and limits as they stand (their words in the stream's order, which the block's reader
// takes), the default value, the entry filter and two optional bytes read past. A chunk too short
// for the lists and limits gives a zero block; one that ends in a string leaves what follows zero.
struct EntrySettings {
  bool read = false;
  std::array<uint8_t, 68> block{};
  std::string filter;
};

void ReadEntrySettings(IFFContext& c, EntrySettings& s) {
  s = EntrySettings{};
  s.read = true;
  if (!Bytes(c, s.block.data(), kEntryBlockHead)) return;
  std::string value;
  if (!Text(c, value, kLongestEntryDefault)) return;
  s.block[kEntryBlockDefaultAt] = uint8_t(value.size());
  std::memcpy(s.block.data() + kEntryBlockDefaultAt + 1, value.data(), value.size());
  if (Text(c, s.filter, kLongestEntryFilter)) Skip(c, std::min(Left(c), 2));
}

// The next data object takes the settings read before it; any other object leaves them pending.
void TakeEntrySettings(EntrySettings& s, StoredObject& o, bool big) {
  if (!s.read || (o.classCode != kClassField && o.classCode != kClassVariable)) return;
  o.hasEntryControls = true;
  o.entryBlock = s.block;
  o.entryBlockBig = big;
  o.entryFilter = std::move(s.filter);
  s = EntrySettings{};
}

void ReadCarriedMethod(IFFContext& c, StoredObject& o) {
  if (o.classCode != kClassField && o.classCode != kClassVariable) return;
  std::vector<uint8_t> data(size_t(Left(c)));
  if (!Bytes(c, data.data(), int32_t(data.size()))) return;
  if (c.swap) SwapPseudoResourceToHost(1, TbFourCC("CCQ9"), int32_t(data.size()), data.data());
  o.methodData = std::move(data);
}

// The sizing byte S decides over the fixed bytes read before it: 0 (no sizing switch) fixes both
// directions, 1 is the switch alone, 2 the switch with the first size option.
void ApplySizingByte(uint8_t sizing, bool fixedWidth, bool fixedHeight, StoredFormHeader& h) {
  h.sizingSwitch = sizing != 0;
  h.firstSizeOption = sizing == 2;
  h.fixedWidth = sizing == 0 || fixedWidth;
  h.fixedHeight = sizing == 0 || fixedHeight;
}

// The form's flags: the manual-order byte and the low event mask, then the six sizes. A chunk that
// ends before the sizes gives minima, width and height of -5 and unlimited maxima, and no title, look
// or inherited form.
void ReadFlags(IFFContext& c, StoredFormHeader& h) {
  uint8_t manualOrder;
  int32_t events;
  int16_t sizes[6] = {0, 0x7FFF, 0, 0x7FFF, 0, 0};
  h.eventWords.fill(0);
  h.eventsRead = false;
  const bool flagged = Byte(c, manualOrder) && Long(c, events);
  if (flagged) {
    // Forms written before version 2 keep only the events the program then knew.
    h.eventWords[0] = h.version < 2 ? uint32_t(events) & kOlderFormEvents : uint32_t(events);
    h.eventsRead = true;
  }
  const bool sized = flagged && Left(c) >= int32_t(sizeof sizes) && IFFReadChunkWords(&c, sizes, sizeof sizes) == 0;
  // Without its sizes the form follows its objects with a margin of 5, and has no least size.
  if (!sized) sizes[0] = sizes[2] = sizes[4] = sizes[5] = kUnsizedFormValue;
  h.minWidth = sizes[0];
  h.maxWidth = sizes[1];
  h.minHeight = sizes[2];
  h.maxHeight = sizes[3];
  h.width = sizes[4];
  h.height = sizes[5];
  h.lookNumber = 0;
  h.inheritedTable = 0;
  h.inheritedName.clear();
  h.title.clear();
  // Then the sizing and fixed bytes and the size-reference name (one too long or cut is none and ends
  // the chunk), and, each while the chunk holds it: the window title, the look, the inherited form's
  // table and name.
  h.fixedWidth = h.fixedHeight = false;
  h.sizingSwitch = true;
  h.firstSizeOption = false;
  h.sizeReference.clear();
  uint8_t sizing, fixedWidth, fixedHeight, referenceLength;
  if (!sized || !Byte(c, sizing) || !Byte(c, fixedWidth) || !Byte(c, fixedHeight)) return;
  ApplySizingByte(sizing, fixedWidth != 0, fixedHeight != 0, h);
  if (!Byte(c, referenceLength) || referenceLength > kLongestName) return;
  std::string reference(referenceLength, '\0');
  if (!Bytes(c, reference.data(), referenceLength)) return;
  h.sizeReference = std::move(reference);
  int32_t look;
  if (!Text(c, h.title) || !Long(c, look)) return;
  h.lookNumber = look;
  if (!Word(c, h.inheritedTable)) return;
  if (!Text(c, h.inheritedName)) {
    h.inheritedName.clear();
    return;
  }
  // The whole event set: as many longs as the chunk gives, those beyond the set's words read past.
  int32_t length;
  if (!Long(c, length) || length < 0 || length > Left(c)) return;
  const int32_t kept = std::min<int32_t>(length, int32_t(sizeof h.eventWords)) & ~3;
  std::array<uint32_t, kFlagEventWords> words{};
  if (IFFReadChunkLongs(&c, words.data(), kept) != 0) return;
  h.eventWords = words;
  Skip(c, length - kept);
}

// A field without a valid table takes the form's; a field beyond that table's fields becomes 1.
void CheckFieldTable(StoredObject& o, int16_t table) {
  if (o.classCode != kClassField || table < 1) return;
  if (o.tableNumber < 1 || o.tableNumber > DescriptorTableCount()) {
    o.tableNumber = table;
    if (o.fieldNumber > DescriptorFieldCount(TableDescriptor(table))) o.fieldNumber = 1;
  }
}

// 'FONT': font number, size, justification, style, style sheet and its line height, six words; a
// chunk of 8 bytes or less is older and has no style sheet. The words the chunk lacks stay 0.
struct FontAttributes {
  int16_t font = 0, size = 0, justification = 0, style = 0, styleSheet = -1;
};

void ReadFontAttributes(IFFContext& c, FontAttributes& f) {
  const bool older = Left(c) <= 8;
  int16_t words[5] = {0, 0, 0, 0, -1};
  for (int16_t& w : words)
    if (!Word(c, w)) break;
  f = FontAttributes{words[0], words[1], words[2], words[3], older ? int16_t(-1) : words[4]};
}

// 'DRAW': the drawing attributes: the fill and line patterns (8 bytes each), the pen's width and
// height, two longs of colours at 20 and the fill, line and hairline flags after them in a chunk of
// 32 bytes; two words of colours at 20 and the flags at 24 in an older chunk of another length: the
// form's colour numbers (1000 and 1001 the automatic ones), the back colour's 0 and 1 the other way
// round. What a short chunk lacks keeps its default.
struct DrawColors {
  bool read = false;
  bool numbers = false;
  int32_t fore = -1, back = -2;
  bool pens = false;
  LayoutPen pen;
};

constexpr int32_t kDrawChunkLength = 32;
constexpr int32_t kStoredWhite = int32_t(0xFFFF00FF);
// A pen wider than this is a damaged chunk's, not a drawing's.
constexpr int16_t kWidestPen = 64;

void ReadDrawColors(IFFContext& c, DrawColors& d) {
  const int32_t length = Left(c);
  DrawColors read;
  read.read = true;
  int16_t width = 1, height = 1;
  if (!Bytes(c, read.pen.fillPattern, 8) || !Bytes(c, read.pen.linePattern, 8) || !Word(c, width) || !Word(c, height))
    return;
  read.pens = true;
  read.pen.width = std::clamp<int16_t>(width, 0, kWidestPen);
  read.pen.height = std::clamp<int16_t>(height, 0, kWidestPen);
  if (length == kDrawChunkLength) {
    if (!Long(c, read.fore) || !Long(c, read.back)) return;
    if (read.fore == kStoredWhite) read.fore = 0xFFFFFF;
    if (read.back == kStoredWhite) read.back = 0xFFFFFF;
  } else {
    int16_t fore, back;
    if (!Word(c, fore) || !Word(c, back)) return;
    read.numbers = true;
    read.fore = fore;
    read.back = back == 0 ? 1 : back == 1 ? 0 : back;
  }
  uint8_t flags[3] = {1, 1, 0};
  for (uint8_t& flag : flags)
    if (!Byte(c, flag)) break;
  read.pen.fillShown = flags[0] != 0;
  read.pen.lineShown = flags[1] != 0;
  read.pen.hairline = flags[2] != 0;
  d = read;
}

// Shapes, lines, matrices and data objects take the colours of the last 'DRAW' read; the shapes,
// lines and matrices its pen and patterns too.
void TakeDrawColors(const DrawColors& d, StoredObject& o) {
  if (!d.read) return;
  switch (o.classCode) {
    case kClassRect: case kClassRoundRect: case kClassOval: case kClassLine: case kClassMatrix:
      o.hasPen = d.pens;
      o.pen = d.pen;
      break;
    case kClassField: case kClassVariable:
      break;
    default:
      return;
  }
  o.hasColors = true;
  o.colorNumbers = d.numbers;
  o.foreColor = d.fore;
  o.backColor = d.back;
}

// Texts, group boxes and data objects take the attributes of the last 'FONT' read.
void TakeFontAttributes(const FontAttributes& f, StoredObject& o) {
  if (o.classCode != kClassText && o.classCode != kClassGroupBox && o.classCode != kClassField &&
      o.classCode != kClassVariable)
    return;
  o.font = f.font;
  o.fontSize = f.size;
  o.justification = f.justification == kJustificationDefault ? 0 : f.justification;
  o.fontStyle = f.style;
  o.styleSheet = f.styleSheet;
}

// 'FON#': a count, then per font its number and its name; the count is bounded by what the chunk holds.
void ReadFontTable(IFFContext& c, std::vector<StoredFont>& fonts) {
  fonts.clear();
  int16_t count;
  if (!Word(c, count)) return;
  for (int16_t i = 0; i < count && Left(c) >= 3; ++i) {
    StoredFont font;
    if (!Word(c, font.number)) return;
    const int32_t before = Left(c);
    const bool whole = Text(c, font.name, kLongestFontName);
    // Each entry is padded to an even length.
    if ((before - Left(c)) & 1) Skip(c, 1);
    fonts.push_back(std::move(font));
    if (!whole) return;
  }
}

struct Reader {
  StoredForm* form;
  int16_t table;
  int16_t pagesClosed = 0;
  EntrySettings entrySettings;
  FontAttributes lastFont;
  DrawColors lastDraw;

  void ClosePage(std::vector<StoredObject>& chain) {
    if (pagesClosed >= int16_t(form->pages.size())) form->pages.resize(size_t(pagesClosed) + 1);
    form->pages[size_t(pagesClosed)].objects = std::move(chain);
    chain.clear();
    ++pagesClosed;
  }

  void ReadPageCount(IFFContext& c) {
    int16_t last;
    if (Word(c, last) && last >= 0) form->pages.assign(size_t(last) + 1, StoredPage{});
  }

  // The chunks of one group into `chain`; the form's own chunks only at the top.
  int32_t ReadChunks(IFFContext& group, std::vector<StoredObject>& chain, int32_t depth) {
    for (;;) {
      const int32_t id = IFFGetFormChunkHeader(&group);
      if (id == kIFFEndOfGroup) return 0;
      if (id < 0) return id;
      if (int16_t code = ClassOf(id)) {
        StoredObject o;
        o.chunk = TbTypeCode(id);
        o.classCode = code;
        ReadObject(group, o);
        TakeFontAttributes(lastFont, o);
        TakeDrawColors(lastDraw, o);
        TakeEntrySettings(entrySettings, o, group.swap != 0);
        CheckFieldTable(o, table);
        if (code == kClassListBox)
          if (int32_t r = ReadListBoxGrid(group, o)) return r;
        chain.push_back(std::move(o));
      } else if (id == int32_t(kIFFForm) && group.subtype == int32_t(kMembersGroup)) {
        if (int32_t r = ReadMembers(group, chain, depth)) return r;
      } else if (id == int32_t(kEntrySettingsChunk)) {
        ReadEntrySettings(group, entrySettings);
      } else if (id == int32_t(TbFourCC("FONT"))) {
        ReadFontAttributes(group, lastFont);
      } else if (id == int32_t(TbFourCC("DRAW"))) {
        ReadDrawColors(group, lastDraw);
      } else if (id == int32_t(TbFourCC("CCQ9")) && !chain.empty()) {
        ReadCarriedMethod(group, chain.back());
      } else if (id == int32_t(TbFourCC("DfSt")) && !chain.empty() && chain.back().classCode == kClassVariable) {
        ReadChoices(group, chain.back());
      } else if (depth == 0) {
        ReadFormChunk(group, id, chain);
      }
    }
  }

  // The 'OBJG' group behind a group object becomes its members; one behind anything else is read past.
  int32_t ReadMembers(IFFContext& group, std::vector<StoredObject>& chain, int32_t depth) {
    if (depth + 1 > kMaxNesting) return kIFFDamaged;
    IFFContext inner;
    if (int32_t r = IFFOpenReadGroup(&group, &inner)) return r;
    std::vector<StoredObject> members;
    const int32_t r = ReadChunks(inner, members, depth + 1);
    IFFCloseReadGroup(&inner);
    if (!chain.empty() && chain.back().classCode == kClassGroup) chain.back().members = std::move(members);
    return r;
  }

  void ReadFormChunk(IFFContext& c, int32_t id, std::vector<StoredObject>& chain) {
    if (id == int32_t(TbFourCC("Vers"))) Word(c, form->header.version);
    else if (id == int32_t(TbFourCC("FLAG"))) ReadFlags(c, form->header);
    else if (id == int32_t(TbFourCC("PAG#"))) ReadPageCount(c);
    else if (id == int32_t(TbFourCC("PAGE"))) ClosePage(chain);
    else if (id == int32_t(TbFourCC("FON#"))) ReadFontTable(c, form->fonts);
  }
};

int32_t ReadLayout(ChunkStream* stream, StoredForm* form, int16_t table) {
  IFFContext top;
  if (int32_t r = IFFOpenRead(stream, &top, nullptr)) return r == kIFFNotIFF ? kStoredFormUnknown : r;
  const int32_t id = IFFGetChunkHeader(&top);
  if (id == kIFFNotIFF) return kStoredFormUnknown;
  if (id < 0) return id;
  if (id != int32_t(kIFFForm) || top.subtype != int32_t(kLayoutGroup)) return kStoredFormUnknown;
  IFFContext group;
  if (int32_t r = IFFOpenReadGroup(&top, &group)) return r;
  Reader reader{form, table};
  std::vector<StoredObject> chain;
  const int32_t r = reader.ReadChunks(group, chain, 0);
  IFFCloseReadGroup(&group);
  if (!chain.empty()) reader.ClosePage(chain);  // objects after the last page mark stay on a page
  return r;
}

}  // namespace

int32_t ReadStoredFormChunks(TbHandle data, int16_t table, StoredForm* form) {
  *form = StoredForm{};
  if (!data || TbGetHandleSize(data) < 12) return kStoredFormUnknown;
  HandleStateSaver lock(data);
  ChunkStream* stream = NewChunkStreamOnHandle(data, 0);
  if (!stream) return kStoredFormNoMemory;
  int32_t r;
  try {
    r = ReadLayout(stream, form, table);
  } catch (const std::bad_alloc&) {
    r = kStoredFormNoMemory;
  }
  FreeChunkStream(stream);
  if (r != 0) *form = StoredForm{};
  return r;
}
