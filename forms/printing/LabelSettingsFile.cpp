// The reader fills a copy of the label and adopts it only when the whole form was read, so a form
// cut short or damaged anywhere changes nothing. Every count and length comes from a chunk whose
// size the IFF layer has bounded by the bytes that remain. Stored bounds are moved by (-70, -18)
// (version 6: -45 across), as the older editors kept them.
#include "forms/printing/LabelSettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "forms/printing/LabelModel.h"
#include "forms/printing/LegacyLabelSettings.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Four-character chunk ids. PICT, FFTS and TEXT hold the parts of an object that vary in length
// and belong to the Elem that follows them.
constexpr int32_t kLabelFormType = int32_t(TbFourCC("ETIQ"));
constexpr int32_t kDescChunk = int32_t(TbFourCC("Desc"));
constexpr int32_t kBlocChunk = int32_t(TbFourCC("Bloc"));
constexpr int32_t kPrintChunk = int32_t(TbFourCC("PRNT"));
constexpr int32_t kPictureChunk = int32_t(TbFourCC("PICT"));
constexpr int32_t kFieldsChunk = int32_t(TbFourCC("FFTS"));
constexpr int32_t kTextChunk = int32_t(TbFourCC("TEXT"));
constexpr int32_t kElemChunk = int32_t(TbFourCC("Elem"));

constexpr int16_t kLabelFileReadMessage = 71;  // of the error messages: the file cannot be read
// Version 6 keeps text and up to five field pairs inside Elem. Version 65 has them in TEXT and
// FFTS chunks but still carries the 120-byte print record inside Bloc. Both are read; writing uses
// kLabelFormVersion.
constexpr int16_t kOldVersion = 6, kMiddleVersion = 65;
constexpr int32_t kBlocSize = 490;
constexpr int32_t kOldPrintRecordSize = 120;
constexpr int32_t kElemSize = 151;
constexpr int32_t kOldElemSize = 423;
constexpr int32_t kOldFieldPairs = 5;
constexpr int32_t kPictureHeadSize = 10;  // the size word and the frame, read as words
constexpr int16_t kShiftAcross = 70, kShiftDown = 18, kOldShiftAcross = 45;
// The unit is stored three higher than it is held: a stored 3 is read as 0, and a unit of -1 is
// written as 2.
constexpr int32_t kUnitOffset = 3;
// The sums list the fields in stored order. Bloc is seven rectangles (56), four mode bytes,
// sixteen words (32), three names of 42, three longs (12), the unit (4) and the file name (256). A
// field added to a chunk must be added to its writer, its reader and its sum alike.
static_assert(56 + 4 + 32 + 3 * 42 + 12 + 4 + 256 == kBlocSize);
static_assert(8 + 16 + 1 + 2 + 42 + 42 + 24 + 16 == kElemSize);
static_assert(8 + 16 + 1 + 256 + 42 + 42 + 22 + 4 * kOldFieldPairs + 16 == kOldElemSize);

// A chunk's bytes in the host's order.
class ChunkBytes {
 public:
  // The type of the argument decides how many bytes are stored, so callers cast wherever the type
  // could differ from the field's width.
  template <typename T>
  void Put(T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    fBytes.insert(fBytes.end(), p, p + sizeof(T));
  }
  void PutRect(const TbRect& r) {
    for (int16_t v : {r.top, r.left, r.bottom, r.right}) Put(v);
  }
  void PutBytes(const void* data, size_t count) {
    const auto* p = static_cast<const uint8_t*>(data);
    fBytes.insert(fBytes.end(), p, p + count);
  }
  // A length-prefixed text in a field of size bytes, the length byte included.
  void PutText(const std::string& text, size_t size) {
    // The text is cut to leave room for the length byte: in a field of 42, a name of 50 characters
    // is stored as length 41 and its first 41 characters. Fields of at most 256 keep the length
    // within one byte.
    const size_t length = std::min(text.size(), size - 1);
    fBytes.push_back(uint8_t(length));
    PutBytes(text.data(), length);
    // Zeros fill the rest so that the next field starts at its fixed offset: "abc" in a field of
    // 42 takes 1 + 3 + 38 bytes.
    fBytes.insert(fBytes.end(), size - 1 - length, 0);
  }
  int32_t PutChunk(IFFContext* c, int32_t id) const { return IFFPutChunk(c, id, int32_t(fBytes.size()), fBytes.data()); }

