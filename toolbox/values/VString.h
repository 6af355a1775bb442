// VString: the string value (kind 8) and the text type of the newer code. One abstract interface
// over three character sets (Macintosh, ANSI, UTF-16) and three storage forms (caller memory,
// a buffer inside the object, a growable memory block). Every operation converts between sets on
// the way in and out; positions are 1-based; searches answer 0 when nothing is found; an operation
// that would pass the capacity cuts its result there and reports nothing.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "toolbox/values/VValue.h"

class VIntlMgr;
class VResourceFile;
class VString;

// One argument of VString::FormatArgs: a string (%S), a number (%d) or a Macintosh C string (%s).
struct VFormatArg {
  enum Kind { kString, kNumber, kCString } kind;
  const VString* string = nullptr;
  int32_t number = 0;
  const char* cstring = nullptr;
  VFormatArg(const VString& s) : kind(kString), string(&s) {}
  VFormatArg(int32_t n) : kind(kNumber), number(n) {}
  VFormatArg(const char* s) : kind(kCString), cstring(s) {}
};

class VString : public VValueSingle {
 public:
  VString(const VString&) = delete;
  // Assignment copies the text (converted) and the null flag, never the storage or the converter.
  VString& operator=(const VString& other) {
    AssignString(other);
    return *this;
  }
  ~VString() override;

