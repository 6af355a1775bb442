#include "forms/runtime/FormResources.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "design/formeditor/StoredFormReader.h"
#include "design/formeditor/TableForms.h"
#include "design/toolkit/StyleSheetTable.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/KeptForms.h"
#include "forms/runtime/StringListReferences.h"
#include "language/commands/UserFormsFile.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr uint32_t kFormTag = TbFourCC("FORM");
constexpr uint32_t kDefaultFormEvents = 0x9801FA;
constexpr int16_t kMarkerValue = -2;
constexpr int32_t kMaxGroupNesting = 16;
constexpr int32_t kFontSlotNameLength = 59;  // a font slot keeps 64 bytes: the number, the name, the local number
constexpr int64_t kFontEntryHead = 3;         // the number and the name's length byte

bool LocalResources() { return CurrentLanguageTask()->localResources != 0; }

std::unique_ptr<RuntimeObjectRecord> RecordOfType(uint8_t type) {
  auto record = NewClearedObjectRecord();
  if (!record) return nullptr;
  record->type = type;
  // Only fields and active objects keep an event set of their own.
  if (type != kRecordActive && type != kRecordField) record->eventWords[0] = 0;
  return record;
}

// The bytes of one resource with a position; every read is checked against what remains.
class FormReader {
 public:
  FormReader(const uint8_t* data, int64_t size, bool bigEndian) : fData(data), fSize(size), fBig(bigEndian) {}
  int64_t Left() const { return fSize - fAt; }
  int64_t At() const { return fAt; }
  bool Has(int64_t n) const { return n >= 0 && Left() >= n; }
  bool Skip(int64_t n) {
    if (!Has(n)) return false;
    fAt += n;
    return true;
  }
  bool Align() { return (fAt & 1) == 0 || Skip(1); }
  // Values at an offset from a base position (the payload's first byte), within bounds checked by the caller.
  uint8_t ByteAt(int64_t base, int32_t offset) const { return fData[base + offset]; }
  int16_t WordAt(int64_t base, int32_t offset) const {
    const uint8_t* p = fData + base + offset;
    return int16_t(fBig ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
  }
  int32_t LongAt(int64_t base, int32_t offset) const {
    const uint16_t a = uint16_t(WordAt(base, offset)), b = uint16_t(WordAt(base, offset + 2));
    return int32_t(fBig ? (uint32_t(a) << 16) | b : (uint32_t(b) << 16) | a);
  }
  bool Word(int16_t& v) {
    if (!Has(2)) return false;
    v = WordAt(fAt, 0);
    fAt += 2;
    return true;
  }
  bool PeekWord(int16_t& v) const {
    if (!Has(2)) return false;
    v = WordAt(fAt, 0);
    return true;
  }
  // A length byte and its characters, `longest` of them kept, then padding to an even offset.
  bool Text(std::string& s, int32_t longest = 255) {
    if (!Has(1)) return false;
    const uint8_t n = fData[fAt];
    if (!Has(1 + int64_t(n))) return false;
    s.assign(reinterpret_cast<const char*>(fData + fAt + 1), n < longest ? n : size_t(longest));
    fAt += 1 + n;
    return Align();
  }
  EntryControls Controls(const uint8_t* block) const { return ReadEntryControls(block, fBig); }
  bool Bytes(std::vector<uint8_t>& out, int64_t n) {
    if (!Has(n)) return false;
    out.assign(fData + fAt, fData + fAt + n);
    fAt += n;
    return true;
  }

 private:
  const uint8_t* fData;
  int64_t fSize;
  int64_t fAt = 0;
  bool fBig;
};

ObjectRect RectAt(const FormReader& r, int64_t base) {
  return {r.WordAt(base, 0), r.WordAt(base, 2), r.WordAt(base, 4), r.WordAt(base, 6)};
}

void Normalise(ObjectRect& rect) {
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
}

// The -2 marker with its value, then the entry-block word and the block with its display format.
bool ReadEntryTail(FormReader& r, RuntimeObjectRecord& o) {
  int16_t word = 0;
  if (r.PeekWord(word) && word == kMarkerValue) {
    r.Word(word);
    if (!r.Word(o.markedValue)) return false;
  }
  if (!r.Word(word)) return false;
  if (word == 0) return true;
  std::vector<uint8_t> block;
  if (!r.Bytes(block, kEntryControlsSize)) return false;
  o.entry = r.Controls(block.data());
  return r.Text(o.entryFormat);
}

// Field payload: the rectangle and attributes (table index 8, field number 10, font 12, size 14,
// style 16, alignment 17, method 18, flags 20, border 21, colours 22 and 24, value 26), the display format at 28.
bool ReadField(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(28)) return false;
  o.rect = RectAt(r, base);
  o.tableIndex = r.WordAt(base, 8);
  o.fieldNumber = r.WordAt(base, 10);
  o.font = r.WordAt(base, 12);
  o.size = r.WordAt(base, 14);
  o.style = r.ByteAt(base, 16);
  o.alignment = r.ByteAt(base, 17);
  o.methodNumber = r.WordAt(base, 18);
  o.flags = r.ByteAt(base, 20) & ~uint8_t(3);
  o.borderStyle = r.ByteAt(base, 21) & 7;
  o.foreColor = r.WordAt(base, 22);
  o.backColor = r.WordAt(base, 24);
  return r.Text(o.format) && ReadEntryTail(r, o);
}

