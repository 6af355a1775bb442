// The chunks of each kind of layout object. One field list per kind serves both directions: read,
// it stops at the chunk's end and leaves the later fields as they were; written, it writes them all.
#include <algorithm>
#include <cstring>

#include "design/formobjects/ChunkFields.h"
#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/ObjectStream.h"

namespace {

constexpr int32_t kLongestFormat = 255;
// A length byte and at most 31 characters; a longer stored block is read past but its name is not
// taken.
constexpr int32_t kLongestStoredVariable = 32;
constexpr int32_t kShortestStoredVariable = 8;
constexpr int32_t kStoredEventBytes = 8;
constexpr int16_t kJustificationDefault = 10;
constexpr int32_t kMaxNesting = 32;
constexpr uint8_t kDataEnterable = 1, kData248 = 2, kDataDraggable = 4, kDataDroppable = 8;

// Top comes before left. The chain stops at the first word that is not there, so a short chunk
// leaves the remaining sides as they were.
bool Bounds(ChunkFields& f, TbRect& b) {
  return f.Word(b.top) && f.Word(b.left) && f.Word(b.bottom) && f.Word(b.right);
}

template <typename T>
T* Writable(const T* o) {
  return const_cast<T*>(o);  // the field lists only read the object when they write
}

int32_t Open(ObjectWriteContext& c, TbTypeCode id) {
  c.writer.Begin(id);
  return 0;
}

}  // namespace

// Stored as a long but kept as a word: a stored 0x00010005 becomes 5, and -1 is written
// sign-extended as 0xFFFFFFFF. When the long is missing, the old number stays.
bool LayoutObject::Look(ChunkFields& f) {
  int32_t look = lookNumber;
  if (!f.Long(look)) return false;
  lookNumber = int16_t(look);
  return true;
}

bool LayoutObject::LookAndBorder(ChunkFields& f) { return Look(f) && f.Word(borderStyle); }

// The matrix, picture and text lists pass false because they store the resizing byte earlier
// themselves; passing true there would shift every byte behind it.
bool LayoutObject::TailBytes(ChunkFields& f, bool withResizing) {
  return (!withResizing || f.Byte(resizing)) && f.Byte(layer) && f.Byte(displayOption) && f.Flag(optionFlag) &&
         f.Flag(userEditable);
}

int32_t DrawingObject::WriteDrawing(ObjectWriteContext& c) const {
  c.WriteDraw(Attributes());
  return 0;
}

bool RectObject::ShapeFields(ChunkFields& f) {
  return Bounds(f, bounds) && f.PString(name) && LookAndBorder(f) && TailBytes(f, true);
}

// Serves round rectangles, ovals and lines too. Pattern, line and colours are not in this chunk:
// they come from the drawing attributes last put in the context. The result of the field list is
// ignored on purpose, as a chunk that ends early is a valid shorter one.
int32_t RectObject::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  TakeAttributes(c.draw);
  ShapeFields(f);
  return 0;
}

int32_t RectObject::WriteChunk(ObjectWriteContext& c) const {
  // Must come before the chunk is opened, since the attributes are a chunk of their own that the
  // reader has to meet first.
  WriteDrawing(c);
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  Writable(this)->ShapeFields(f);
  c.writer.End();
  return 0;
}

bool MatrixObject::Fields(ChunkFields& f) {
  return Bounds(f, bounds) && f.PString(name) && LookAndBorder(f) && f.Byte(resizing) && f.Word(rows) &&
         f.Word(columns) && TailBytes(f, false);
}

int32_t MatrixObject::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  TakeAttributes(c.draw);
  Fields(f);
  return 0;
}

int32_t MatrixObject::WriteChunk(ObjectWriteContext& c) const {
  WriteDrawing(c);
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  Writable(this)->Fields(f);
  c.writer.End();
  return 0;
}

bool ImageObject::TrailingFields(ChunkFields& f) {
  return f.PString(name) && f.Flag(transparent) && f.Byte(resizing) && f.Byte(pictureFormat) && LookAndBorder(f) &&
         TailBytes(f, false);
}

