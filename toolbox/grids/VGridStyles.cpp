/*
 * Holds the colours, font and display format of grid parts as plain values that can be copied in
 * part by a mask, and carries them through two stored forms. The stream form reports failure
 * through the stream's own error, while the chunk form returns the first non-zero result of the
 * IFF calls. In both, the reader must take the fields in exactly the order and sizes the writer
 * put them. Values read are brought back into range where a field has one, so that a damaged font
 * size or alignment becomes a default. The defaults for new columns and headers live in the
 * current grids state and are handed out as copies.
 */
#include "toolbox/grids/VGridStyles.h"

#include "toolbox/streams/IFFChunkStreams.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/grids/GridStyleSheetServices.h"
#include "toolbox/grids/GridsState.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/ValueCodes.h"

namespace {

bool Has(int32_t mask, int32_t bit) { return (mask & bit) != 0; }

}  // namespace

// Takes over only the colours whose bits are in the mask; the other keeps its value. The font and
// format versions follow the same rule.
void VGridColor::CopyFrom(const VGridColor& source, int32_t mask) {
  if (Has(mask, kEven)) evenRowColor = source.evenRowColor;
  if (Has(mask, kOdd)) oddRowColor = source.oddRowColor;
}

int32_t VGridColor::WriteToStream(VStream& stream, int32_t) const {
  stream.PutLong(evenRowColor).PutLong(oddRowColor);
  return stream.GetError();
}

int32_t VGridColor::ReadFromStream(VStream& stream, int32_t) {
  int32_t even = 0, odd = 0;
  // The colours are set together once both have been read, so a cut stream leaves the old pair in
  // place.
  if (stream.GetLongInto(&even) == 0 && stream.GetLongInto(&odd) == 0) SetColors(even, odd);
  return stream.GetError();
}

bool VGridFont::operator==(const VGridFont& other) const {
  return fStyleSheet == other.fStyleSheet && fFontNumber == other.fFontNumber && fSize == other.fSize &&
         fStyle == other.fStyle && fAlignment == other.fAlignment && fColor == other.fColor;
}

// The font lookup takes a Pascal string: a length byte and at most 255 one-byte characters. Longer
// names are cut, and a character from 256 up becomes a question mark.
void VGridFont::SetFontName(const VString& name) {
  unsigned char pascal[256] = {0};
  const int32_t n = name.GetLength() > 255 ? 255 : name.GetLength();
  for (int32_t i = 1; i <= n; ++i) {
    const char16_t c = name.GetUniChar(i);
    pascal[i] = c < 256 ? uint8_t(c) : uint8_t('?');
  }
  pascal[0] = uint8_t(n);
  int16_t number = 0;
  TbGetFontNumber(pascal, &number);
  fFontNumber = number;
}

void VGridFont::GetFontName(VString& name) const {
  unsigned char pascal[256] = {0};
  TbGetFontName(fFontNumber, pascal);
  name.Empty(false);
  // The first byte is the length, so the characters run from 1 to that number; a length of 0
  // leaves the name empty.
  for (int32_t i = 1; i <= pascal[0]; ++i) name.AppendUniChar(char16_t(pascal[i]));
}

void VGridFont::CopyFrom(const VGridFont& source, int32_t mask) {
  if (Has(mask, kStyleSheet)) fStyleSheet = source.fStyleSheet;
  if (Has(mask, kFontNumber)) fFontNumber = source.fFontNumber;
  if (Has(mask, kSize)) fSize = source.fSize;
  // Bold, italic and underline share one style byte but have a mask bit each, so one can be copied
  // without disturbing the other two.
  if (Has(mask, kBold)) SetBold(source.IsBold());
  if (Has(mask, kItalic)) SetItalic(source.IsItalic());
  if (Has(mask, kUnderline)) SetUnderline(source.IsUnderline());
  if (Has(mask, kColor)) fColor = source.fColor;
  if (Has(mask, kAlignment)) fAlignment = source.fAlignment;
}