// Shapes: rectangle, pens 8 and 10, flags 13, border 14, colours 30 and 32.
bool ReadShape(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(34)) return false;
  o.rect = RectAt(r, base);
  Normalise(o.rect);
  o.penWidth = r.WordAt(base, 8);
  o.penHeight = r.WordAt(base, 10);
  o.flags = r.ByteAt(base, 13) & ~uint8_t(3);
  o.borderStyle = r.ByteAt(base, 14) & 7;
  o.foreColor = r.WordAt(base, 30);
  o.backColor = r.WordAt(base, 32);
  if (o.type == kRecordLine) {
    if (o.rect.bottom == o.rect.top) o.rect.bottom = int16_t(o.rect.top + (o.penHeight > 0 ? o.penHeight : 1));
    if (o.rect.right == o.rect.left) o.rect.right = int16_t(o.rect.left + (o.penWidth > 0 ? o.penWidth : 1));
  }
  return true;
}

// Static texts and group boxes: font 8, size 10, style 12, flags 13, alignment 14, colours 24 and 26,
// the text's length at 28 and its bytes at 30.
bool ReadText(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(30)) return false;
  o.rect = RectAt(r, base);
  o.font = r.WordAt(base, 8);
  o.size = r.WordAt(base, 10);
  o.style = r.ByteAt(base, 12);
  o.flags = r.ByteAt(base, 13) & ~uint8_t(3);
  o.alignment = r.ByteAt(base, 14);
  o.foreColor = r.WordAt(base, 24);
  o.backColor = r.WordAt(base, 26);
  const int16_t length = r.WordAt(base, 28);
  std::vector<uint8_t> bytes;
  if (length < 0 || !r.Bytes(bytes, length)) return false;
  o.text.assign(bytes.begin(), bytes.end());
  return r.Align();
}

// Active objects: rectangle; the attribute block 8-19 (border 8, flags 9, method 10, event words
// 12 and 16); font 20, style 22, size 24, alignment 26, group 27, colours 28 and 30, kind 32,
// action 33; the variable's name at 42, then the entry tail, whose display format is the object's
// format (a button's title). This is the layout the resource converter walks.
bool ReadActive(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(42)) return false;
  o.rect = RectAt(r, base);
  o.borderStyle = r.ByteAt(base, 8) > 3 ? 3 : r.ByteAt(base, 8);
  o.flags = r.ByteAt(base, 9) & ~uint8_t(3);
  o.methodNumber = r.WordAt(base, 10);
  o.eventWords[0] = uint32_t(r.LongAt(base, 12));
  o.eventWords[1] = uint32_t(r.LongAt(base, 16));
  o.font = r.WordAt(base, 20);
  o.style = r.ByteAt(base, 22);
  o.size = r.WordAt(base, 24);
  if (o.size < 0) {
    o.size = int16_t(-o.size);
    o.extra = 1;
  }
  o.alignment = r.ByteAt(base, 26);
  o.foreColor = r.WordAt(base, 28);
  o.backColor = r.WordAt(base, 30);
  o.kind = r.ByteAt(base, 32) == 15 ? 0 : r.ByteAt(base, 32);
  o.action = r.ByteAt(base, 33);
  if (o.kind == kActiveEnterable || o.kind == kActivePluginArea) o.flags |= kRecordFlagEnterable;
  if (!r.Text(o.variable, kLongestObjectName) || !ReadEntryTail(r, o)) return false;
  o.format = o.entryFormat;
  return true;
}

bool ReadPicture(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(12)) return false;
  o.rect = RectAt(r, base);
  const int32_t length = r.LongAt(base, 8);
  return length >= 0 && r.Bytes(o.picture, length) && r.Align();
}

// A length-prefixed name inside a fixed payload, cut to the room it has there.
std::string NameInPayload(FormReader& r, int64_t base, int32_t at, uint8_t room) {
  const uint8_t n = r.ByteAt(base, at);
  const uint8_t kept = n > room ? room : n;
  std::string name;
  for (uint8_t i = 0; i < kept; ++i) name.push_back(char(r.ByteAt(base, at + 1 + i)));
  return name;
}