 private:
  std::vector<uint8_t> fBytes;
};

// Must put the fields in the order in which Reader::Bloc takes them, since nothing in the chunk
// marks where one begins. The preview and editing areas, the tool and the drop state keep their
// places here although the reader resets them.
ChunkBytes BlocOf(const LabelRecord& l) {
  ChunkBytes b;
  for (const TbRect* r : {&l.verticalPreviewArea, &l.horizontalPreviewArea, &l.paperRect, &l.pageRect, &l.labelsArea,
                          &l.labelRect, &l.editingArea})
    b.PutRect(*r);
  for (uint8_t v : {l.sizeMode, l.orientation, l.fillOrder, l.methodMode}) b.Put(v);
  for (int16_t v : {l.currentTool, l.dropTarget, l.pendingProperties, l.labelWidth, l.labelHeight, l.firstLabel,
                    l.labelsDown, l.labelsAcross, l.topMargin, l.bottomMargin, l.leftMargin, l.rightMargin,
                    l.horizontalGap, l.verticalGap, l.labelsPerRecord, l.layoutFormNumber})
    b.Put(v);
  b.PutText(l.layoutFormName, kLabelNameSize);
  b.PutText(l.reservedText, kLabelNameSize);
  b.PutText(l.methodName, kLabelNameSize);
  for (int32_t v : l.reservedValues) b.Put(v);
  b.Put(int32_t(l.unit + kUnitOffset));
  b.PutText(l.fileName, kLabelFileNameSize);
  return b;
}

ChunkBytes ElemOf(const LabelObject& o) {
  ChunkBytes b;
  // The opposite of the move in Reader::Elem: an object at left 100, top 50 is stored at left 30,
  // top 32, and comes back to 100, 50.
  b.PutRect(TbRect{int16_t(o.bounds.top - kShiftDown), int16_t(o.bounds.left - kShiftAcross),
                   int16_t(o.bounds.bottom - kShiftDown), int16_t(o.bounds.right - kShiftAcross)});
  b.PutBytes(o.framePattern, 8);
  b.PutBytes(o.fillPattern, 8);
  b.Put(o.textStyle);
  // Only a count, capped to fit a word; the whole text goes into the TEXT chunk. For a text of
  // 40000 bytes this says 32767, which does no harm because the reader takes the length from the
  // chunk's size.
  b.Put(int16_t(std::min<size_t>(o.text.size(), INT16_MAX)));
  b.PutText(o.format, kLabelNameSize);
  b.PutText(o.fontName, kLabelNameSize);
  for (int16_t v : {o.fontNumber, o.lineThickness, o.frameColor, o.frameBackColor, o.reserved, o.fontSize,
                    o.justification, o.kind, o.fillColor, o.fillBackColor, o.fieldType, int16_t(o.fields.size())})
    b.Put(v);
  for (int32_t v : o.reservedValues) b.Put(v);
  return b;
}

// The optional chunks must come before Elem: the reader holds them until an Elem arrives and gives
// them to that object. Empty parts write no chunk. The first error stops the object and is
// returned.
int32_t WriteObject(IFFContext* form, const LabelObject& o) {
  int32_t r = 0;
  if (o.kind == kLabelPicture && !o.picture.empty())
    r = IFFPutChunk(form, kPictureChunk, int32_t(o.picture.size()), o.picture.data());
  if (!r && !o.fields.empty()) {
    ChunkBytes f;
    for (const LabelField& field : o.fields) {
      f.Put(field.table);
      f.Put(field.field);
    }
    r = f.PutChunk(form, kFieldsChunk);
  }
  if (!r && !o.text.empty()) r = IFFPutChunk(form, kTextChunk, int32_t(o.text.size()), o.text.data());
  return r ? r : ElemOf(o).PutChunk(form, kElemChunk);
}

