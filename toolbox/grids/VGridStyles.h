// The three small records that say how the cells of a grid column or header look: the background of
// alternate rows (VGridColor), the font with its alignment and text colour (VGridFont) and the display
// formats by kind of value (VGridFormat). The property setters change one attribute of many columns at
// once, so each record copies by a mask of attributes; each has an equality test, a stream form (inside
// a form's stored grid) and a chunk form (the grid copied to the clipboard).
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VStream;
class VString;
struct IFFContext;

class VGridColor : public VObject {
 public:
  enum : int32_t { kEven = 0x01, kOdd = 0x02 };
  VGridColor() = default;
  VGridColor(const VGridColor& source, int32_t mask) { CopyFrom(source, mask); }
  VGridColor(const VGridColor& source) : VObject() { CopyFrom(source, -1); }
  VGridColor& operator=(const VGridColor& source) {
    CopyFrom(source, -1);
    return *this;
  }
  bool operator==(const VGridColor& other) const {
    return evenRowColor == other.evenRowColor && oddRowColor == other.oddRowColor;
  }

  void SetColors(int32_t even, int32_t odd) {
    evenRowColor = even;
    oddRowColor = odd;
  }
  void GetColors(int32_t* even, int32_t* odd) const {
    *even = evenRowColor;
    *odd = oddRowColor;
  }
  void SetEvenRowColor(int32_t color) { evenRowColor = color; }
  void SetOddRowColor(int32_t color) { oddRowColor = color; }
  int32_t GetEvenRowColor() const { return evenRowColor; }
  int32_t GetOddRowColor() const { return oddRowColor; }
  // The background of a row (rows count from 1); negative when none is given.
  int32_t ColorOfRow(int32_t row) const { return row % 2 == 0 ? evenRowColor : oddRowColor; }
  void CopyFrom(const VGridColor& source, int32_t mask);

  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
  // The chunk form: a chunk of the record's code in the open group; reading starts in the chunk the
  // caller reached. The first failing step's code, 0 when done.
  int32_t WriteChunk(IFFContext* context) const;
  int32_t ReadChunk(IFFContext* context);

 private:
  int32_t evenRowColor = -2;
  int32_t oddRowColor = -2;
};

class VGridFont : public VObject {
 public:
  enum : int32_t {
    kStyleSheet = 0x01,
    kFontNumber = 0x02,
    kSize = 0x04,
    kBold = 0x08,
    kItalic = 0x10,
    kUnderline = 0x20,
    kColor = 0x40,
    kAlignment = 0x80,
  };
  enum : uint8_t { kBoldBit = 1, kItalicBit = 2, kUnderlineBit = 4 };
  VGridFont() = default;
  VGridFont(const VGridFont& source, int32_t mask) { CopyFrom(source, mask); }
  VGridFont(const VGridFont& source) : VObject() { CopyFrom(source, -1); }
  VGridFont& operator=(const VGridFont& source) {
    CopyFrom(source, -1);
    return *this;
  }
  bool operator==(const VGridFont& other) const;
  bool operator!=(const VGridFont& other) const { return !(*this == other); }

  void SetStyleSheet(int16_t sheet) { fStyleSheet = sheet; }
  void SetFontNumber(int16_t number) { fFontNumber = number; }
  void SetSize(int16_t size) { fSize = size; }
  void SetBold(bool on) { SetBit(kBoldBit, on); }
  void SetItalic(bool on) { SetBit(kItalicBit, on); }
  void SetUnderline(bool on) { SetBit(kUnderlineBit, on); }
  void SetColor(int32_t color) { fColor = color; }
  void SetAlignment(int32_t alignment) { fAlignment = alignment; }
  // The font number the porting layer gives the name (0 for a name it does not know).
  void SetFontName(const VString& name);
  int16_t GetStyleSheet() const { return fStyleSheet; }
  int16_t GetFontNumber() const { return fFontNumber; }
  int16_t GetSize() const { return fSize; }
  uint8_t GetStyle() const { return fStyle; }
  bool IsBold() const { return (fStyle & kBoldBit) != 0; }
  bool IsItalic() const { return (fStyle & kItalicBit) != 0; }
  bool IsUnderline() const { return (fStyle & kUnderlineBit) != 0; }
  int32_t GetColor() const { return fColor; }
  int32_t GetAlignment() const { return fAlignment; }
  void GetFontName(VString& name) const;
  void CopyFrom(const VGridFont& source, int32_t mask);
  // Merges the font's style sheet into it: its font and size taken, its faces added (none taken
  // away); the mask of what changed, 0 without a style sheet.
  int32_t ApplyStyleSheet();

  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
  // The chunk form: a chunk of the record's code in the open group; reading starts in the chunk the
  // caller reached. The first failing step's code, 0 when done.
  int32_t WriteChunk(IFFContext* context) const;
  int32_t ReadChunk(IFFContext* context);

