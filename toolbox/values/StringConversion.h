// StringConversion: how the strings turn characters of one set into another through an
// international manager (Macintosh, ANSI, UTF-16, UTF-8). Text is converted into a scratch buffer
// on the stack for short texts, and into a pointer of the memory manager beyond about 1 KB; a
// failed allocation makes the conversion fail and the caller leaves its string unchanged.
#pragma once

#include <cstdint>

class VIntlMgr;

// The manager through which every conversion goes that names none; null before toolbox start-up.
VIntlMgr* DefaultIntlMgr();

class ConvertedText {
 public:
  ConvertedText() = default;
  ConvertedText(const ConvertedText&) = delete;
  ConvertedText& operator=(const ConvertedText&) = delete;
  ~ConvertedText();

  // Room for at least bytes; false when memory is short.
  bool Reserve(int32_t bytes);
  uint8_t* Bytes() { return fData; }
  char16_t* Units() { return reinterpret_cast<char16_t*>(fData); }
  int32_t Capacity() const { return fCapacity; }
  int32_t Count() const { return fCount; }  // characters of the target set
  void SetCount(int32_t count) { fCount = count; }

 private:
  static constexpr int32_t kStackBytes = 1024;
  alignas(char16_t) uint8_t fStack[kStackBytes];
  uint8_t* fData = fStack;
  bool fOnHeap = false;
  int32_t fCapacity = kStackBytes;
  int32_t fCount = 0;
};

// Converts count characters of set `from` (0 Mac, 1 ANSI, 2 UTF-16, 3 UTF-8; the count in source
// units) into set `to`; false when the text could not be converted whole or memory is short.
bool ConvertChars(const void* source, int32_t count, int32_t from, int32_t to, VIntlMgr* converter,
                  ConvertedText& out);

// Converts into a fixed destination of capacity units of the target set, as much as fits;
// answers the units written.
int32_t ConvertInto(const void* source, int32_t count, int32_t from, int32_t to, VIntlMgr* converter,
                    void* destination, int32_t capacity);

class VString;

// A string's characters as UTF-16: its own for a UTF-16 string (locked for the guard's lifetime),
// a converted copy for an 8-bit one. Count is 0 when the conversion failed.
class UniCharsOf {
 public:
  explicit UniCharsOf(const VString& s);
  UniCharsOf(const UniCharsOf&) = delete;
  UniCharsOf& operator=(const UniCharsOf&) = delete;
  ~UniCharsOf();

  const char16_t* Data() const { return fData; }
  int32_t Count() const { return fCount; }

 private:
  const VString& fString;
  ConvertedText fCopy;
  const char16_t* fData = nullptr;
  int32_t fCount = 0;
  bool fLocked = false;
};