// Desc has to come first because the reader passes over everything until it has accepted one. With
// objects declared, reading stops at the last Elem, so Bloc and the print record are written ahead
// of the objects.
int32_t WriteChunks(IFFContext* form, const LabelRecord& label) {
  ChunkBytes desc;
  // The version and the count must both be 16 bits wide, as Desc reads them back as two words.
  desc.Put(kLabelFormVersion);
  desc.Put(label.ObjectCount());
  int32_t r = desc.PutChunk(form, kDescChunk);
  if (!r) r = BlocOf(label).PutChunk(form, kBlocChunk);
  if (!r && !label.printRecord.empty())
    r = IFFPutChunk(form, kPrintChunk, int32_t(label.printRecord.size()), label.printRecord.data());
  // Objects are numbered from 1; slot 0 of the vector is not an object and is not written.
  for (int16_t i = 1; i <= label.ObjectCount() && !r; ++i) r = WriteObject(form, label.objects[size_t(i)]);
  return r;
}

// Reading.

int32_t Remaining(const IFFContext* c) { return c->size - c->bytesSoFar; }

// Takes the words in PutRect's order: top, left, bottom, right. The rectangle is left as it was
// when the read fails.
int32_t ReadRect(IFFContext* c, TbRect* r) {
  int16_t v[4] = {0, 0, 0, 0};
  const int32_t answer = IFFReadChunkWords(c, v, 8);
  if (!answer) *r = TbRect{v[0], v[1], v[2], v[3]};
  return answer;
}

// Consumes the whole field whatever the text's length. The size must not exceed
// kLabelFileNameSize, the size of the buffer. A length byte too large for the field is cut down:
// 200 in a field of 42 gives 41 characters.
int32_t ReadText(IFFContext* c, std::string* text, size_t size) {
  uint8_t bytes[kLabelFileNameSize];
  const int32_t r = IFFReadChunkBytes(c, bytes, int32_t(size));
  if (!r) text->assign(reinterpret_cast<const char*>(bytes + 1), std::min<size_t>(bytes[0], size - 1));
  return r;
}

// What is carried from chunk to chunk while a form is read. The label here is the working copy;
// picture, text and fields wait with their have flags for the next Elem.
struct Reader {
  LabelRecord label;
  int16_t version = 0;
  int16_t declared = 0;
  // Set once a Desc with a known version and a count in range was read. Without it no other chunk
  // is used and the caller's label stays as it was.
  bool accepted = false;
  // Ends the loop in ReadForm: after the last declared object, after Bloc when no objects are
  // declared, or at a Desc that cannot be used.
  bool finished = false;
  bool printRead = false;
  std::vector<uint8_t> picture;
  std::string text;
  std::vector<LabelField> fields;
  bool havePicture = false, haveFields = false, haveText = false;

  int32_t Desc(IFFContext* c);
  int32_t Bloc(IFFContext* c);
  int32_t Elem(IFFContext* c);
  int32_t Chunk(IFFContext* c, int32_t id);
};

int32_t Reader::Desc(IFFContext* c) {
  int16_t v[2] = {0, 0};
  if (int32_t r = IFFReadChunkWords(c, v, 4)) return r;
  version = v[0];
  declared = v[1];
  // An unknown version or a count out of range is not reported as an error: reading ends, and when
  // no Desc was accepted before, ReadLabelForm returns 0 with the label unchanged.
  if ((version != kOldVersion && version != kMiddleVersion && version != kLabelFormVersion) || declared < 0 ||
      declared > kMostStoredLabelObjects) {
    finished = true;
    return 0;
  }
  accepted = true;
  // The working copy started with the caller's objects; they are removed here so that the form's
  // objects replace them instead of being added to them.
  DeleteAllObjects(label);
  label.objects.reserve(size_t(declared) + 1);
  return 0;
}