  // The value interface.
  bool IsConvertible() const override;
  void SetNull(bool null, int32_t element = -1) override;
  void Clear() override;
  int32_t GetValueKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int64_t GetLong8(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void GetDate(DateRec* date, int32_t element = -1) const override;
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromLong8(int64_t value, int32_t element = -1) override;
  void FromHour(int32_t seconds, int32_t element = -1) override;
  void FromReal(double value, int32_t element = -1) override;
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromDate(const DateRec* date, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  const void* ReadRaw(const void* raw, int32_t element = -1) override;
  void* WriteRaw(void* buffer, int32_t element = -1) const override;
  int32_t GetRawSize() const override;
  // From the length on: the reader of a 'VVAL' string has read the kind and the storage kind.
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  // Character set and storage.
  virtual bool IsUnicode() const = 0;
  virtual bool IsAnsi() const = 0;
  virtual bool IsMac() const = 0;
  virtual bool IsBlockBased() const = 0;
  virtual int32_t GetCharSet() const = 0;
  virtual int32_t GetCharSize() const = 0;
  virtual int32_t GetStorageKind() const = 0;
  virtual void Empty(bool releaseMemory = false) = 0;
  virtual int32_t GetLength() const = 0;
  virtual void Terminate() = 0;
  // The characters in the string's own set. Texts lock their block until UnlockChars; nothing
  // that resizes the string may run in between.
  virtual void* LockChars() const = 0;
  virtual void UnlockChars() const = 0;
  virtual bool IsString() const;

  // Text in.
  virtual void FromUniChars(const char16_t* p, int32_t offset, int32_t count, VIntlMgr* converter = nullptr);
  virtual void FromChars(const void* p, int32_t offset, int32_t count, int32_t charSet,
                         VIntlMgr* converter = nullptr);
  virtual void AppendUniCString(const char16_t* s);
  virtual void AppendUniPString(const char16_t* s);
  virtual void AppendPString(const unsigned char* pstr, int32_t charSet);
  virtual void AppendCString(const char* cstr, int32_t charSet);
  virtual void AppendChar(char c, int32_t charSet);
  virtual void AppendUniChar(char16_t c);

  // Editing and searching.
  virtual void SubString(int32_t start, int32_t count);
  virtual void InsertString(const VString& s, int32_t pos);
  virtual void InsertUniChar(char16_t c, int32_t pos);
  virtual void ReplaceRange(const VString& s, int32_t start, int32_t count);
  virtual void DeleteChars(int32_t start, int32_t count);
  virtual int32_t Find(const VString& pattern, int32_t start = 1, int32_t options = 0) const;
  virtual bool BeginsWith(const VString& pattern, int32_t options = 0) const;
  virtual bool EndsWith(const VString& pattern, int32_t options = 0) const;
  virtual int32_t FindChar(char16_t c, int32_t start, bool backwards = false) const;
  virtual char16_t GetUniChar(int32_t n) const;
  virtual void SetUniChar(int32_t n, char16_t c);
  virtual bool SetLength(int32_t n) = 0;

  // Setters: they empty the string, append, and clear the null flag.
  void FromChar(char c, int32_t charSet);
  void FromUniChar(char16_t c);
  void FromUniCString(const char16_t* s);
  void FromCString(const char* cstr, int32_t charSet);
  void FromAnsiCString(const char* cstr);
  void FromPString(const unsigned char* pstr, int32_t charSet);
  void FromMacPString(const unsigned char* pstr);
  void FromAnsiPString(const unsigned char* pstr);
  void FromUniPString(const char16_t* s);
  void SetMacCString(const char* cstr);  // leaves the null flag alone

  // Copying.
  void AssignString(const VString& source);
  void AppendString(const VString& source);
  void AppendBytes(const void* data, int32_t byteCount, int32_t charSet);

  // Text out.
  void ToPString(unsigned char* out, int32_t maxLen, int32_t charSet) const;
  void ToCString(char* out, int32_t bufSize, int32_t charSet, VIntlMgr* converter = nullptr) const;
  void ToUniCString(char16_t* out, int32_t bufChars) const;
  void ToUniPString(char16_t* out, int32_t maxChars) const;
  int32_t ToUniChars(char16_t* out, int32_t maxChars, VIntlMgr* converter = nullptr) const;
  int32_t ToBuffer(void* out, int32_t size, int32_t charSet) const;

  // Memory blocks of the porting layer.
  void FromHandle(TbHandle block, int32_t charSet);
  void ToHandle(TbHandle block, int32_t charSet, bool terminate) const;
  TbHandle NewHandle(int32_t charSet, bool terminate) const;

  // Comparison: -1, 0 or 1 through the default international manager.
  int32_t CompareString(const VString& other, int32_t options = 0) const;
  int32_t CompareStringNoWildcard(const VString& other, int32_t options = 0) const;
  int32_t CompareCString(const char* cstr, int32_t charSet, int32_t options = 0) const;
  int32_t ComparePString(const unsigned char* pstr, int32_t charSet, int32_t options = 0) const;
  int32_t CompareUniCString(const char16_t* s, int32_t options = 0) const;
  int32_t CompareCStringLengthFirst(const char* ansi) const;

  // Text work.
  void ReplaceString(const VString& find, const VString& replaceWith, int32_t start = 1,
                     int32_t count = 0x7fffffff);
  void ToUpperCase(bool flag = false);
  void ToLowerCase(bool flag = false);
  int32_t CountChar(char ansiChar) const;
  bool ContainsChars(const char* ansi) const;
  bool EndsWithBackslash(bool append);
  void RemoveExtension();
  void FormatArgs(std::initializer_list<VFormatArg> args);
  void SetConverter(int32_t index);
  void Truncate(int32_t n);

  // Number, date and time texts (appending forms add to the text; From forms empty it first).
  void FormatLong(int32_t value, int32_t style);
  void FormatLong8(int64_t value, int32_t style);
  void FormatUnsignedLong(uint32_t value, int32_t style);
  void FormatRealWithSeparator(double x, int32_t style, char16_t decimal, int32_t digits = -1);
  void FormatReal(double x, int32_t style, int32_t digits = -1);
  void FromFormattedLong(int32_t value, int32_t style);
  void FromFormattedLong8(int64_t value, int32_t style);
  void FromUnsignedLong(uint32_t value, int32_t style);
  void FromFormattedReal(double x, int32_t style, int32_t digits = -1);
  void FromTypeCode(TbTypeCode code);
  TbTypeCode GetTypeCode() const;
  double ParseReal(char16_t decimal) const;
  void AppendDate(const DateRec& date, int32_t style);
  void AppendTime(int32_t seconds, int32_t style);
  void AppendDateValue(const VValue& date, int32_t style);
  void FromDateStyled(const DateRec& date, int32_t style);
  void FromTimeStyled(int32_t seconds, int32_t style);
  void FromDateValue(const VValue& date, int32_t style);
  void FromTimeValue(const VValue& time, int32_t style);
  // The language's alpha or number display format applied to the text (nothing for an empty format).
  void ApplyAlphaFormat(const VString& format);
  void ApplyNumberFormat(const VString& format);

  // Texts of a resource file, in the Macintosh set: a 'STR ' resource, item index of a 'STR#' list,
  // a whole 'TEXT' resource; by name when a name is given. Empty when the resource is missing.
  // They belong to the resource files: defined in toolbox/streams.
  void FromStrResource(VResourceFile& file, int16_t id, const VString* name);
  void FromResourceString(VResourceFile& file, int16_t listID, int16_t index, const VString* name);
  void FromTextResource(VResourceFile& file, int16_t id, const VString* name);

  int32_t GetCapacity() const { return fCapacity; }
  VIntlMgr* GetConverter() const { return fConverter; }

 protected:
  explicit VString(int32_t capacity) : fCapacity(capacity) {}

  // The core append: count characters already in the own set, cut at the capacity.
  void AppendOwnChars(const void* chars, int32_t count);
  // Appends count characters of another set, converted (8-bit text uses `converter`).
  void AppendConverted(const void* chars, int32_t count, int32_t charSet, VIntlMgr* converter);
  // The converter the 8-bit input of a UTF-16 string goes through.
  VIntlMgr* InputConverter() const;

  int32_t fCapacity;
  VIntlMgr* fConverter = nullptr;
};

// Characters of UTF-16 strings (set 2).
class VUniString : public VString {
 public:
  bool IsUnicode() const override { return true; }
  bool IsAnsi() const override { return false; }
  bool IsMac() const override { return false; }
  int32_t GetCharSet() const override { return kCharSetUnicode; }
  int32_t GetCharSize() const override { return 2; }

 protected:
  explicit VUniString(int32_t capacity) : VString(capacity) {}
};

// Characters of the 8-bit strings.
class VByteString : public VString {
 public:
  bool IsUnicode() const override { return false; }
  int32_t GetCharSize() const override { return 1; }
  char16_t GetUniChar(int32_t n) const override;
  void SetUniChar(int32_t n, char16_t c) override;

 protected:
  explicit VByteString(int32_t capacity) : VString(capacity) {}
};

class VMacString : public VByteString {
 public:
  bool IsAnsi() const override { return false; }
  bool IsMac() const override { return true; }
  int32_t GetCharSet() const override { return kCharSetMac; }

 protected:
  explicit VMacString(int32_t capacity) : VByteString(capacity) {}
};

class VAnsiString : public VByteString {
 public:
  bool IsAnsi() const override { return true; }
  bool IsMac() const override { return false; }
  int32_t GetCharSet() const override { return kCharSetAnsi; }

 protected:
  explicit VAnsiString(int32_t capacity) : VByteString(capacity) {}
};

// An empty VStr<255>, VText, VMacStr<255>, VMacText, VAnsiStr<255> or VAnsiText for the storage
// kinds 1 to 6; null for any other number or when memory is short.
VString* NewStringOfStorageKind(int32_t storageKind);