// Three words, a style byte and two longs: 15 bytes, in the order ReadFromStream expects.
int32_t VGridFont::WriteToStream(VStream& stream, int32_t) const {
  stream.PutWord(fStyleSheet).PutWord(fFontNumber).PutWord(fSize).PutByte(fStyle).PutLong(fAlignment).PutLong(fColor);
  return stream.GetError();
}

// Brings the font into line with its style sheet and returns the mask bits of the parts that
// changed. The answer is 0 when there is no sheet (-1), when the service does not find it, or when
// nothing differs. A plain 9 point font under a bold 12 point sheet with the same font number
// gives kBold and kSize.
int32_t VGridFont::ApplyStyleSheet() {
  if (fStyleSheet == -1) return 0;
  int16_t number = 1, size = 0;
  uint8_t face = 0;
  if (!Installed<GridStyleSheetServices>().styleSheetFont(fStyleSheet, &number, &size, &face)) return 0;
  int32_t changed = 0;
  // Pairs each bit of the style byte with the mask bit that reports it; the two sets of constants
  // are separate.
  static constexpr struct {
    uint8_t bit;
    int32_t mask;
  } kFaces[] = {{kBoldBit, kBold}, {kItalicBit, kItalic}, {kUnderlineBit, kUnderline}};
  // Faces are only added: a bold font stays bold under a sheet that is not.
  for (const auto& f : kFaces)
    if ((face & f.bit) && !(fStyle & f.bit)) {
      fStyle = uint8_t(fStyle | f.bit);
      changed |= f.mask;
    }
  if (number != fFontNumber) {
    fFontNumber = number;
    changed |= kFontNumber;
  }
  // A sheet size of 0 leaves the font's own size alone.
  if (size > 0 && size != fSize) {
    fSize = size;
    changed |= kSize;
  }
  return changed;
}

int32_t VGridFont::ReadFromStream(VStream& stream, int32_t) {
  int16_t sheet = 0, number = 0, size = 0;
  uint8_t style = 0;
  int32_t alignment = 0, color = 0;
  // The condition stops at the first failed read, before any member is touched, so the font is
  // replaced whole or not at all.
  if (stream.GetWordInto(&sheet) || stream.GetWordInto(&number) || stream.GetWordInto(&size) ||
      stream.GetByteInto(&style) || stream.GetLongInto(&alignment) || stream.GetLongInto(&color))
    return stream.GetError();
  // Stored data may be damaged: sizes and alignments out of their range fall back to the defaults.
  fStyleSheet = sheet;
  fFontNumber = number;
  fSize = size > 0 ? size : 9;
  // Bits other than the three known faces are dropped.
  fStyle = uint8_t(style & (kBoldBit | kItalicBit | kUnderlineBit));
  fAlignment = alignment >= 0 && alignment <= 3 ? alignment : 0;
  fColor = color;
  return stream.GetError();
}

// Copies character by character up to the field's room. The target is emptied first, so from must
// not be the same string as to.
void VGridFormat::Assign(VStr<kMostCharacters>& to, const VString& from) {
  to.Empty(false);
  const int32_t n = from.GetLength() > kMostCharacters ? kMostCharacters : from.GetLength();
  for (int32_t i = 1; i <= n; ++i) to.AppendUniChar(from.GetUniChar(i));
}

void VGridFormat::GetTextFormat(VString& text) const { text = textFormat; }
void VGridFormat::GetNumberFormat(VString& text) const { text = numberFormat; }
void VGridFormat::GetTrueText(VString& text) const { text = trueText; }
void VGridFormat::GetFalseText(VString& text) const { text = falseText; }
void VGridFormat::GetCheckBoxTitle(VString& text) const { text = checkBoxTitle; }