int32_t Reader::Bloc(IFFContext* c) {
  LabelRecord& l = label;
  int32_t r = 0;
  for (TbRect* rect : {&l.verticalPreviewArea, &l.horizontalPreviewArea, &l.paperRect, &l.pageRect, &l.labelsArea,
                       &l.labelRect, &l.editingArea})
    if (!r) r = ReadRect(c, rect);
  uint8_t modes[4] = {0, 0, 0, 0};
  if (!r) r = IFFReadChunkBytes(c, modes, 4);
  int16_t w[16] = {};
  if (!r) r = IFFReadChunkWords(c, w, 32);
  if (!r) r = ReadText(c, &l.layoutFormName, kLabelNameSize);
  if (!r) r = ReadText(c, &l.reservedText, kLabelNameSize);
  if (!r) r = ReadText(c, &l.methodName, kLabelNameSize);
  // The print record older versions kept here is dropped: the label's own comes from 'PRNT'.
  if (!r && version < kLabelFormVersion) r = IFFSkipBytes(c, kOldPrintRecordSize);
  if (!r) r = IFFReadChunkLongs(c, l.reservedValues, 12);
  int32_t unit = 0;
  if (!r) r = IFFReadChunkLongs(c, &unit, 4);
  if (!r) r = ReadText(c, &l.fileName, kLabelFileNameSize);
  if (r) return r;
  l.sizeMode = modes[0];
  l.orientation = modes[1];
  l.fillOrder = modes[2];
  l.methodMode = modes[3];
  int16_t* slots[] = {&l.currentTool, &l.dropTarget, &l.pendingProperties, &l.labelWidth, &l.labelHeight,
                       &l.firstLabel, &l.labelsDown, &l.labelsAcross, &l.topMargin, &l.bottomMargin,
                       &l.leftMargin, &l.rightMargin, &l.horizontalGap, &l.verticalGap, &l.labelsPerRecord,
                       &l.layoutFormNumber};
  // The slots stand in the order in which BlocOf writes the sixteen words; both lists must change
  // together.
  for (size_t i = 0; i < 16; ++i) *slots[i] = w[i];
  l.unit = unit - kUnitOffset;
  // The counts are kept in the ranges the sheet needs: the printing divides by them.
  l.labelsAcross = std::clamp<int16_t>(l.labelsAcross, 1, kMostLabelsAcross);
  l.labelsDown = std::clamp<int16_t>(l.labelsDown, 1, kMostLabelsDown);
  // Must follow the clamping of both counts, because their product is the upper limit: with 3
  // across and 8 down, a stored 30 becomes 24 and a stored 0 becomes 1.
  l.firstLabel = std::clamp<int16_t>(l.firstLabel, 1, int16_t(l.labelsAcross * l.labelsDown));
  l.labelsPerRecord = std::max<int16_t>(l.labelsPerRecord, 1);
  // These values were read only to get past them. They describe a running editor, so a loaded
  // label starts with fresh ones whatever the file holds.
  l.verticalPreviewArea = l.horizontalPreviewArea = l.editingArea = TbRect{};
  l.previewScale = l.editingZoom = 1.0;
  l.areaFocused = l.areaDrawn = l.previewDrawn = 0;
  l.currentTool = 1;
  l.dropTarget = l.pendingProperties = -1;
  // With no objects declared, no Elem will come to end the reading, and ReadForm would take the
  // end of the form for a damaged one.
  if (declared == 0) finished = true;
  return 0;
}