int32_t ImageObject::ReadChunk(ObjectLoadContext&, ChunkFields& f) {
  int32_t length = 0;
  if (!Bounds(f, bounds) || !f.Long(length)) return 0;
  // Checked before the buffer is sized, so a damaged length can neither ask for a huge allocation
  // nor read beyond the chunk. A chunk too short to hold the length at all is accepted, without a
  // picture.
  if (length < 0 || length > f.Left()) return kChunkPastEnd;
  picture.assign(size_t(length), 0);
  // Raw does not turn bytes over, so in a swapped form the five leading words are exchanged pair
  // by pair below: 01 2C becomes 2C 01. The rest of the picture data stays as stored.
  f.Raw(picture.data(), length);
  // The picture's size and frame are words.
  if (f.Swapped() && length > 10)
    for (int i = 0; i < 10; i += 2) std::swap(picture[size_t(i)], picture[size_t(i) + 1]);
  TrailingFields(f);
  return 0;
}

int32_t ImageObject::WriteChunk(ObjectWriteContext& c) const {
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  int32_t length = int32_t(picture.size());
  Bounds(f, Writable(this)->bounds);
  f.Long(length);
  f.Raw(Writable(this)->picture.data(), length);
  Writable(this)->TrailingFields(f);
  c.writer.End();
  return 0;
}

// Only the library number and name stand for the picture; the inherited picture bytes are neither
// read nor written here.
bool LibraryImageObject::Fields(ChunkFields& f) {
  return Bounds(f, bounds) && f.Word(libraryNumber) && f.PString(libraryName) && f.PString(name) &&
         f.Flag(transparent) && f.Byte(resizing) && f.Byte(pictureFormat) && LookAndBorder(f) && TailBytes(f, false);
}

int32_t LibraryImageObject::ReadChunk(ObjectLoadContext&, ChunkFields& f) {
  Fields(f);
  return 0;
}

int32_t LibraryImageObject::WriteChunk(ObjectWriteContext& c) const {
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  Writable(this)->Fields(f);
  c.writer.End();
  return 0;
}

bool TextObject::Fields(ChunkFields& f) {
  if (!Bounds(f, bounds) || !f.Raw(fillPattern, 8) || !f.Flag(fillShown)) return false;
  // When writing, this is the length stored; when reading, the stored one replaces it, is checked
  // against what is left, and sizes the text so that Raw has room to fill. Unlike the drawings, a
  // text keeps its colours in its own chunk.
  int32_t length = int32_t(text.size());
  if (!f.Long(length)) return false;
  if (f.Reading()) {
    if (length < 0 || length > f.Left()) return false;
    text.assign(size_t(length), '\0');
  }
  return f.Raw(text.data(), length) && f.PString(name) && f.Byte(resizing) && f.Long(foreColor) && f.Long(backColor) &&
         LookAndBorder(f) && TailBytes(f, false);
}

int32_t TextObject::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  font = c.font;
  Fields(f);
  // Group boxes share this reader. Their title option is not among the stored fields, so it is
  // reset; the class code is what makes the cast valid.
  if (ClassCode() == kCodeGroupBox) static_cast<GroupBoxObj*>(this)->titleOption = 0;
  return 0;
}

int32_t TextObject::WriteChunk(ObjectWriteContext& c) const {
  c.WriteFontFor(font);
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  Writable(this)->Fields(f);
  c.writer.End();
  c.UseFont(font.font);
  return 0;
}

bool GroupObject::Fields(ChunkFields& f) {
  return Bounds(f, bounds) && f.PString(name) && LookAndBorder(f) && TailBytes(f, true);
}

// Reads the group's own fields, then looks one chunk ahead for its members. If something else
// follows, the cursor is rewound so that the caller still gets that chunk as the group's
// neighbour. Without a cursor only the group itself is read.
int32_t GroupObject::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  Fields(f);
  if (!c.cursor) return 0;
  // The members stand in the 'OBJG' group right behind.
  const int32_t mark = c.cursor->Mark();
  ChunkHeader members;
  if (!c.cursor->Next(members) || members.id != int32_t(kChunkGroup) || members.subtype != int32_t(kMembersStream)) {
    c.cursor->Rewind(mark);
    return 0;
  }
  // Members that are groups come back into this method, so the limit bounds the recursion on a
  // damaged or hostile nesting: a group met at depth 32 that has members ends the stream with an
  // error.
  if (c.depth >= kMaxNesting) return kChunkPastEnd;
  ChunkCursor inner(members.data, members.size, c.swap);
  ChunkCursor* outer = c.cursor;
  // Objects that look behind themselves, such as nested groups and list boxes, do so through the
  // context's cursor, so it must point into the members while they are read. It is put back before
  // any return, because the inner cursor dies with this call.
  c.cursor = &inner;
  ++c.depth;
  ChunkHeader chunk;
  int32_t err = 0;
  while (err >= 0 && inner.Next(chunk)) err = ReadStreamChunk(c, chunk, firstMember, lastMember, this);
  --c.depth;
  c.cursor = outer;
  // Reading the members may have left one of them here; once they are done, the group is again the
  // last object read.
  c.lastRead = this;
  if (err < 0) return err;
  // Next gives false both at a proper end and at a broken chunk; this tells the two apart.
  return inner.Damaged() ? kChunkPastEnd : 0;
}

