// VSharedUniString: searching, editing, numbers and the conversions to and from the 8-bit sets,
// and the functions on zero-terminated UTF-16 texts.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StringConversion.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VSharedUniString.h"

namespace {
// Searches, edits and converts the shared UTF-16 text, and scans plain zero-terminated texts with
// the same helpers. Searches read the buffer in place and answer a 0-based position or -1. Edits
// first settle whether there is anything to do, then get a private buffer through MakeUnique or
// BeginWrite, or build a fresh one and Adopt it; writing without that step would change the text
// of other strings sharing the buffer. The trims only measure and leave the cut to DeleteRange.
// Conversions go through ConvertInto, which takes the sets by number: 0 Mac, 1 ANSI, 2 UTF-16.
constexpr int32_t kConversionSlack = 40;

// Sets hold only characters up to 255.
std::bitset<256> SetOf(const char16_t* set) {
  // A null set gives an empty one. Characters above 255 are dropped here and refused by InSet, so
  // a search by set never meets them, even when the set names them.
  std::bitset<256> bits;
  for (const char16_t* p = set; p && *p; ++p) {
    if (*p < 256) bits.set(*p);
  }
  return bits;
}

bool InSet(const std::bitset<256>& set, char16_t c) { return c < 256 && set.test(c); }

bool SameNoCase(char16_t a, char16_t b) {
  // Equal characters are settled here, which spares the call to the international manager for the
  // commonest match.
  if (a == b) return true;
  return Installed<IntlServices>().compareUniChars(DefaultIntlMgr(), a, b, false) == 0;
}

bool IsWhite(char16_t c) { return c == 32 || (c >= 9 && c <= 13); }
}  // namespace

int32_t UniStrLen(const char16_t* s) {
  if (!s) return 0;
  int32_t n = 0;
  while (s[n]) ++n;
  return n;
}

// The signed comparison puts characters from 0x8000 up before all others, even before the end of
// the text: 0xFFFF counts as -1, so a text holding just that character sorts before the empty
// text. Code that searches a list sorted by this order must compare the same way.
int32_t UniStrCmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    int16_t x = int16_t(*a), y = int16_t(*b);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

const char16_t* UniStrChr(const char16_t* s, char16_t c) {
  for (; *s; ++s) {
    if (*s == c) return s;
  }
  // A search for zero answers the terminator, not null. Callers testing whether a character
  // belongs to a set must therefore rule out zero themselves, as the trims by set do.
  return c == 0 ? s : nullptr;
}

const char16_t* UniStrStr(const char16_t* s, const char16_t* find) {
  int32_t n = UniStrLen(find);
  if (n == 0) return s;
  for (; *s; ++s) {
    // The test for zero makes the comparison fail at the terminator of s, so a find text longer
    // than what is left never reads past the end.
    if (std::equal(find, find + n, s, [](char16_t a, char16_t b) { return a == b && b != 0; })) return s;
  }
  return nullptr;
}

const char16_t* UniStrStrNoCase(const char16_t* s, const char16_t* find) {
  int32_t n = UniStrLen(find);
  if (n == 0) return s;
  for (; *s; ++s) {
    int32_t i = 0;
    while (i < n && s[i] && SameNoCase(s[i], find[i])) ++i;
    if (i == n) return s;
  }
  return nullptr;
}

const char16_t* UniStrPbrk(const char16_t* s, const char16_t* set) {
  std::bitset<256> bits = SetOf(set);
  for (; *s; ++s) {
    if (InSet(bits, *s)) return s;
  }
  return nullptr;
}

int32_t UniStrSpn(const char16_t* s, const char16_t* set) {
  std::bitset<256> bits = SetOf(set);
  int32_t n = 0;
  while (s[n] && InSet(bits, s[n])) ++n;
  return n;
}

void UniStrFill(char16_t* s, char16_t c, int32_t n) {
  for (int32_t i = 0; i < n; ++i) s[i] = c;
}

int32_t VSharedUniString::FindChar(char16_t c, int32_t start) const {
  if (start < 0) start = 0;
  for (int32_t i = start; i < GetLength(); ++i) {
    if (fText[i] == c) return i;
  }
  return -1;
}

int32_t VSharedUniString::FindChar(char16_t c) const { return FindChar(c, 0); }

int32_t VSharedUniString::FindLastChar(char16_t c) const {
  for (int32_t i = GetLength() - 1; i >= 0; --i) {
    if (fText[i] == c) return i;
  }
  return -1;
}