bool VGridFormat::operator==(const VGridFormat& other) const {
  return textFormat.CompareTo(other.textFormat, 0) == 0 &&
         numberFormat.CompareTo(other.numberFormat, 0) == 0 &&
         trueText.CompareTo(other.trueText, 0) == 0 &&
         falseText.CompareTo(other.falseText, 0) == 0 &&
         checkBoxTitle.CompareTo(other.checkBoxTitle, 0) == 0 && dateFormat == other.dateFormat &&
         timeFormat == other.timeFormat && pictureFormat == other.pictureFormat &&
         booleanDisplay == other.booleanDisplay;
}

void VGridFormat::CopyFrom(const VGridFormat& source, int32_t mask) {
  if (Has(mask, kTextFormat)) textFormat = source.textFormat;
  if (Has(mask, kNumberFormat)) numberFormat = source.numberFormat;
  if (Has(mask, kDateFormat)) dateFormat = source.dateFormat;
  if (Has(mask, kTimeFormat)) timeFormat = source.timeFormat;
  if (Has(mask, kPictureFormat)) pictureFormat = source.pictureFormat;
  // The way booleans are shown and the texts used for them have separate bits, so either can be
  // copied without the other.
  if (Has(mask, kBooleanDisplay)) booleanDisplay = source.booleanDisplay;
  if (Has(mask, kTrueText)) trueText = source.trueText;
  if (Has(mask, kFalseText)) falseText = source.falseText;
  if (Has(mask, kCheckBoxTitle)) checkBoxTitle = source.checkBoxTitle;
}

int32_t VGridFormat::WriteToStream(VStream& stream, int32_t tag) const {
  textFormat.WriteToStream(stream, tag);
  numberFormat.WriteToStream(stream, tag);
  stream.PutByte(dateFormat).PutByte(timeFormat).PutByte(pictureFormat).PutByte(booleanDisplay);
  trueText.WriteToStream(stream, tag);
  falseText.WriteToStream(stream, tag);
  checkBoxTitle.WriteToStream(stream, tag);
  return stream.GetError();
}

// Unlike the font, the format is filled as it is read: after an error, the fields before the break
// already hold their new values.
int32_t VGridFormat::ReadFromStream(VStream& stream, int32_t tag) {
  // Each string is read into a wide buffer first: a stored text longer than a field is cut, never
  // written past it.
  VStr<255> text;
  auto readText = [&](VStr<kMostCharacters>& field) {
    text.ReadFromStream(stream, tag);
    // After a stream error the field keeps its old text.
    if (stream.GetError() == 0) Assign(field, text);
  };
  readText(textFormat);
  readText(numberFormat);
  uint8_t bytes[4] = {1, 1, 1, 1};
  for (uint8_t& b : bytes)
    if (stream.GetByteInto(&b)) return stream.GetError();
  dateFormat = bytes[0];
  timeFormat = bytes[1];
  pictureFormat = bytes[2];
  // Any stored value other than the check box one is taken as text, so the member holds one of
  // these two.
  booleanDisplay = bytes[3] == kBooleanAsCheckBox ? uint8_t(kBooleanAsCheckBox) : uint8_t(kBooleanAsText);
  readText(trueText);
  readText(falseText);
  readText(checkBoxTitle);
  return stream.GetError();
}

// These functions copy whole values to and from the current grids state. Changing a default
// therefore does not reach fonts or formats copied from it earlier.
void GetDefaultColumnFont(VGridFont& font) { font = CurrentGridsState().defaultColumnFont; }
void GetDefaultHeaderFont(VGridFont& font) { font = CurrentGridsState().defaultHeaderFont; }
void SetDefaultColumnFont(const VGridFont& font) { CurrentGridsState().defaultColumnFont = font; }
void SetDefaultHeaderFont(const VGridFont& font) { CurrentGridsState().defaultHeaderFont = font; }
void GetDefaultFormat(VGridFormat& format) { format = CurrentGridsState().defaultFormat; }
void SetDefaultFormat(const VGridFormat& format) { CurrentGridsState().defaultFormat = format; }