int32_t Reader::Elem(IFFContext* c) {
  LabelObject o;
  int32_t r = ReadRect(c, &o.bounds);
  if (!r) r = IFFReadChunkBytes(c, o.framePattern, 8);
  if (!r) r = IFFReadChunkBytes(c, o.fillPattern, 8);
  if (!r) r = IFFReadChunkBytes(c, &o.textStyle, 1);
  std::string oldText;
  int16_t textLength = 0;
  // Version 6 has the text itself here, in a field of 256 bytes. Later versions have a length
  // word, read only to step over it.
  if (!r) r = version == kOldVersion ? ReadText(c, &oldText, 256) : IFFReadChunkBytes(c, &textLength, 2);
  if (!r) r = ReadText(c, &o.format, kLabelNameSize);
  if (!r) r = ReadText(c, &o.fontName, kLabelNameSize);
  int16_t w[12] = {};
  // The twelfth word, the number of fields, is absent in version 6. Where present it is read but
  // not used: the size of FFTS gives the number.
  const int32_t words = version == kOldVersion ? 11 : 12;
  if (!r) r = IFFReadChunkWords(c, w, words * 2);
  std::vector<LabelField> oldFields;
  // All five pairs are read even after an empty one, so that the longs behind them are found at
  // their place. Pairs with table 0 are dropped: (3,1), (0,0), (3,5) and two more empty pairs give
  // two fields.
  for (int32_t p = 0; p < kOldFieldPairs && !r && version == kOldVersion; ++p) {
    int16_t pair[2] = {0, 0};
    r = IFFReadChunkWords(c, pair, 4);
    if (!r && pair[0] != 0) oldFields.push_back(LabelField{pair[0], pair[1]});
  }
  if (!r) r = IFFReadChunkLongs(c, o.reservedValues, 16);
  if (r) return r;
  int16_t* slots[] = {&o.fontNumber, &o.lineThickness, &o.frameColor, &o.frameBackColor, &o.reserved, &o.fontSize,
                       &o.justification, &o.kind, &o.fillColor, &o.fillBackColor, &o.fieldType};
  for (size_t i = 0; i < 11; ++i) *slots[i] = w[i];
  // The move depends on the version: a stored left of 30 becomes 75 in version 6, stays 30 in
  // version 65 and becomes 100 in the current one. Only the current version is moved down.
  const int16_t across = version == kOldVersion ? kOldShiftAcross : version == kLabelFormVersion ? kShiftAcross : 0;
  const int16_t down = version == kLabelFormVersion ? kShiftDown : 0;
  o.bounds = TbRect{int16_t(o.bounds.top + down), int16_t(o.bounds.left + across), int16_t(o.bounds.bottom + down),
                    int16_t(o.bounds.right + across)};
  // The kept blocks go to the objects that can hold them; the others are let go.
  if (havePicture && o.kind == kLabelPicture) o.picture = std::move(picture);
  if (version == kOldVersion) {
    if (o.kind == kLabelFieldObject) o.fields = std::move(oldFields);
    if (o.kind == kLabelStaticText || o.kind == kLabelFieldObject) o.text = oldText;
  } else {
    if (haveFields && o.kind == kLabelFieldObject) o.fields = std::move(fields);
    if (haveText && (o.kind == kLabelStaticText || o.kind == kLabelFieldObject)) o.text = std::move(text);
  }
  // Cleared whether or not this object took them; otherwise a picture stored ahead of a text
  // object would go to the next picture object.
  havePicture = haveFields = haveText = false;
  picture.clear();
  text.clear();
  this->fields.clear();
  o.selected = o.workMark = 0;
  label.objects.push_back(std::move(o));
  // Counts the objects actually added, so any Elem beyond the declared number is not read.
  if (label.ObjectCount() >= declared) finished = true;
  return 0;
}

// Sends a chunk to its reader. Chunks with other ids, and those ahead of an accepted Desc, are
// passed over without error.
int32_t Reader::Chunk(IFFContext* c, int32_t id) {
  if (id == kDescChunk) return Desc(c);
  if (!accepted) return 0;
  if (id == kBlocChunk) return Bloc(c);
  if (id == kPrintChunk) {
    if (printRead) return 0;
    // Set even for an empty chunk: an empty PRNT replaces the caller's print record by an empty
    // one, while a form without PRNT lets the caller keep its own. Only the first PRNT counts.
    printRead = true;
    label.printRecord.resize(size_t(Remaining(c)));
    return label.printRecord.empty() ? 0 : IFFReadChunkBytes(c, label.printRecord.data(), Remaining(c));
  }
  if (id == kPictureChunk) {
    picture.resize(size_t(Remaining(c)));
    // The head is rounded down to whole words: a chunk of 7 bytes has 6 read as words and the last
    // as a byte, and a longer picture has its first 10 read as words.
    const int32_t head = std::min(Remaining(c), kPictureHeadSize) & ~1;
    int32_t r = head > 0 ? IFFReadChunkWords(c, picture.data(), head) : 0;
    if (!r && Remaining(c) > 0) r = IFFReadChunkBytes(c, picture.data() + head, Remaining(c));
    havePicture = r == 0;
    return r;
  }
  if (id == kFieldsChunk && version >= kMiddleVersion) {
    // A field takes two words, a table and a field number, so a chunk of 14 bytes gives three
    // fields and its last two bytes are left unread.
    const int32_t pairs = Remaining(c) / 4;
    std::vector<int16_t> words(size_t(pairs) * 2);
    const int32_t r = pairs > 0 ? IFFReadChunkWords(c, words.data(), pairs * 4) : 0;
    fields.clear();
    for (int32_t p = 0; p < pairs && !r; ++p) fields.push_back(LabelField{words[size_t(2 * p)], words[size_t(2 * p + 1)]});
    haveFields = r == 0;
    return r;
  }
  if (id == kTextChunk) {
    std::string bytes(size_t(Remaining(c)), '\0');
    const int32_t r = bytes.empty() ? 0 : IFFReadChunkBytes(c, bytes.data(), int32_t(bytes.size()));
    text = std::move(bytes);
    haveText = r == 0;
    return r;
  }
  if (id == kElemChunk) return Elem(c);
  return 0;
}