// An empty text is found at start itself, up to and including the position after the last
// character: in "abc" a start of 3 answers 3, a start of 4 answers -1. The search runs by the
// stored length, so it also passes over zeros inside the string.
int32_t VSharedUniString::FindText(const char16_t* text, int32_t start) const {
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  int32_t n = UniStrLen(text);
  if (n == 0) return start;
  for (int32_t i = start; i + n <= GetLength(); ++i) {
    if (std::equal(text, text + n, fText + i)) return i;
  }
  return -1;
}

int32_t VSharedUniString::FindText(const char16_t* text) const { return FindText(text, 0); }

int32_t VSharedUniString::FindTextNoCase(const VSharedUniString& other, int32_t start) const {
  int32_t n = other.GetLength();
  if (n == 0) return 0;
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  for (int32_t i = start; i + n <= GetLength(); ++i) {
    int32_t k = 0;
    while (k < n && SameNoCase(fText[i + k], other.fText[k])) ++k;
    if (k == n) return i;
  }
  return -1;
}

int32_t VSharedUniString::FindAnyOf(const char16_t* set) const {
  std::bitset<256> bits = SetOf(set);
  for (int32_t i = 0; i < GetLength(); ++i) {
    if (InSet(bits, fText[i])) return i;
  }
  return -1;
}

void VSharedUniString::SetCharAt(int32_t index, char16_t c) {
  // The range test comes before MakeUnique, so a bad index doesn't cost a copy of a shared buffer.
  if (index < 0 || index >= GetLength() || !MakeUnique()) return;
  fText[index] = c;
}

int32_t VSharedUniString::InsertChar(int32_t index, char16_t c) {
  char16_t text[2] = {c, 0};
  // InsertText measures its text up to the first zero and would take a zero character for an empty
  // text, so that character is inserted here by hand. It then counts in the length like any other.
  if (c == 0) {
    int32_t length = GetLength();
    if (index < 0) index = 0;
    if (index > length) index = length;
    if (!BeginWrite(length + 1)) return length;
    std::memmove(fText + index + 1, fText + index, size_t(length - index) * 2);
    fText[index] = 0;
    SetLength(length + 1);
    return length + 1;
  }
  return InsertText(index, text);
}

int32_t VSharedUniString::InsertText(int32_t index, const char16_t* text) {
  int32_t length = GetLength();
  int32_t n = UniStrLen(text);
  if (n == 0) return length;
  if (index < 0) index = 0;
  if (index > length) index = length;
  VSharedUniString keep(text, n);  // the text may lie in this string's buffer
  // BeginWrite may replace the buffer, so fText is read again after it and no pointer taken
  // earlier may be used. On failure the old length is the answer.
  if (!BeginWrite(length + n)) return length;
  // The tail must move before the new text is written over its place. Inserting 2 characters at 1
  // in "abcd" moves the 3 characters "bcd" from 1 to 3, and the ranges overlap, hence memmove.
  std::memmove(fText + index + n, fText + index, size_t(length - index) * 2);
  std::memcpy(fText + index, keep.fText, size_t(n) * 2);
  SetLength(length + n);
  return length + n;
}

int32_t VSharedUniString::DeleteRange(int32_t index, int32_t count) {
  int32_t length = GetLength();
  if (index < 0) index = 0;
  // An empty request returns before MakeUnique; the trims rely on this when they call with a count
  // of 0, and a shared buffer stays shared.
  if (count <= 0 || index >= length || !MakeUnique()) return length;
  // Comparing with the rest of the text avoids the sum index + count, which could overflow. With
  // length 5, index 3 and count 10, the count becomes 2.
  if (count > length - index) count = length - index;
  std::memmove(fText + index, fText + index + count, size_t(length - index - count) * 2);
  SetLength(length - count);
  return length;
}

int32_t VSharedUniString::ReplaceChar(char16_t oldChar, char16_t newChar) {
  // Looking for the character first keeps a shared buffer shared when there is nothing to replace.
  if (oldChar == newChar || FindChar(oldChar) < 0 || !MakeUnique()) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < GetLength(); ++i) {
    if (fText[i] == oldChar) {
      fText[i] = newChar;
      ++n;
    }
  }
  return n;
}

int32_t VSharedUniString::RemoveChar(char16_t c) {
  if (FindChar(c) < 0 || !MakeUnique()) return 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < GetLength(); ++i) {
    // The text is compacted in place: kept never runs ahead of i, so no character is overwritten
    // before it has been read. Removing "a" from "banana" leaves kept at 3 and answers 3.
    if (fText[i] != c) fText[kept++] = fText[i];
  }
  int32_t removed = GetLength() - kept;
  SetLength(kept);
  return removed;
}