// Subforms: rectangle; 8 the flags word, 10 and 11 the entry bytes, 12 the table number (a subtable
// field, or minus a related table), 14 the selection mode, 15 the frame flag, 16 the border style,
// 18 the detail form's name (at most 11 characters), 30 the list form's name. Only the words up to
// 13 change with the byte order, as the resource converter swaps them.
bool ReadSubform(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(48)) return false;
  o.rect = RectAt(r, base);
  SubformSettings& s = o.subform;
  s.flags = uint16_t(r.WordAt(base, 8));
  s.entryBytes[0] = r.ByteAt(base, 10);
  s.entryBytes[1] = r.ByteAt(base, 11);
  s.table = r.WordAt(base, 12);
  s.selectionMode = r.ByteAt(base, 14);
  s.frame = r.ByteAt(base, 15);
  o.borderStyle = r.ByteAt(base, 16) > 3 ? 3 : r.ByteAt(base, 16);
  s.detailForm = NameInPayload(r, base, 18, kLongestSubformDetailName);
  s.listForm = NameInPayload(r, base, 30, kLongestSubformName);
  o.name = s.listForm;
  return true;
}

bool ReadMatrix(FormReader& r, RuntimeObjectRecord& o) {
  const int64_t base = r.At();
  if (!r.Skip(38)) return false;
  o.rect = RectAt(r, base);
  o.foreColor = r.WordAt(base, 30);
  o.backColor = r.WordAt(base, 32);
  return true;
}

bool IsScrollArea(const RuntimeObjectRecord& r) { return r.type == kRecordActive && r.kind == kActiveScrollArea; }

// The group's scrollable areas (those of a group inside it keep their own chain) are linked in their
// order behind the first, and all take the highest line that their fonts make.
void LinkGroupScrollAreas(ObjectChain& members) {
  std::vector<RuntimeObjectRecord*> areas;
  for (auto& member : members)
    if (IsScrollArea(*member) && !member->areaHead) areas.push_back(member.get());
  if (areas.empty()) return;
  // Measured apart from any window, so that a form reads the same wherever it is loaded.
  VComputingPainter painter;
  int16_t highest = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    RuntimeObjectRecord& area = *areas[i];
    area.areaHead = areas.front();
    if (i + 1 < areas.size()) area.linkedArea = areas[i + 1];
    SetRecordFont(painter, area);
    highest = std::max(highest, FontLineHeight(painter));
  }
  for (RuntimeObjectRecord* area : areas) area->lineHeight = highest;
}

bool EndsChain(uint8_t type) { return type == 7 || type == 8 || (type >= 12 && type <= 17) || type > 20; }

enum class ChainEnd { kEndMark, kStopped, kDamaged };

ChainEnd ReadObjectChain(FormReader& r, ObjectChain& chain, int32_t depth);

bool ReadPayload(FormReader& r, RuntimeObjectRecord& o, ObjectChain& members, int32_t depth) {
  switch (o.type) {
    case kRecordField: return ReadField(r, o);
    case kRecordRect: case kRecordRoundRect: case kRecordOval: case kRecordLine: return ReadShape(r, o);
    case kRecordText: case kRecordGroupBox: return ReadText(r, o);
    case kRecordActive: return ReadActive(r, o);
    case kRecordPicture: return ReadPicture(r, o);
    case kRecordSubform: return ReadSubform(r, o);
    case kRecordMatrix: return ReadMatrix(r, o);
    case kRecordGroup: {
      const int64_t base = r.At();
      if (!r.Skip(8) || depth >= kMaxGroupNesting) return false;
      o.rect = RectAt(r, base);
      if (ReadObjectChain(r, members, depth + 1) != ChainEnd::kEndMark) return false;
      LinkGroupScrollAreas(members);
      return true;
    }
    default: return false;
  }
}

// Entries until a type byte 0; a type that ends chains stops it there. Groups are dropped and their
// members take their place.
ChainEnd ReadObjectChain(FormReader& r, ObjectChain& chain, int32_t depth) {
  for (;;) {
    if (!r.Has(2)) return ChainEnd::kDamaged;
    const int64_t head = r.At();
    const uint8_t type = r.ByteAt(head, 0);
    r.Skip(2);
    if (type == kRecordEnd) return ChainEnd::kEndMark;
    if (EndsChain(type)) return ChainEnd::kStopped;
    auto record = NewObjectRecord(type);
    if (!record) return ChainEnd::kDamaged;
    ObjectChain members;
    if (!ReadPayload(r, *record, members, depth)) return ChainEnd::kDamaged;
    if (type == kRecordGroup) {
      for (auto& member : members) chain.push_back(std::move(member));
    } else {
      chain.push_back(std::move(record));
    }
  }
}