// Gives 1 for left and 2 for right. The range test relies on the value codes from kValueWord to
// kValueDate lying together. The writing direction matters only for strings: right to left turns a
// string's 1 into 2, while numbers stay right and other kinds left.
int32_t DefaultAlignment(int32_t valueKind, bool rightToLeft) {
  constexpr int32_t kLeft = 1, kRight = 2;
  if (valueKind >= kValueWord && valueKind <= kValueDate) return kRight;
  if (valueKind == kValueString) return rightToLeft ? kRight : kLeft;
  return kLeft;
}

// ---- Chunk forms

namespace {

// The writers put these identifiers in the chunk headers. The ReadChunk methods do not test them,
// so a caller must have matched the chunk to the type beforehand.
constexpr int32_t kColorChunk = int32_t(TbFourCC("GCLR"));
constexpr int32_t kFontChunk = int32_t(TbFourCC("GFON"));
constexpr int32_t kFormatChunk = int32_t(TbFourCC("GFOR"));

}  // namespace

int32_t GridChunkRemaining(const IFFContext* context) { return context->size - context->bytesSoFar; }

// A string in a chunk: a 32-bit count, the UTF-16 characters and a zero character (none for 0).
int32_t WriteGridChunkText(IFFContext* context, const VString& text) {
  const int32_t count = text.GetLength();
  if (int32_t r = IFFWriteBytes(context, &count, 4)) return r;
  if (count == 0) return 0;
  // The extra turn writes the closing zero. A text of two characters takes 4 + 3 * 2 = 10 bytes.
  for (int32_t i = 1; i <= count + 1; ++i) {
    const uint16_t c = i <= count ? uint16_t(text.GetUniChar(i)) : 0;
    if (int32_t r = IFFWriteBytes(context, &c, 2)) return r;
  }
  return 0;
}

// The count is held to the chunk's remaining bytes; characters past the field's room are read and dropped.
int32_t ReadGridChunkText(IFFContext* context, VString& text) {
  // A negative count is refused, as is one the chunk cannot hold: a count of 3 needs 8 more bytes
  // with its terminator. The size is worked out in 64 bits, since doubling a large damaged count
  // would overflow 32.
  int32_t count = 0;
  if (int32_t r = IFFReadChunkLongs(context, &count, 4)) return r;
  // An empty string is the count alone, with no terminator after it.
  if (count < 0 || (count > 0 && int64_t(count) * 2 + 2 > GridChunkRemaining(context))) return kIFFChunkTooShort;
  VStr<255> read;
  // All characters and the terminator are read even when they are not kept, so that the next field
  // starts at the right place. A count of 300 reads 301 words and keeps the first 255.
  for (int32_t i = 1; i <= count + (count > 0 ? 1 : 0); ++i) {
    uint16_t c = 0;
    if (int32_t r = IFFReadChunkWords(context, &c, 2)) return r;
    if (i <= count && i <= 255) read.AppendUniChar(char16_t(c));
  }
  text = read;
  return 0;
}


int32_t VGridColor::WriteChunk(IFFContext* context) const {
  // The size is not known when the header is written, so IFFPutChunkEnd must close the chunk after
  // the last field.
  if (int32_t r = IFFPutChunkHeader(context, kColorChunk, kIFFSizeUnknown)) return r;
  if (int32_t r = IFFWriteBytes(context, &evenRowColor, 4)) return r;
  if (int32_t r = IFFWriteBytes(context, &oddRowColor, 4)) return r;
  return IFFPutChunkEnd(context);
}

int32_t VGridColor::ReadChunk(IFFContext* context) {
  int32_t colors[2] = {0, 0};
  // The last argument counts bytes, not values: 8 for two colours.
  if (int32_t r = IFFReadChunkLongs(context, colors, 8)) return r;
  SetColors(colors[0], colors[1]);
  return 0;
}