// Occurrences are found left to right without overlap, one zero-terminated segment at a time.
template <typename Equal>
int32_t VSharedUniString::Replace(const char16_t* oldText, int32_t oldLength, const char16_t* newText,
                                  int32_t newLength, Equal equal) {
  if (oldLength == 0) return 0;
  int32_t length = GetLength();
  auto matchesAt = [&](const char16_t* text, int32_t i) {
    for (int32_t k = 0; k < oldLength; ++k) {
      // A zero inside the string ends a match, so no occurrence reaches across two segments.
      if (i + k >= length || text[i + k] == 0 || !equal(text[i + k], oldText[k])) return false;
    }
    return true;
  };
  // The first pass only counts, so a string without occurrences is neither copied nor allocated.
  // Both passes must step alike: after a match by the whole old length, so "aa" occurs once in
  // "aaa".
  int32_t occurrences = 0;
  for (int32_t i = 0; i < length;) {
    if (matchesAt(fText, i)) {
      ++occurrences;
      i += oldLength;
    } else {
      ++i;
    }
  }
  if (occurrences == 0) return 0;
  std::u16string out;
  // For "a-b-c" with "-" replaced by "::" this is 5 + (2 - 1) * 2 = 7 characters.
  out.reserve(size_t(length + (newLength - oldLength) * occurrences));
  for (int32_t i = 0; i < length;) {
    if (matchesAt(fText, i)) {
      out.append(newText, size_t(newLength));
      i += oldLength;
    } else {
      out += fText[i++];
    }
  }
  int32_t result = int32_t(out.size());
  // The result is complete in out by now, so the buffer can be overwritten. A shared or too small
  // buffer is left alone and a new one adopted; if that allocation fails, the string is unchanged
  // and the answer is 0.
  if (!IsShared() && !IsSharedEmpty() && GetCapacity() >= result) {
    std::memcpy(fText, out.data(), size_t(result) * 2);
    SetLength(result);
  } else {
    char16_t* fresh = AllocateText(result);
    if (!fresh) return 0;
    std::memcpy(fresh, out.data(), size_t(result) * 2);
    Adopt(fresh);
  }
  return occurrences;
}

int32_t VSharedUniString::ReplaceText(const char16_t* oldText, const char16_t* newText) {
  // The copies keep both texts alive and unchanged even if the pointers lead into this string's
  // own buffer.
  VSharedUniString a(oldText), b(newText);
  return Replace(a.fText, a.GetLength(), b.fText, b.GetLength(), [](char16_t x, char16_t y) { return x == y; });
}

int32_t VSharedUniString::ReplaceText(const char* oldAnsi, const char* newAnsi) {
  VSharedUniString a(oldAnsi ? oldAnsi : ""), b(newAnsi ? newAnsi : "");
  return ReplaceText(a.fText, b.fText);
}

int32_t VSharedUniString::ReplaceTextNoCase(const VSharedUniString& oldText, const VSharedUniString& newText) {
  // The copies hold a reference each. If an argument is this very string, its buffer then counts
  // as shared and Replace builds a new one instead of writing over the text it is reading.
  VSharedUniString a(oldText), b(newText);
  return Replace(a.fText, a.GetLength(), b.fText, b.GetLength(), SameNoCase);
}

void VSharedUniString::TrimEnd() {
  int32_t n = GetLength();
  while (n > 0 && IsWhite(fText[n - 1])) --n;
  if (n < GetLength()) DeleteRange(n, GetLength() - n);
}

void VSharedUniString::TrimStart() {
  int32_t n = 0;
  while (n < GetLength() && IsWhite(fText[n])) ++n;
  DeleteRange(0, n);
}

void VSharedUniString::TrimEnd(char16_t c) {
  int32_t n = GetLength();
  while (n > 0 && fText[n - 1] == c) --n;
  if (n < GetLength()) DeleteRange(n, GetLength() - n);
}

void VSharedUniString::TrimStart(char16_t c) {
  int32_t n = 0;
  while (n < GetLength() && fText[n] == c) ++n;
  DeleteRange(0, n);
}

void VSharedUniString::TrimEnd(const char16_t* set) {
  int32_t n = GetLength();
  while (n > 0 && set && UniStrChr(set, fText[n - 1]) && fText[n - 1] != 0) --n;
  if (n < GetLength()) DeleteRange(n, GetLength() - n);
}

void VSharedUniString::TrimStart(const char16_t* set) {
  int32_t n = 0;
  while (n < GetLength() && set && fText[n] != 0 && UniStrChr(set, fText[n])) ++n;
  DeleteRange(0, n);
}

void VSharedUniString::ReverseText() {
  if (GetLength() < 2 || !MakeUnique()) return;
  std::reverse(fText, fText + GetLength());
}