// The members go directly behind the group's chunk, where ReadChunk looks for them. A group
// without members still gets an empty members stream, and the stream is closed before an error is
// returned.
int32_t GroupObject::WriteChunk(ObjectWriteContext& c) const {
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  Writable(this)->Fields(f);
  c.writer.End();
  c.writer.BeginGroup(kMembersStream);
  const int32_t err = WriteObjectChain(c, firstMember);
  c.writer.EndGroup();
  return err;
}

// Tells two layouts apart by length: if the chunk ends before the action byte, the actions are
// worked out from the older flag bits. Anything missing after that byte just keeps its value.
int32_t SubFormObject::ReadChunk(ObjectLoadContext&, ChunkFields& f) {
  bool ended = true;
  if (Bounds(f, bounds) && f.PString(name) && Look(f) && f.Word(borderStyle) && f.Word(subFormFlags) &&
      f.Word(tableNumber) && f.PString(detailFormName) && f.PString(listFormName) && f.Byte(resizing) &&
      f.Byte(sizeOption) && f.Byte(layer) && f.Byte(displayOption)) {
    uint8_t choice;
    ended = !f.Byte(actionCode);
    if (!ended && f.Byte(entryActionCode) && f.Byte(choice)) {
      displayChoice = choice;
      f.Flag(optionFlag) && f.Flag(userEditable);
    }
    // Codes outside the known ones fall back to 12 here and to 14 below, so a stored 7 becomes 12.
    if (actionCode != 0 && actionCode != 12 && actionCode != 30) actionCode = 12;
    if (entryActionCode != 0 && entryActionCode != 14) entryActionCode = 14;
  }
  if (ended) {
    // The older flags give the actions.
    const uint16_t old = subFormFlags;
    // Keeps bits 13 to 15 and 9 of the old word, sets bit 9 and clears the low byte. Old 0x1400
    // (bits 12 and 10) gives 0x0200, action 30 and display choice 1; old 0x1800 (bits 12 and 11)
    // takes the next branch and gives 0x1A00 with actions 12 and 14.
    subFormFlags = uint16_t((((old >> 8) & 0xE2) | 2) << 8);
    actionCode = entryActionCode = 0;
    displayChoice = 0;
    if (old & (1 << 11)) {
      subFormFlags = uint16_t((old & 0xE000) | 0x1A00);
      if (old & (1 << 12)) {
        actionCode = 12;
        entryActionCode = 14;
      }
    } else if (old & (1 << 10)) {
      actionCode = (old & (1 << 12)) ? 30 : 0;
      displayChoice = 1;
    }
  }
  // Bit 9 is set after reading whichever layout was found.
  subFormFlags |= 1 << 9;
  return 0;
}

// Repeats ReadChunk's order by hand, because reading has to branch on where the chunk ends; a
// field added to one must be added to the other. The action byte is written even when 0, so the
// result is never taken for the older layout. The display choice is narrowed to one byte.
int32_t SubFormObject::WriteChunk(ObjectWriteContext& c) const {
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  auto* s = Writable(this);
  uint8_t choice = uint8_t(displayChoice);
  Bounds(f, s->bounds) && f.PString(s->name) && s->Look(f) && f.Word(s->borderStyle) && f.Word(s->subFormFlags) &&
      f.Word(s->tableNumber) && f.PString(s->detailFormName) && f.PString(s->listFormName) && f.Byte(s->resizing) &&
      f.Byte(s->sizeOption) && f.Byte(s->layer) && f.Byte(s->displayOption) && f.Byte(s->actionCode) &&
      f.Byte(s->entryActionCode) && f.Byte(choice) && f.Flag(s->optionFlag) && f.Flag(s->userEditable);
  c.writer.End();
  return 0;
}