int16_t ReadFormat13(const uint8_t* data, int64_t size, bool big, FormRecord& form) {
  FormReader r(data, size, big);
  int16_t format = 0, count = 0;
  if (!r.Word(format) || !r.Word(count)) return kFormUnknownFormat;
  // Each page's chain takes at least its end mark.
  if (count < 0 || int64_t(count) * 2 > r.Left()) return kFormUnknownFormat;
  form.pageCount = count;
  form.pages.resize(size_t(count) + 1);
  for (int16_t page = 1; page <= count; ++page)
    if (ReadObjectChain(r, form.pages[size_t(page)], 0) == ChainEnd::kDamaged) return kFormUnknownFormat;
  form.events = FormEventMask::FromStored(kDefaultFormEvents, 0);
  return 0;
}

// The 'FON#' entries: the stored number and the name of each font the form's objects use.
struct FontRemap {
  int16_t stored = 0;
  unsigned char name[kFontSlotNameLength + 1] = {0};
  int16_t local = 0;
};

bool HasFont(uint8_t type) {
  return type == kRecordField || type == kRecordText || type == kRecordActive || type == kRecordGroupBox;
}

// The local number of the first entry naming that stored number, or the number as it is.
int16_t RemappedFont(const std::vector<FontRemap>& table, int16_t font) {
  for (const FontRemap& entry : table)
    if (entry.stored == font) return entry.local;
  return font;
}

// A chunked form's own font table, each name looked up here.
std::vector<FontRemap> LocalFonts(const std::vector<StoredFont>& fonts) {
  std::vector<FontRemap> table;
  for (const StoredFont& font : fonts) {
    FontRemap entry;
    entry.stored = font.number;
    entry.name[0] = uint8_t(std::min<size_t>(font.name.size(), kFontSlotNameLength));
    std::memcpy(entry.name + 1, font.name.data(), entry.name[0]);
    TbGetFontNumber(entry.name, &entry.local);
    table.push_back(entry);
  }
  return table;
}

// A colour number the form knows, or none.
int16_t ColorNumber(int32_t number, int16_t none) { return number >= 0 && number < 32768 ? int16_t(number) : none; }

// The colours of the stored form's last drawing attributes: colour numbers as they are, or
// 0x00RRGGBB values, the automatic ones (negative) leaving the look's.
void TakeLayoutColors(const StoredObject& lo, RuntimeObjectRecord& o) {
  if (lo.colorNumbers) {
    o.foreColor = ColorNumber(lo.foreColor, kNoForeColor);
    o.backColor = ColorNumber(lo.backColor, kNoBackColor);
    return;
  }
  o.foreRGB = lo.foreColor < 0 ? -1 : lo.foreColor & 0xFFFFFF;
  o.backRGB = lo.backColor < 0 ? -1 : lo.backColor & 0xFFFFFF;
  if (lo.foreColor < 0) o.foreColor = kNoForeColor;
  if (lo.backColor < 0) o.backColor = kNoBackColor;
}

