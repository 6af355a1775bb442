// VSharedUniString: the light UTF-16 string of the newer code. One pointer to a zero-terminated
// text with a header in front of it (reference count, length, capacity); copies share the buffer
// and a writer copies it first (copy on write). A locked buffer (count -1) is never shared, so a
// pointer from LockText stays valid and private. Every empty string points to one static empty
// buffer that is never written or freed. Positions are 0-based; -1 means absent. Allocation
// failures leave the string as it was or empty, never throw.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/porting/TbTypes.h"

// One argument of VSharedUniString::Format: a number (%d %i %u %o %x %X %c %p, and '*' widths), a
// real (%e %f %g %G) or a zero-terminated UTF-16 text (%s %S).
struct VSharedFormatArg {
  enum Kind { kNumber, kReal, kText } kind;
  int64_t number = 0;
  double real = 0.0;
  const char16_t* text = nullptr;
  VSharedFormatArg(int32_t n) : kind(kNumber), number(n) {}
  VSharedFormatArg(uint32_t n) : kind(kNumber), number(n) {}
  VSharedFormatArg(int64_t n) : kind(kNumber), number(n) {}
  VSharedFormatArg(double x) : kind(kReal), real(x) {}
  VSharedFormatArg(const char16_t* s) : kind(kText), text(s) {}
};

class VSharedUniString {
 public:
  VSharedUniString();
  VSharedUniString(const VSharedUniString& other);
  VSharedUniString(const char16_t* text);
  VSharedUniString(const char16_t* chars, int32_t count);
  VSharedUniString(char16_t c, int32_t repeat);
  explicit VSharedUniString(const char* ansi);
  ~VSharedUniString();

  VSharedUniString& operator=(const VSharedUniString& other);
  VSharedUniString& operator=(const char16_t* text);
  VSharedUniString& operator=(char16_t c);
  VSharedUniString& operator=(const char* ansi);
  void Assign(const char16_t* chars, int32_t count);

  // Buffer management.
  static char16_t* AllocateText(int32_t length);  // count 1, the length set, terminated there
  void Release();
  bool MakeUnique();
  bool PrepareOverwrite(int32_t n);
  char16_t* BeginWrite(int32_t minimum);
  void EndWrite(int32_t n);  // -1: the length of the zero-terminated text
  char16_t* SetLengthForWrite(int32_t n);
  char16_t* LockText();
  void UnlockText();
  void Compact();
  void MakeEmpty();

  int32_t GetLength() const { return Header(fText)[kLength]; }
  int32_t GetCapacity() const { return Header(fText)[kCapacity]; }
  int32_t GetRefCount() const { return Header(fText)[kRefCount]; }
  bool IsEmpty() const { return GetLength() == 0; }
  const char16_t* GetText() const { return fText; }
  char16_t operator[](int32_t i) const { return fText[i]; }
  bool SharesBufferWith(const VSharedUniString& other) const { return fText == other.fText; }

  // Concatenation.
  void Append(int32_t count, const char16_t* chars);
  void Append(char16_t c);
  void Append(const VSharedUniString& other);
  void Append(const char16_t* text);
  void Append(const char* ansi);
  static VSharedUniString Concat(const VSharedUniString& a, const VSharedUniString& b);
  static VSharedUniString Concat(const VSharedUniString& a, const char16_t* b);
  static VSharedUniString Concat(const char16_t* a, const VSharedUniString& b);
  static VSharedUniString Concat(const VSharedUniString& a, char16_t b);
  static VSharedUniString Concat(char16_t a, const VSharedUniString& b);

  // Substrings.
  VSharedUniString Mid(int32_t start, int32_t count) const;
  VSharedUniString Mid(int32_t start) const;
  VSharedUniString Left(int32_t count) const;
  VSharedUniString Right(int32_t count) const;
  VSharedUniString LeadingRun(const char16_t* set) const;

  // Searching.
  int32_t FindChar(char16_t c, int32_t start) const;
  int32_t FindChar(char16_t c) const;
  int32_t FindLastChar(char16_t c) const;
  int32_t FindText(const char16_t* text, int32_t start) const;
  int32_t FindText(const char16_t* text) const;
  int32_t FindTextNoCase(const VSharedUniString& other, int32_t start) const;
  int32_t FindAnyOf(const char16_t* set) const;