// Accepts only a FORM of type ETIQ. The loop ends at the first error, when the reader has what it
// needs, or at the end of the group.
int32_t ReadForm(IFFContext* top, Reader& reader) {
  if (IFFGetChunkHeader(top) != int32_t(kIFFForm)) return kIFFNotIFF;
  if (top->subtype != kLabelFormType) return kIFFNotIFF;
  IFFContext form;
  int32_t r = IFFOpenReadGroup(top, &form);
  while (!r && !reader.finished) {
    const int32_t id = IFFGetChunkHeader(&form);
    if (id == kIFFEndOfGroup) break;
    // A negative id is an error code from the IFF layer. The ordinary end of the group was already
    // taken out above.
    r = id < 0 ? id : reader.Chunk(&form, id);
  }
  IFFCloseReadGroup(&form);
  // A form that ends before its declared objects is cut short.
  if (!r && reader.accepted && !reader.finished) r = kIFFDamaged;
  return r;
}

}  // namespace

// Builds the form in a memory handle. The output is filled only when all steps succeeded and is
// empty after a failure. The group must be ended before the outer level is closed, since the sizes
// were given as unknown at the start.
int32_t WriteLabelForm(const LabelRecord& label, std::vector<uint8_t>* out) {
  out->clear();
  TbHandle h = NewMemHandle(0);
  if (!h) return kIFFStreamFailed;
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  if (!stream) {
    DisposeMemHandle(h);
    return kIFFStreamFailed;
  }
  IFFContext top, form;
  int32_t r = IFFOpenWrite(stream, &top, kIFFSizeUnknown);
  if (!r) r = IFFStartWriteGroup(&top, int32_t(kIFFForm), kIFFSizeUnknown, kLabelFormType, &form);
  if (!r) r = WriteChunks(&form, label);
  if (!r) r = IFFEndWriteGroup(&form);
  if (!r) r = IFFCloseWriteGroup(&top);
  CloseChunkStream(stream);
  // The handle is dereferenced only now, after the last write, because its block may move as it
  // grows. The bytes are copied out before the handle is disposed of.
  if (!r) out->assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
  DisposeMemHandle(h);
  return r;
}

int32_t ReadLabelForm(const uint8_t* data, size_t size, LabelRecord* label) {
  // Checked before the size is narrowed to 32 bits for the handle.
  if (size > size_t(kMostLabelFileSize)) return kIFFDamaged;
  TbHandle h = NewMemHandle(int32_t(size));
  if (!h) return kIFFStreamFailed;
  if (size > 0) std::memcpy(*h, data, size);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  Reader reader;
  // Starting from the caller's label keeps the members that the form does not set. The print
  // record is emptied so that only the form's own can fill it.
  reader.label = *label;
  reader.label.printRecord.clear();
  IFFContext top;
  int32_t r = stream ? IFFOpenRead(stream, &top, nullptr) : kIFFStreamFailed;
  if (!r) r = ReadForm(&top, reader);
  if (stream) FreeChunkStream(stream);
  DisposeMemHandle(h);
  // No error but nothing accepted also returns 0, so a result of 0 does not prove that the label
  // was replaced.
  if (r < 0 || !reader.accepted) return r < 0 ? r : 0;
  if (!reader.printRead) reader.label.printRecord = label->printRecord;
  *label = std::move(reader.label);
  return 0;
}