bool ConvertLayoutObjects(const std::vector<StoredObject>& objects, const std::vector<FontRemap>& fonts,
                          ObjectChain& chain) {
  for (const StoredObject& lo : objects) {
    if (lo.classCode == kClassGroup) {
      ObjectChain members;
      if (!ConvertLayoutObjects(lo.members, fonts, members)) return false;
      LinkGroupScrollAreas(members);
      for (auto& member : members) chain.push_back(std::move(member));
      continue;
    }
    auto o = NewClearedObjectRecord();
    if (!o) return false;
    o->type = uint8_t(lo.classCode);
    o->rect = {lo.bounds.top, lo.bounds.left, lo.bounds.bottom, lo.bounds.right};
    o->name = lo.name.substr(0, kLongestObjectName);
    o->look = lo.lookNumber;
    o->resizing = lo.resizing;
    if (HasFont(o->type)) {
      // An object with a style sheet keeps the style sheet's font.
      o->font = lo.styleSheet < 0 ? RemappedFont(fonts, lo.font) : lo.font;
      o->size = lo.fontSize;
      o->style = uint8_t(lo.fontStyle);
      o->alignment = lo.justification;
      // A style sheet gives the font its table holds now for this platform, its face added to the
      // object's own; one the table lost leaves the object the font it was stored with.
      int16_t font = 0, size = 0;
      uint8_t face = 0;
      if (lo.styleSheet >= 0 && GetStyleFont(lo.styleSheet, &font, &size, &face)) {
        o->font = font;
        if (size > 0) o->size = size;
        o->style = uint8_t(face | lo.fontStyle);
      }
    }
    if (lo.hasEvents && (o->type == kRecordField || o->type == kRecordActive)) {
      o->eventWords[0] = lo.events[0];
      o->eventWords[1] = lo.events[1];
    }
    if (lo.hasColors) TakeLayoutColors(lo, *o);
    if (lo.hasPen) {
      // A hairline is the thinnest pen there is.
      o->penWidth = lo.pen.hairline ? int16_t(1) : lo.pen.width;
      o->penHeight = lo.pen.hairline ? int16_t(1) : lo.pen.height;
      std::memcpy(o->fillPattern, lo.pen.fillPattern, sizeof o->fillPattern);
      std::memcpy(o->linePattern, lo.pen.linePattern, sizeof o->linePattern);
      o->fillShown = lo.pen.fillShown;
      o->lineShown = lo.pen.lineShown;
    }
    o->format = lo.format;
    o->methodNumber = lo.objectMethod;
    o->helpTip = lo.helpTip;
    o->variable = lo.variable.substr(0, kLongestObjectName);
    o->tableIndex = lo.tableNumber;
    o->fieldNumber = lo.fieldNumber;
    o->text = lo.text;
    o->libraryPicture = lo.libraryPicture;
    if (lo.hasEntryControls) {
      o->entry = ReadEntryControls(lo.entryBlock.data(), lo.entryBlockBig);
      o->entryFormat = lo.entryFilter;
    }
    if (o->type == kRecordSubform) {
      o->subform.table = lo.fieldNumber != 0 ? lo.fieldNumber : int16_t(-lo.tableNumber);
      o->subform.listForm = lo.listForm.substr(0, kLongestObjectName);
      o->subform.detailForm = lo.detailForm.substr(0, kLongestObjectName);
      o->subform.flags = uint16_t(kSubformVerticalBar | kSubformFocusable | kSubformEnterable | kSubformRowsDeletable |
                                  (lo.subformFlags & kSubformPrintContinues));
    }
    if (o->type == kRecordListBox) {
      o->borderStyle = lo.borderStyle;
      if (lo.interprocess) o->flags |= kRecordFlagInterprocess;
      if (lo.hasEvents) {
        o->eventWords[0] = lo.events[0];
        o->eventWords[1] = lo.events[1];
      }
      o->gridChunks = lo.gridChunks;
    }
    if (lo.draggable || lo.droppable) {
      o->dragDrop.emplace();
      o->dragDrop->dropArea = lo.droppable ? 1 : 0;
      o->draggable = lo.draggable;
    }
    if (o->type != kRecordListBox) {
      // The border the object's chunk gives, as the older records hold it.
      const bool narrow = o->type == kRecordActive || o->type == kRecordSubform;
      o->borderStyle = narrow ? std::min<int16_t>(std::max<int16_t>(lo.borderStyle, 0), 3) : int16_t(lo.borderStyle & 7);
    }
    if (o->type == kRecordActive) {
      o->kind = uint8_t(lo.objectType == 15 ? 0 : lo.objectType);
      // The option is the action of the older records' byte: Cancel, Accept and the others.
      o->action = uint8_t(lo.optionValue);
      if (o->kind == kActiveEnterable || o->kind == kActivePluginArea) o->flags |= kRecordFlagEnterable;
    } else if (o->type != kRecordField && o->type != kRecordListBox) {
      o->eventWords[0] = 0;
    }
    chain.push_back(std::move(o));
  }
  return true;
}

int16_t ReadChunkedForm(const uint8_t* data, int64_t size, int16_t table, FormRecord& form) {
  TbHandle handle = NewMemHandle(int32_t(size));
  if (!handle) return kStoredFormNoMemory;
  std::memcpy(*handle, data, size_t(size));
  StoredForm stored;
  const int32_t err = ReadStoredFormChunks(handle, table, &stored);
  DisposeMemHandle(handle);
  if (err != 0) return err == kStoredFormNoMemory ? kStoredFormNoMemory : kFormUnknownFormat;
  const size_t pages = stored.pages.empty() ? 1 : stored.pages.size();
  form.pageCount = int16_t(pages - 1);
  form.pages.resize(pages);
  const std::vector<FontRemap> fonts = LocalFonts(stored.fonts);
  for (size_t p = 0; p < stored.pages.size(); ++p)
    if (!ConvertLayoutObjects(stored.pages[p].objects, fonts, form.pages[p])) return kStoredFormNoMemory;
  form.look = int16_t(stored.header.lookNumber);
  form.minWidth = stored.header.minWidth;
  form.maxWidth = stored.header.maxWidth;
  form.minHeight = stored.header.minHeight;
  form.maxHeight = stored.header.maxHeight;
  // A width or height of 0 or less is the margin around the objects (or the size object).
  if (stored.header.width > 0) form.width = stored.header.width;
  else form.sizing.marginH = stored.header.width;
  if (stored.header.height > 0) form.height = stored.header.height;
  else form.sizing.marginV = stored.header.height;
  form.sizing.sizeObject = stored.header.sizeReference;
  // Without the sizing switch the reader has already made both directions fixed.
  form.sizing.resizable = stored.header.sizingSwitch;
  form.sizing.fixedH = stored.header.fixedWidth;
  form.sizing.fixedV = stored.header.fixedHeight;
  form.sizing.autoSizeH = form.sizing.autoSizeV = stored.header.firstSizeOption;
  form.title = stored.header.title;
  form.inheritedTable = stored.header.inheritedTable;
  form.inheritedName = stored.header.inheritedName;
  form.events = FormEventMask::FromStored(kDefaultFormEvents, 0);
  if (stored.header.eventsRead)
    for (size_t i = 0; i < form.events.words.size() && i < stored.header.eventWords.size(); ++i)
      form.events.words[i] = stored.header.eventWords[i];
  return 0;
}