// Takes over what the attribute chunks before the object left in the context. A justification of
// 10 is kept as 0. Entry controls are replaced only when the context has some.
void EditableObject::TakeAttributes(const ObjectLoadContext& c) {
  font = c.font;
  if (font.justification == kJustificationDefault) font.justification = 0;
  foreColor = c.draw.foreColor;
  backColor = c.draw.backColor;
  helpTipParts[0] = helpTipParts[1] = 0;
  if (c.hasEntry) entryControls = c.entry;
}

void EditableObject::WriteDataHead(ObjectWriteContext& c) const {
  // Only the two colours belong to a data object, so the chunk is written only when they differ
  // from the current ones, and patterns and line settings are carried over unchanged.
  if (c.draw.foreColor != foreColor || c.draw.backColor != backColor) {
    DrawAttributes a = c.draw;
    a.foreColor = foreColor;
    a.backColor = backColor;
    c.WriteDraw(a);
  }
  c.WriteFontFor(font);
  if (!entryControls.empty()) c.writer.Chunk(TbFourCC("SATT"), entryControls);
}

// The format is followed by a zero byte when needed: "##" takes 3 bytes and gets one, "###" takes
// 4 and gets none, and an empty format takes 1 and gets one.
bool EditableObject::HeadFields(ChunkFields& f) {
  if (!Bounds(f, bounds) || !f.Flag(flags[kObjectFlag272]) || !f.Flag(flags[kObjectFlagNot260]) || !f.Word(extraWord) ||
      !f.Word(helpTip) || !f.Word(objectMethod) || !f.PString(format, kLongestFormat))
    return false;
  // The length byte and the characters make an even count.
  return ((format.size() + 1) & 1) == 0 || f.Zeros(1);
}

bool EditableObject::SharedTail(ChunkFields& f) {
  uint32_t low = events[0];
  // An object read without its events is written without them (and what follows them), so that the
  // runtime goes on giving it the events of its kind.
  if (!f.PString(name) || (!f.Reading() && !hasStoredEvents) || !f.Long(low)) return false;
  // Only the first event word stands here. The second is cleared until WholeEvents, further on in
  // the chunk, supplies both; a chunk that ends in between keeps the first word alone.
  if (f.Reading()) {
    hasStoredEvents = true;
    events[0] = low;
    events[1] = 0;
  }
  // Four flags share one byte: enterable and droppable give 1 + 8 = 9. The unpacking below also
  // runs when writing, where it puts back the same values.
  uint8_t b = uint8_t((flags[kObjectFlagEnterable] ? kDataEnterable : 0) | (flags[kObjectFlag248] ? kData248 : 0) |
                      (flags[kObjectFlagDraggable] ? kDataDraggable : 0) | (flags[kObjectFlagDroppable] ? kDataDroppable : 0));
  if (!f.Byte(b)) return false;
  flags[kObjectFlagEnterable] = b & kDataEnterable;
  flags[kObjectFlag248] = b & kData248;
  flags[kObjectFlagDraggable] = b & kDataDraggable;
  flags[kObjectFlagDroppable] = b & kDataDroppable;
  // The help tip's parts are written only when the tip and both parts are set; they are taken
  // back only in the user-mode editor, which this program does not run.
  uint32_t parts = helpTip && helpTipParts[0] && helpTipParts[1]
                       ? (uint32_t(uint16_t(helpTipParts[0])) << 16) | uint16_t(helpTipParts[1])
                       : 0;
  return f.Byte(resizing) && f.Flag(flags[kObjectFlagVerticalBar]) && f.Long(parts) && f.Flag(transparent) &&
         f.Long(keyboardLayout);
}

// The events are prefixed by their byte count, 8. A block of another length is skipped whole so
// that the fields behind it stay in step, and the events SharedTail read remain.
bool EditableObject::WholeEvents(ChunkFields& f) {
  int32_t length = kStoredEventBytes;
  if (!f.Long(length)) return false;
  if (f.Reading() && length != kStoredEventBytes) return f.Skip(length);
  return f.Long(events[0]) && f.Long(events[1]);
}

bool FieldObject::Fields(ChunkFields& f) {
  // A local on purpose: the stored byte is read past and dropped, and 0 is written in its place.
  uint8_t defaultsFlag = 0;
  return HeadFields(f) && f.Word(fieldNumber) && f.Word(tableNumber) && f.Byte(defaultsFlag) && f.Byte(fieldOption) &&
         LookAndBorder(f) && SharedTail(f) && f.Flag(flags[kObjectFlagHorizontalBar]) && f.Byte(layer) && WholeEvents(f) &&
         f.Byte(displayOption) && f.Flag(optionFlag) && f.Flag(userEditable) && f.Flag(flags[kObjectFlag515]) &&
         f.Flag(flags[kObjectFlag516]);
}