 private:
  void SetBit(uint8_t bit, bool on) { fStyle = on ? uint8_t(fStyle | bit) : uint8_t(fStyle & ~bit); }

  int16_t fStyleSheet = -1;
  int16_t fFontNumber = 1;
  int16_t fSize = 9;
  uint8_t fStyle = 0;
  int32_t fAlignment = 0;
  int32_t fColor = -1;
};

class VGridFormat : public VObject {
 public:
  enum : int32_t {
    kTextFormat = 0x001,
    kNumberFormat = 0x002,
    kDateFormat = 0x004,
    kTimeFormat = 0x008,
    kPictureFormat = 0x010,
    kBooleanDisplay = 0x020,
    kTrueText = 0x040,
    kFalseText = 0x080,
    kCheckBoxTitle = 0x100,
  };
  enum : uint8_t { kBooleanAsText = 1, kBooleanAsCheckBox = 2 };
  static constexpr int32_t kMostCharacters = 80;
  VGridFormat() = default;
  VGridFormat(const VGridFormat& source, int32_t mask) { CopyFrom(source, mask); }
  VGridFormat(const VGridFormat& source) : VObject() { CopyFrom(source, -1); }
  VGridFormat& operator=(const VGridFormat& source) {
    CopyFrom(source, -1);
    return *this;
  }
  bool operator==(const VGridFormat& other) const;
  bool operator!=(const VGridFormat& other) const { return !(*this == other); }

  // Texts longer than 80 characters are cut there.
  void SetTextFormat(const VString& text) { Assign(textFormat, text); }
  void SetNumberFormat(const VString& text) { Assign(numberFormat, text); }
  void SetTrueText(const VString& text) { Assign(trueText, text); }
  void SetFalseText(const VString& text) { Assign(falseText, text); }
  void SetCheckBoxTitle(const VString& text) { Assign(checkBoxTitle, text); }
  void SetDateFormat(uint8_t format) { dateFormat = format; }
  void SetTimeFormat(uint8_t format) { timeFormat = format; }
  void SetPictureFormat(uint8_t format) { pictureFormat = format; }
  void SetBooleanDisplay(uint8_t display) { booleanDisplay = display; }
  void GetTextFormat(VString& text) const;
  void GetNumberFormat(VString& text) const;
  void GetTrueText(VString& text) const;
  void GetFalseText(VString& text) const;
  void GetCheckBoxTitle(VString& text) const;
  uint8_t GetDateFormat() const { return dateFormat; }
  uint8_t GetTimeFormat() const { return timeFormat; }
  uint8_t GetPictureFormat() const { return pictureFormat; }
  uint8_t GetBooleanDisplay() const { return booleanDisplay; }
  void CopyFrom(const VGridFormat& source, int32_t mask);

  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
  // The chunk form: a chunk of the record's code in the open group; reading starts in the chunk the
  // caller reached. The first failing step's code, 0 when done.
  int32_t WriteChunk(IFFContext* context) const;
  int32_t ReadChunk(IFFContext* context);

 private:
  static void Assign(VStr<kMostCharacters>& to, const VString& from);

  VStr<kMostCharacters> textFormat;
  VStr<kMostCharacters> numberFormat;
  uint8_t dateFormat = 1;
  uint8_t timeFormat = 1;
  uint8_t pictureFormat = 1;
  uint8_t booleanDisplay = 1;
  VStr<kMostCharacters> trueText;
  VStr<kMostCharacters> falseText;
  VStr<kMostCharacters> checkBoxTitle;
};

// The application-wide defaults that stand in for a column or header without a record of its own.
void GetDefaultColumnFont(VGridFont& font);
void GetDefaultHeaderFont(VGridFont& font);

// Chunk strings: a 32-bit count, the UTF-16 characters and a zero character (none for 0); the reader
// holds the count to the chunk's remaining bytes. The bytes a chunk has left to read.
int32_t WriteGridChunkText(IFFContext* context, const VString& text);
int32_t ReadGridChunkText(IFFContext* context, VString& text);
int32_t GridChunkRemaining(const IFFContext* context);
void SetDefaultColumnFont(const VGridFont& font);
void SetDefaultHeaderFont(const VGridFont& font);
void GetDefaultFormat(VGridFormat& format);
void SetDefaultFormat(const VGridFormat& format);

// The alignment a font of alignment 0 takes for a value kind: right for numbers, times and dates, right
// for strings written right to left, left for the rest.
int32_t DefaultAlignment(int32_t valueKind, bool rightToLeft);