// A count, then per font its number and its length-prefixed name, each entry padded to an even
// length; the count is bounded by the entries the table holds, a name by the bytes left.
std::vector<FontRemap> ReadFontTable(const uint8_t* data, int64_t size) {
  std::vector<FontRemap> table;
  if (!data || size < 2) return table;
  int16_t count;
  std::memcpy(&count, data, 2);
  int64_t at = 2;
  for (int16_t i = 0; i < count && at + kFontEntryHead <= size; ++i) {
    const uint8_t length = data[at + 2];
    const int64_t entrySize = (int64_t(length) + 4) & ~int64_t(1);
    if (at + kFontEntryHead + length > size) break;
    FontRemap entry;
    std::memcpy(&entry.stored, data + at, 2);
    entry.name[0] = uint8_t(std::min<int32_t>(length, kFontSlotNameLength));
    std::memcpy(entry.name + 1, data + at + kFontEntryHead, entry.name[0]);
    table.push_back(entry);
    at += entrySize;
  }
  return table;
}

// Each object takes the local number of the first entry naming its font, once: a number the table
// gives is not looked up again.
void RemapChainFonts(ObjectChain& chain, const std::vector<FontRemap>& table) {
  for (auto& record : chain) {
    RemapChainFonts(record->members, table);
    if (HasFont(record->type)) record->font = RemappedFont(table, record->font);
  }
}

}  // namespace

FormRecord::~FormRecord() {
  LanguageTask* task = CurrentLanguageTask();
  if (task && task->lastLoadedForm == this) task->lastLoadedForm = nullptr;
  DebuggerUnregisterForm(this);
}

RuntimeObjectRecord* FormRecord::FindByName(const std::string& wanted) const {
  for (const ObjectChain& chain : pages)
    for (const auto& record : chain)
      if (record->name == wanted) return record.get();
  return nullptr;
}

std::unique_ptr<FormRecord> NewFormRecord() { return std::unique_ptr<FormRecord>(new (std::nothrow) FormRecord); }

std::unique_ptr<RuntimeObjectRecord> NewClearedObjectRecord() {
  return std::unique_ptr<RuntimeObjectRecord>(new (std::nothrow) RuntimeObjectRecord);
}

std::unique_ptr<RuntimeObjectRecord> NewFieldRecord() { return RecordOfType(kRecordField); }
std::unique_ptr<RuntimeObjectRecord> NewShapeRecord(uint8_t type) { return RecordOfType(type); }
std::unique_ptr<RuntimeObjectRecord> NewTextRecord() { return RecordOfType(kRecordText); }
std::unique_ptr<RuntimeObjectRecord> NewActiveObjectRecord() { return RecordOfType(kRecordActive); }
std::unique_ptr<RuntimeObjectRecord> NewPictureRecord(uint8_t type) { return RecordOfType(type); }
std::unique_ptr<RuntimeObjectRecord> NewSubformRecord() { return RecordOfType(kRecordSubform); }
std::unique_ptr<RuntimeObjectRecord> NewGroupRecord() { return RecordOfType(kRecordGroup); }
std::unique_ptr<RuntimeObjectRecord> NewMatrixRecord() { return RecordOfType(kRecordMatrix); }
std::unique_ptr<RuntimeObjectRecord> NewGroupBoxRecord() { return RecordOfType(kRecordGroupBox); }

std::unique_ptr<RuntimeObjectRecord> NewObjectRecord(uint8_t type) {
  switch (type) {
    case kRecordField: return NewFieldRecord();
    case kRecordRect: case kRecordRoundRect: case kRecordOval: case kRecordLine: return NewShapeRecord(type);
    case kRecordText: return NewTextRecord();
    case kRecordActive: return NewActiveObjectRecord();
    case kRecordPicture: case kRecordPicture2: return NewPictureRecord(type);
    case kRecordSubform: return NewSubformRecord();
    case kRecordGroup: return NewGroupRecord();
    case kRecordMatrix: return NewMatrixRecord();
    case kRecordGroupBox: return NewGroupBoxRecord();
    default: return RecordOfType(type);
  }
}