  // Editing.
  void SetCharAt(int32_t index, char16_t c);
  int32_t InsertChar(int32_t index, char16_t c);
  int32_t InsertText(int32_t index, const char16_t* text);
  int32_t DeleteRange(int32_t index, int32_t count);
  int32_t ReplaceChar(char16_t oldChar, char16_t newChar);
  int32_t RemoveChar(char16_t c);
  int32_t ReplaceText(const char16_t* oldText, const char16_t* newText);
  int32_t ReplaceText(const char* oldAnsi, const char* newAnsi);
  int32_t ReplaceTextNoCase(const VSharedUniString& oldText, const VSharedUniString& newText);
  void TrimEnd();
  void TrimStart();
  void TrimEnd(char16_t c);
  void TrimStart(char16_t c);
  void TrimEnd(const char16_t* set);
  void TrimStart(const char16_t* set);
  void ReverseText();

  int32_t ToLong() const;
  void Format(const char* format, std::initializer_list<VSharedFormatArg> arguments);
  void FormatList(const char* format, const VSharedFormatArg* arguments, int32_t count);

  // Conversions through the international manager.
  void AssignMacPString(const unsigned char* p);
  void AssignAnsiPString(const unsigned char* p);
  void AssignPString(const unsigned char* p, bool ansi);
  void AssignMacCString(const char* c);
  void AssignAnsiCString(const char* c);
  void AssignChars(const void* data, int32_t count, int32_t charSet);
  void AssignListString(int16_t listId, int16_t index);
  void ToAnsiPString(unsigned char* out, int32_t size) const;
  void ToMacPString(unsigned char* out, int32_t size) const;
  void ToAnsiCString(char* out, int32_t size) const;
  void ToMacCString(char* out, int32_t size) const;
  TbHandle ToMacTextHandle() const;

  // Embedded tags: a code c of 0 to 4, c data characters, the code again.
  int32_t SkipTags(int32_t index) const;
  int32_t IndexOfVisibleChar(int32_t n) const;
  int32_t CountVisibleCharsBefore(int32_t position) const;
  int32_t CountVisibleChars() const;
  int32_t FindCharOutsideTags(char16_t c, int32_t start) const;
  int32_t FindCharOutsideTags(char16_t c) const;
  void StripTags(VSharedUniString& out) const;

  // Markup tags: "<name;n>" (or "<!--name;n-->"), closing with "/" after "<".
  int32_t FindTag(int32_t start, const char16_t* name, int32_t* length, bool closing, int32_t* number,
                  bool commentForm) const;
  int32_t ExtractTagContent(int32_t start, const char16_t* name, int32_t* number, VSharedUniString& text,
                            bool commentForm) const;
  void ShowControlChars();

  static bool Equals(const VSharedUniString& a, const VSharedUniString& b);

 private:
  enum { kRefCount = 0, kLength = 1, kCapacity = 2 };
  static int32_t* Header(const char16_t* text) {
    return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(const_cast<char16_t*>(text)) - 12);
  }
  static char16_t* EmptyText();
  bool IsSharedEmpty() const { return fText == EmptyText(); }
  bool IsShared() const { return GetRefCount() > 1; }
  void Adopt(char16_t* text);  // releases the current buffer, takes the new one
  void SetLength(int32_t n);
  // The texts converted from an 8-bit set into a buffer of 2 x count + 40 characters.
  void AssignConverted(const void* data, int32_t count, int32_t charSet);
  void ToPString(unsigned char* out, int32_t size, int32_t charSet) const;
  void ToCString(char* out, int32_t size, int32_t charSet) const;
  template <typename Equal>
  int32_t Replace(const char16_t* oldText, int32_t oldLength, const char16_t* newText, int32_t newLength,
                  Equal equal);

  char16_t* fText;
};

// Zero-terminated UTF-16 texts; the comparison takes characters as signed 16-bit numbers.
int32_t UniStrLen(const char16_t* s);  // 0 for null
int32_t UniStrCmp(const char16_t* a, const char16_t* b);
const char16_t* UniStrChr(const char16_t* s, char16_t c);
const char16_t* UniStrStr(const char16_t* s, const char16_t* find);
const char16_t* UniStrStrNoCase(const char16_t* s, const char16_t* find);
const char16_t* UniStrPbrk(const char16_t* s, const char16_t* set);
int32_t UniStrSpn(const char16_t* s, const char16_t* set);
void UniStrFill(char16_t* s, char16_t c, int32_t n);