// Reads an optional minus and then digits up to the first other character: "12ab" gives 12, while
// "+5" and " 5" give 0. The sum is unsigned so that too many digits wrap around instead of
// overflowing a signed number; "4294967295" gives -1.
int32_t VSharedUniString::ToLong() const {
  uint32_t value = 0;
  int32_t i = 0;
  bool negative = fText[0] == u'-';
  if (negative) ++i;
  for (; i < GetLength() && fText[i] >= u'0' && fText[i] <= u'9'; ++i) value = value * 10 + uint32_t(fText[i] - u'0');
  return int32_t(negative ? 0u - value : value);
}

void VSharedUniString::AssignConverted(const void* data, int32_t count, int32_t charSet) {
  if (count <= 0) {
    Assign(nullptr, 0);
    return;
  }
  // The buffer is sized before the converted length is known: 5 bytes get room for 50 characters.
  // SetLength then cuts the string to what ConvertInto answered.
  int32_t room = 2 * count + kConversionSlack;
  if (!PrepareOverwrite(room)) return;
  int32_t n = ConvertInto(data, count, charSet, 2, DefaultIntlMgr(), fText, GetCapacity());
  SetLength(n);
}

// The first byte is the length and the text follows it; a length of 0 empties the string.
void VSharedUniString::AssignMacPString(const unsigned char* p) { AssignConverted(p + 1, p[0], 0); }

void VSharedUniString::AssignAnsiPString(const unsigned char* p) { AssignConverted(p + 1, p[0], 1); }

void VSharedUniString::AssignPString(const unsigned char* p, bool ansi) {
  if (ansi) {
    AssignAnsiPString(p);
  } else {
    AssignMacPString(p);
  }
}

// A null pointer counts as length 0, so it is never read and the string becomes empty.
void VSharedUniString::AssignMacCString(const char* c) { AssignConverted(c, c ? int32_t(std::strlen(c)) : 0, 0); }

void VSharedUniString::AssignAnsiCString(const char* c) { AssignConverted(c, c ? int32_t(std::strlen(c)) : 0, 1); }

void VSharedUniString::AssignChars(const void* data, int32_t count, int32_t charSet) {
  // Set 2 is already UTF-16 and is copied as it is; count is then in characters, not bytes.
  if (charSet == 2) {
    Assign(static_cast<const char16_t*>(data), count);
  } else {
    AssignConverted(data, count, charSet);
  }
}

void VSharedUniString::AssignListString(int16_t listId, int16_t index) {
  // Room for the largest Pascal string, a length byte and 255 characters.
  unsigned char text[256];
  TbGetIndString(text, listId, index);
  AssignMacPString(text);
}

void VSharedUniString::ToPString(unsigned char* out, int32_t size, int32_t charSet) const {
  // One byte of size goes to the length byte, and the length must fit in that byte: a size of 20
  // leaves 19, a size of 300 leaves 255.
  int32_t room = size - 1 < 255 ? size - 1 : 255;
  out[0] = static_cast<unsigned char>(
      room > 0 ? ConvertInto(fText, GetLength(), 2, charSet, DefaultIntlMgr(), out + 1, room) : 0);
}

void VSharedUniString::ToCString(char* out, int32_t size, int32_t charSet) const {
  if (size <= 0) return;
  // One byte is held back for the terminator, so a size of 1 gives an empty text.
  int32_t n = ConvertInto(fText, GetLength(), 2, charSet, DefaultIntlMgr(), out, size - 1);
  out[n] = 0;
}

void VSharedUniString::ToAnsiPString(unsigned char* out, int32_t size) const { ToPString(out, size, 1); }

void VSharedUniString::ToMacPString(unsigned char* out, int32_t size) const { ToPString(out, size, 0); }

void VSharedUniString::ToAnsiCString(char* out, int32_t size) const { ToCString(out, size, 1); }

void VSharedUniString::ToMacCString(char* out, int32_t size) const { ToCString(out, size, 0); }

// Answers a new handle that the caller has to dispose of, or null if there was no memory. It holds
// the bare text without a terminator, cut to the converted size.
TbHandle VSharedUniString::ToMacTextHandle() const {
  int32_t room = 4 * GetLength() + 4;
  TbHandle h = NewMemHandle(room);
  if (!h) return nullptr;
  int32_t n;
  {
    // The inner block ends the saver before the handle is resized below; keep that order.
    HandleStateSaver saver(h);
    n = ConvertInto(fText, GetLength(), 2, 0, DefaultIntlMgr(), *h, room);
  }
  SetMemHandleSize(h, n);
  return h;
}