int16_t ReadFormResource(const uint8_t* data, int64_t size, int16_t table, std::unique_ptr<FormRecord>* form) {
  form->reset();
  if (!data || size < 4) return kFormUnknownFormat;
  auto made = NewFormRecord();
  if (!made) return kStoredFormNoMemory;
  const uint32_t tagBig = uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
  const uint32_t tagLittle = uint32_t(data[3]) << 24 | uint32_t(data[2]) << 16 | uint32_t(data[1]) << 8 | data[0];
  int16_t err;
  if (tagBig == kFormTag || tagLittle == kFormTag) {
    err = ReadChunkedForm(data, size, table, *made);
  } else if (data[0] == kFormFormat13 && (data[1] == 0 || data[1] == kFormFormat13)) {
    // A form the resource loader converted to host order has its format byte copied into the second.
    err = ReadFormat13(data, size, false, *made);
  } else if (data[0] == 0 && data[1] == kFormFormat13) {
    err = ReadFormat13(data, size, true, *made);
  } else {
    err = kFormUnknownFormat;
  }
  if (err != 0) return err;
  if (made->maxWidth < made->minWidth) made->maxWidth = made->minWidth;
  if (made->maxHeight < made->minHeight) made->maxHeight = made->minHeight;
  made->LinkChains();
  *form = std::move(made);
  return 0;
}

void RemapFormFonts(FormRecord& form, const uint8_t* data, int64_t size) {
  std::vector<FontRemap> table = ReadFontTable(data, size);
  if (table.empty()) return;
  for (FontRemap& entry : table) TbGetFontNumber(entry.name, &entry.local);
  for (ObjectChain& chain : form.pages) RemapChainFonts(chain, table);
}

namespace {

int16_t LoadFormMerging(int16_t number, int16_t table, std::vector<int16_t>& loaded, std::unique_ptr<FormRecord>* form,
                        const std::string& userForm = {});

// The inherited form's objects of page 1 go to the front of this form's page 0 (behind a leading
// placeholder of the inherited form), marked with the table and the index they came from. A form met
// again on the way is not loaded twice, which ends a cycle of forms inheriting each other.
void MergeInheritedForm(FormRecord& form, std::vector<int16_t>& loaded) {
  if (form.inheritedTable < 1) return;
  int16_t index = 0, number = 0;
  if (LocalResources()) {
    // The program's own forms inherit a form of the same resource file, named so.
    unsigned char name[256];
    ToPString(form.inheritedName, name);
    if (TbHandle named = TbGetNamedResource(kFormResourceType, name)) {
      TbTypeCode type = 0;
      unsigned char ignored[256];
      TbGetResInfo(named, &number, &type, ignored);
    }
  } else {
    const std::vector<TableFormEntry> forms = TableForms(form.inheritedTable);
    index = FindFormIndex(form.inheritedName, 0, forms);
    if (index > 0) number = forms[size_t(index - 1)].formNumber;
  }
  if (number == 0 || std::find(loaded.begin(), loaded.end(), number) != loaded.end()) return;
  std::unique_ptr<FormRecord> inherited;
  if (LoadFormMerging(number, form.inheritedTable, loaded, &inherited) != 0 || !inherited ||
      inherited->pages.size() < 2)
    return;
  ObjectChain& taken = inherited->pages[1];
  for (auto& record : taken)
    if (record->sourceTable == 0) {
      record->sourceTable = form.inheritedTable;
      record->sourceFormIndex = index;
    }
  if (form.pages.empty()) form.pages.resize(1);
  ObjectChain& shared = form.pages[0];
  const auto at = !shared.empty() && shared.front()->type == kRecordForm ? shared.begin() + 1 : shared.begin();
  shared.insert(at, std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
  form.LinkChains();
}

// Texts, field texts and active objects' titles and names that refer to a string list take its item.
void ResolveChainReferences(ObjectChain& chain) {
  for (auto& record : chain) {
    ResolveChainReferences(record->members);
    switch (record->type) {
      case kRecordText:
      case kRecordGroupBox: ResolveStringListReference(record->text); break;
      case kRecordField: ResolveStringListReference(record->format); break;
      case kRecordActive:
        ResolveStringListReference(record->format);
        ResolveStringListReference(record->variable);
        break;
      default: break;
    }
  }
}

// The user's variant of the form under that name, when the user-forms file holds one copied from
// the design as it now stands (the caller's to dispose of); null otherwise.
TbHandle UserVariant(int16_t number, const std::string& userForm, uint32_t designStamp) {
  if (userForm.empty()) return nullptr;
  unsigned char name[256];
  ToPString(userForm, name, kLongestObjectName);
  return FindUserFormCopy(number, name, designStamp);
}

int16_t LoadFormMerging(int16_t number, int16_t table, std::vector<int16_t>& loaded, std::unique_ptr<FormRecord>* form,
                        const std::string& userForm) {
  form->reset();
  if (number == 0) return 0;
  LanguageTask* task = CurrentLanguageTask();
  const bool local = LocalResources();
  TbHandle resource = local ? TbGetResource(kFormResourceType, number) : GetPseudoResource(kFormResourceType, number, false);
  if (!resource) return kFormNotFound;
  TbHandle variant = nullptr;
  if (!local) {
    // The stamp is the design's as the structure now holds it, not as it was cached.
    variant = UserVariant(number, userForm, GetPseudoResourceStamp(kFormResourceType, number, true));
    if (!variant && task->freshResourceCopy) {
      task->freshResourceCopy = 0;
      RefreshPseudoResource(resource);
    }
  }
  int16_t err;
  {
    TbHandle read = variant ? variant : resource;
    HandleStateSaver lock(read);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*read);
    // The program's own forms and a user's variants are read as they come; the structure's are kept.
    err = variant || local ? ReadFormResource(bytes, TbGetHandleSize(read), table, form)
                           : ReadKeptFormResource(number, bytes, TbGetHandleSize(read), table, form);
  }
  if (variant) TbDisposeHandle(variant);
  if (err != 0 || !*form) return err;
  if (variant) (*form)->userForm = userForm;
  (*form)->formNumber = number;
  if (!local) (*form)->stamp = GetPseudoResourceStamp(kFormResourceType, number, true);
  if (!task->keepReferences)
    for (ObjectChain& chain : (*form)->pages) ResolveChainReferences(chain);
  if (!local)
    if (TbHandle fonts = GetPseudoResource(kFontTableType, number, false)) {
      HandleStateSaver lock(fonts);
      RemapFormFonts(**form, reinterpret_cast<const uint8_t*>(*fonts), TbGetHandleSize(fonts));
    }
  loaded.push_back(number);
  MergeInheritedForm(**form, loaded);
  return 0;
}

}  // namespace