// Returns 0, an IFF code when the form could not be built, or an errno value when the file could
// not be written.
int32_t SaveLabelSettingsFile(const std::string& path) {
  LabelRecord* label = ProgramLabel();
  if (!label) return kIFFRuleBroken;
  std::vector<uint8_t> bytes;
  if (int32_t r = WriteLabelForm(*label, &bytes)) return r;
  // Written beside the file under a temporary name and renamed over it once on disk, keeping the
  // old file's permissions.
  const std::string temporary = path + ".saving";
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  size_t done = 0;
  int32_t error = 0;
  while (done < bytes.size() && !error) {
    // A write may take fewer bytes than asked: if 600 of 1000 were written, the next round goes on
    // from byte 600. An interrupted call changes neither the count nor the error and is repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += size_t(n);
  }
  // The data must be on disk before the rename; otherwise a crash could leave the file's name on
  // incomplete contents.
  if (!error && ::fsync(fd) != 0) error = errno;
  // The descriptor is closed after an error too, and the first error is the one kept.
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The label takes the new name only after the rename succeeded. A path without a slash is used
  // whole, because npos + 1 is 0.
  label->fileName = path.substr(path.find_last_of('/') + 1);
  return 0;
}

// Returns 0 for bytes to be read as a form, kLabelFileLegacy for an older record, or an error with
// the bytes emptied. A failed open or read shows a message here; a file that is too large or ends
// early does not.
int32_t ReadLabelSettingsFile(const std::string& path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ShowErrorMessage(kLabelFileReadMessage, int16_t(-errno));
    return kLabelFileCannotOpen;
  }
  struct stat info {};
  int32_t answer = 0;
  // The size is checked before memory is taken for it.
  if (::fstat(fd, &info) != 0 || info.st_size < 0 || info.st_size > kMostLabelFileSize) {
    answer = kIFFDamaged;
  } else {
    bytes->resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes->size() && answer == 0) {
      const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ShowErrorMessage(kLabelFileReadMessage, int16_t(-errno));
      // Reading 0 bytes here means that the file is now shorter than fstat reported.
      if (n <= 0) answer = kIFFDamaged;
      else done += size_t(n);
    }
  }
  ::close(fd);
  if (answer != 0) {
    bytes->clear();
    return answer;
  }
  // The size alone decides: a file of exactly one of the two older record sizes is taken as legacy
  // without a look at its contents.
  return bytes->size() == size_t(kLegacyLabelSize) || bytes->size() == size_t(kShortLegacyLabelSize) ? kLabelFileLegacy : 0;
}

int32_t LoadLabelSettingsFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  const int32_t read = ReadLabelSettingsFile(path, &bytes);
  if (read == kLabelFileLegacy) {
    // An older fixed record: converted into the label rather than read as a form.
    if (ImportLegacyLabelSettings(bytes.data(), bytes.size()) != 0) return kLabelFileLegacy;
  } else if (read != 0) {
    return read;
  } else if (LoadLabelFromBlock(bytes.data(), bytes.size()) < 0) {
    return kIFFDamaged;
  }
  // The name comes from the path and replaces the one stored in the form, which may date from
  // before the file was saved under its present name.
  ProgramLabel()->fileName = path.substr(path.find_last_of('/') + 1);
  return 0;
}

// Returns the number of bytes given, or -1 for a null block or a failed read. A label made here
// because there was none remains even when the read fails.
int32_t LoadLabelFromBlock(const uint8_t* data, size_t size) {
  if (!data) return -1;
  if (!ProgramLabel()) NewLabelRecord();
  if (ReadLabelForm(data, size, ProgramLabel()) != 0) return -1;
  return int32_t(std::min<size_t>(size, size_t(kMostLabelFileSize)));
}