int32_t VGridFont::WriteChunk(IFFContext* context) const {
  // The chunk keeps the alignment in one byte, where the stream form uses four; the valid values 0
  // to 3 fit. The chunk's body is thus 6 + 1 + 1 + 4 = 12 bytes.
  const uint8_t alignment = uint8_t(fAlignment & 0xFF);
  if (int32_t r = IFFPutChunkHeader(context, kFontChunk, kIFFSizeUnknown)) return r;
  const int16_t words[3] = {fStyleSheet, fFontNumber, fSize};
  if (int32_t r = IFFWriteBytes(context, words, 6)) return r;
  if (int32_t r = IFFWriteBytes(context, &fStyle, 1)) return r;
  if (int32_t r = IFFWriteBytes(context, &alignment, 1)) return r;
  if (int32_t r = IFFWriteBytes(context, &fColor, 4)) return r;
  return IFFPutChunkEnd(context);
}

int32_t VGridFont::ReadChunk(IFFContext* context) {
  int16_t words[3] = {0, 0, 0};
  uint8_t bytes[2] = {0, 0};
  int32_t color = 0;
  if (int32_t r = IFFReadChunkWords(context, words, 6)) return r;
  if (int32_t r = IFFReadChunkBytes(context, bytes, 2)) return r;
  if (int32_t r = IFFReadChunkLongs(context, &color, 4)) return r;
  // As the stream form: damaged sizes, styles and alignments fall back to what a font can be.
  fStyleSheet = words[0];
  fFontNumber = words[1];
  fSize = words[2] > 0 ? words[2] : 9;
  fStyle = uint8_t(bytes[0] & (kBoldBit | kItalicBit | kUnderlineBit));
  // The byte is unsigned, so only the upper bound needs testing: 7 becomes 0.
  fAlignment = bytes[1] <= 3 ? bytes[1] : 0;
  fColor = color;
  return 0;
}

int32_t VGridFormat::WriteChunk(IFFContext* context) const {
  if (int32_t r = IFFPutChunkHeader(context, kFormatChunk, kIFFSizeUnknown)) return r;
  if (int32_t r = WriteGridChunkText(context, textFormat)) return r;
  if (int32_t r = WriteGridChunkText(context, numberFormat)) return r;
  const uint8_t bytes[4] = {dateFormat, timeFormat, pictureFormat, booleanDisplay};
  if (int32_t r = IFFWriteBytes(context, bytes, 4)) return r;
  if (int32_t r = WriteGridChunkText(context, trueText)) return r;
  if (int32_t r = WriteGridChunkText(context, falseText)) return r;
  // The title must stay last, because ReadChunk accepts a chunk that ends just before it.
  if (int32_t r = WriteGridChunkText(context, checkBoxTitle)) return r;
  return IFFPutChunkEnd(context);
}

int32_t VGridFormat::ReadChunk(IFFContext* context) {
  VStr<255> text;
  // Reads through a buffer wider than the field, then lets Assign cut the text to the field's
  // room. A failed read returns its error and leaves the field as it was.
  auto readText = [&](VStr<kMostCharacters>& field) -> int32_t {
    if (int32_t r = ReadGridChunkText(context, text)) return r;
    Assign(field, text);
    return 0;
  };
  if (int32_t r = readText(textFormat)) return r;
  if (int32_t r = readText(numberFormat)) return r;
  uint8_t bytes[4] = {1, 1, 1, 1};
  if (int32_t r = IFFReadChunkBytes(context, bytes, 4)) return r;
  dateFormat = bytes[0];
  timeFormat = bytes[1];
  pictureFormat = bytes[2];
  booleanDisplay = bytes[3] == kBooleanAsCheckBox ? uint8_t(kBooleanAsCheckBox) : uint8_t(kBooleanAsText);
  if (int32_t r = readText(trueText)) return r;
  if (int32_t r = readText(falseText)) return r;
  // An older chunk ends before the check box's title, which then stays as it was.
  if (GridChunkRemaining(context) <= 0) return 0;
  return readText(checkBoxTitle);
}