int16_t LoadForm(int16_t number, int16_t table, std::unique_ptr<FormRecord>* form, const std::string& userForm) {
  std::vector<int16_t> loaded;
  const int16_t err = LoadFormMerging(number, table, loaded, form, userForm);
  CurrentLanguageTask()->lastLoadedForm = form->get();
  if (err == 0 && *form) DebuggerRegisterForm(number, form->get());
  return err;
}

void MergeInheritedFormOf(FormRecord& form) {
  std::vector<int16_t> loaded;
  if (form.formNumber != 0) loaded.push_back(form.formNumber);
  MergeInheritedForm(form, loaded);
}

const FormRecord* LastLoadedForm() { return static_cast<const FormRecord*>(CurrentLanguageTask()->lastLoadedForm); }

namespace {

bool HasResourceChanged(uint32_t* stamp, TbTypeCode type, int16_t number) {
  // A client's mirror learns of a change on the server by its notice, which leaves the resource stale
  // with its old stamp: it is fetched again here, which brings the new stamp with it.
  if (TbHandle held = FindPseudoResourceHandle(type, number)) RefreshPseudoResource(held);
  else GetPseudoResource(type, number, true);
  const uint32_t now = GetPseudoResourceStamp(type, number, true);
  const bool changed = now != *stamp;
  *stamp = now;
  return changed;
}

}  // namespace

bool HasFormResourceChanged(uint32_t* stamp, int16_t number) { return HasResourceChanged(stamp, kFormResourceType, number); }

bool HasMethodResourceChanged(uint32_t* stamp, int16_t number) {
  return HasResourceChanged(stamp, kMethodCodeType, number);
}

int16_t LoadTableForm(int16_t table, const std::string& name, std::unique_ptr<FormRecord>* form,
                      const std::string& userForm) {
  form->reset();
  const std::vector<TableFormEntry> forms = TableForms(table);
  const int16_t index = FindFormIndex(name, 0, forms);
  if (index == 0) return kFormNotFound;
  const TableFormEntry& entry = forms[size_t(index - 1)];
  // A form that belongs to a group opens only for its members.
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup))
    return kErrorRefusedAccess;
  const int16_t err = LoadForm(entry.formNumber, table, form, userForm);
  if (err == 0 && *form) {
    (*form)->methodNumber = entry.methodNumber;
    (*form)->menuBar = entry.menuBar;
  }
  return err == 0 && !*form ? kFormNotFound : err;
}

int16_t FindFormIndex(const std::string& name, int16_t defaultIndex, const std::vector<TableFormEntry>& forms) {
  unsigned char wanted[256], entry[256];
  ToPString(name, wanted);
  for (size_t i = 0; i < forms.size() && i < size_t(INT16_MAX); ++i) {
    ToPString(forms[i].name, entry);
    if (CompareNames(wanted, entry) == 0) return int16_t(i + 1);
  }
  return defaultIndex;
}

int16_t FindTableFormIndex(int16_t table, const std::string& name) {
  return name.empty() ? 0 : FindFormIndex(name, 0, TableForms(table));
}