int32_t FieldObject::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  TakeAttributes(c);
  lookNumber = 0;
  borderStyle = 0;
  Fields(f);
  // The flag stays false while the defaults are filled in, so a later write again leaves the
  // events out.
  if (!hasStoredEvents) {
    events[0] = kDefaultEvents;
    events[1] = 0;
  }
  // An object with a scroll bar is not kept transparent, whatever the chunk says.
  if (flags[kObjectFlagVerticalBar] || flags[kObjectFlagHorizontalBar]) transparent = false;
  return 0;
}

int32_t FieldObject::WriteChunk(ObjectWriteContext& c) const {
  WriteDataHead(c);
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  Writable(this)->Fields(f);
  c.writer.End();
  c.UseFont(font.font);
  return 0;
}

// Version 0 and below turn both flags on; versions 1 and 2 copy the enterable flag into the other;
// from 3 on the stored flags stand.
void FieldObject::UpgradeFromVersion(int16_t version) {
  if (version <= 0) flags[kObjectFlagEnterable] = flags[kObjectFlag248] = true;
  if (version <= 2) flags[kObjectFlag248] = flags[kObjectFlagEnterable];
}

bool VarObject::Fields(ChunkFields& f, bool* ended) {
  *ended = true;
  if (!HeadFields(f)) return false;
  // The variable's name: L bytes holding it as a length-prefixed string, L at least 8.
  uint8_t stored = uint8_t(std::max<size_t>(std::min<size_t>(variableName.size(), 31) + 1, kShortestStoredVariable));
  if (!f.Byte(stored)) return false;
  if (f.Reading()) {
    // Large enough for any length a byte can give, so even a block too long to be a name is read
    // past without overrunning. The name's own length byte is capped to the block.
    uint8_t bytes[256] = {};
    if (!f.Raw(bytes, stored)) return false;
    if (stored > 0 && stored <= kLongestStoredVariable) {
      // A five-byte name that begins with byte 1 or 7 has its other four bytes reversed in a
      // swapped form; ordinary names are left alone.
      if (f.Swapped() && bytes[0] == 5 && (bytes[1] == 1 || bytes[1] == 7)) std::reverse(bytes + 2, bytes + 6);
      variableName.assign(reinterpret_cast<const char*>(bytes + 1), std::min<int>(bytes[0], stored - 1));
    }
  } else {
    std::string padded(size_t(stored), '\0');
    padded[0] = char(std::min<size_t>(variableName.size(), 31));
    std::memcpy(padded.data() + 1, variableName.data(), size_t(uint8_t(padded[0])));
    f.Raw(padded.data(), stored);
  }
  int16_t defaultsWord = 0;
  if (!f.Long(objectType) || !f.Long(optionValue) || !f.Flag(interprocess) || !f.Byte(optionByte2) ||
      !f.Flag(flag511) || !f.Byte(optionByte1) || !f.Word(defaultsWord) || !f.Raw(shortcutModifiers, 2) ||
      !f.Word(shortcutKey))
    return false;
  // The stored option bytes are read only to keep the place; the object starts with both at 0.
  if (f.Reading()) optionByte1 = optionByte2 = 0;
  uint8_t marker = 1;
  // Getting past the marker byte is what makes a chunk count as not ended. An object written
  // without its events stops in SharedTail and so reads back as ended.
  if (!LookAndBorder(f) || !SharedTail(f) || !f.Flag(scrollBarHidden) || !f.Byte(marker)) return false;
  *ended = false;
  return f.Flag(flags[kObjectFlagHorizontalBar]) && f.Byte(layer) && WholeEvents(f) && f.Byte(displayOption) &&
         f.Flag(flag510) && f.Flag(optionFlag) && f.Flag(userEditable) && f.Flag(flags[kObjectFlag515]) &&
         f.Flag(flags[kObjectFlag516]) && f.Byte(dataType);
}

int32_t VarObject::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  TakeAttributes(c);
  lookNumber = 0;
  borderStyle = 0;
  bool ended;
  Fields(f, &ended);
  // Only a chunk that ended early, of type 23 and without a border, is given border 1; in a full
  // chunk a border of 0 is kept.
  if (ended && objectType == 23 && borderStyle == 0) borderStyle = 1;
  if (!hasStoredEvents) {
    events[0] = kDefaultEvents;
    events[1] = 0;
  }
  if (flags[kObjectFlagVerticalBar] || flags[kObjectFlagHorizontalBar]) transparent = false;
  return 0;
}

int32_t VarObject::WriteChunk(ObjectWriteContext& c) const {
  WriteDataHead(c);
  Open(c, ChunkType());
  ChunkFields f = c.writer.Fields();
  bool ended;
  Writable(this)->Fields(f, &ended);
  c.writer.End();
  // The choice list is a chunk of its own, so it can only follow once the object's chunk is
  // closed.
  if (!choiceData.empty()) c.writer.Chunk(TbFourCC("DfSt"), choiceData);
  c.UseFont(font.font);
  return 0;
}

void VarObject::UpgradeFromVersion(int16_t version) {
  if (version <= 0) flags[kObjectFlagEnterable] = true;
  if (version <= 2) {
    // Copied before the enterable flag may be cleared below. At version 1, an enterable object of
    // type 5 ends with this flag on and enterable off, while one of type 11 keeps both.
    flags[kObjectFlag248] = flags[kObjectFlagEnterable];
    static constexpr uint32_t kKeepEntry[] = {0, 1, 11, 21, 23, 25, 26};
    if (std::find(std::begin(kKeepEntry), std::end(kKeepEntry), objectType) == std::end(kKeepEntry))
      flags[kObjectFlagEnterable] = false;
  }
}

int32_t VLayoutGrid::ReadChunk(ObjectLoadContext& c, ChunkFields& f) {
  TakeAttributes(c);
  chunkData.assign(size_t(f.Left()), 0);
  // A second reader from the same start, taken before Raw moves the first to the end: the whole
  // chunk is kept as bytes, and the few fields needed here are picked out of the copy.
  ChunkFields copy = f;
  f.Raw(chunkData.data(), int32_t(chunkData.size()));
  int16_t look = 0;
  Bounds(copy, bounds) && copy.PString(name) && copy.Word(look) && copy.Word(borderStyle);
  lookNumber = look;
  if (c.swap) return kChunkNoMemory;  // its grid's chunks would have to be turned over one by one
  if (!c.cursor) return 0;
  // The grid's chunks: 'GRID' and each column's run up to its 'GCLM'.
  constexpr int32_t kGridChunk = int32_t(TbFourCC("GRID")), kColumnChunk = int32_t(TbFourCC("GCLM"));
  ChunkHeader chunk;
  const int32_t mark = c.cursor->Mark();
  if (!c.cursor->Next(chunk) || chunk.id != kGridChunk || chunk.size < 4) {
    c.cursor->Rewind(mark);
    return kChunkPastEnd;
  }
  int32_t columns;
  std::memcpy(&columns, chunk.data, 4);
  // The column count decides how many chunks the loop below collects, so a count out of range is
  // refused before anything is stored.
  if (columns < 0 || columns > INT16_MAX) return kChunkPastEnd;
  int32_t closed = 0;
  for (;;) {
    // The eight bytes before the data are the chunk's header, kept along with it. An odd size gets
    // its padding byte again: a chunk of 5 bytes is stored as 8 + 5 + 1 = 14.
    const uint8_t* start = chunk.data - 8;
    gridChunks.insert(gridChunks.end(), start, start + 8 + chunk.size);
    if (chunk.size & 1) gridChunks.push_back(0);
    if (chunk.id == kColumnChunk) ++closed;
    // With 0 columns only the 'GRID' chunk is kept. With 2, everything up to and including the
    // second 'GCLM' is; running out of chunks or meeting a group before that is an error.
    if (closed >= columns) return 0;
    if (!c.cursor->Next(chunk) || chunk.id == int32_t(kChunkGroup)) return kChunkPastEnd;
  }
}

int32_t VLayoutGrid::WriteChunk(ObjectWriteContext& c) const {
  WriteDataHead(c);
  std::vector<uint8_t> data = chunkData;
  // Only the bounds are put back, over the first eight bytes; a changed name, look or border is
  // not written into the kept data.
  if (data.size() >= 8) {
    const int16_t b[4] = {bounds.top, bounds.left, bounds.bottom, bounds.right};
    std::memcpy(data.data(), b, 8);
  }
  c.writer.Chunk(ChunkType(), data);
  // These already carry their headers and padding, so they are appended as plain bytes and not
  // through Chunk, which would wrap them once more.
  c.writer.Bytes().insert(c.writer.Bytes().end(), gridChunks.begin(), gridChunks.end());
  return 0;
}
