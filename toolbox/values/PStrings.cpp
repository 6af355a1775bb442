/*
 * Copies, cuts, joins, compares and converts length-prefixed strings: byte 0 holds the length, and
 * characters and positions count from 1. Where a function takes a size, it is that of the whole
 * buffer, so 64 leaves room for 63 characters; without one, the caller's buffer must hold the full
 * result, up to 256 bytes. Joins build from left to right and go through a scratch buffer where
 * the output is also a later input.
 */
#include "toolbox/values/PStrings.h"

#include <algorithm>
#include <cstring>

#include "toolbox/values/InterprocessPrefix.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbNumbers.h"

namespace {
constexpr int kMaxPString = 255;
constexpr unsigned char kInterprocessMark = 0xD7;

int Min(int a, int b) { return a < b ? a : b; }
}  // namespace

int16_t PStringLength(const unsigned char* s) { return s[0]; }

void CopyPString(const unsigned char* source, unsigned char* destination, int16_t size) {
  // Without room for even the length byte, nothing is written.
  if (size <= 0) return;
  int n = Min(source[0], size - 1);
  // The source may be the destination itself or overlap it.
  std::memmove(destination + 1, source + 1, size_t(n));
  destination[0] = static_cast<unsigned char>(n);
}

void CopyPStringToBuffer(const unsigned char* source, unsigned char* destination, int16_t size) {
  CopyPString(source, destination, size);
}

void CopyPSubString(unsigned char* output, int16_t size, const unsigned char* source, int16_t start,
                    int16_t count) {
  if (size <= 0) return;
  // In a string of 5, start 4 leaves 2 characters and start 7 leaves -1, which gives an empty
  // result. Start 0 would count 6, so it is refused separately below.
  int available = source[0] - start + 1;
  int n = Min(Min(count, available), size - 1);
  if (n <= 0 || start < 1) {
    output[0] = 0;
    return;
  }
  std::memmove(output + 1, source + start, size_t(n));
  output[0] = static_cast<unsigned char>(n);
}

// The offset counts from 0, unlike the positions in a string. The count is not limited here: the
// caller must keep it between 0 and 255.
void MakePStringFromBytes(unsigned char* output, const void* source, int16_t offset, int16_t count) {
  std::memmove(output + 1, static_cast<const unsigned char*>(source) + offset, size_t(count));
  output[0] = static_cast<unsigned char>(count);
}

void InsertPString(const unsigned char* source, unsigned char* destination, int16_t position) {
  int length = destination[0];
  int k = source[0];
  // The inserted text is cut, never the destination: with 250 characters present, only 5 of 10 go
  // in.
  if (length + k > kMaxPString) k = kMaxPString - length;
  if (k <= 0) return;
  // The source may lie inside the destination: take its bytes before moving anything.
  unsigned char inserted[256];
  std::memcpy(inserted, source + 1, size_t(k));
  // Inserting "XY" at 3 into "abcd" moves the 2 bytes "cd" to position 5 and gives "abXYcd". The
  // position must lie between 1 and the length plus 1, which appends.
  TbBlockMove(destination + position, destination + position + k, length - position + 1);
  std::memcpy(destination + position, inserted, size_t(k));
  destination[0] = static_cast<unsigned char>(length + k);
}

void DeletePChars(unsigned char* s, int16_t position, int16_t count) {
  int length = s[0];
  int n = count;
  // Deleting 10 characters from position 4 of a string of 5 is cut to 2. A position past the end
  // deletes nothing; it must be at least 1.
  if (position + n > length + 1) n = length - position + 1;
  if (n <= 0) return;
  TbBlockMove(s + position + n, s + position, length - position - n + 1);
  s[0] = static_cast<unsigned char>(length - n);
}

int16_t ComparePStrings(const unsigned char* first, const unsigned char* second) {
  int common = Min(first[0], second[0]);
  for (int i = 1; i <= common; ++i) {
    if (first[i] != second[i]) return first[i] < second[i] ? -1 : 1;
  }
  // With equal beginnings the difference of the lengths decides, so "abc" against "a" gives 2.
  // Callers may rely on the sign only. Bytes compare unsigned, without regard to language or case
  // rules.
  return int16_t(first[0] - second[0]);
}

int16_t FindPString(const unsigned char* pattern, const unsigned char* text) {
  int p = pattern[0];
  // A pattern of 2 in a text of 5 is tried at 1 to 4. A pattern longer than the text is not tried
  // at all, and an empty one is found at 1, even in an empty text.
  for (int start = 1; start <= text[0] - p + 1; ++start) {
    if (std::memcmp(text + start, pattern + 1, size_t(p)) == 0) return int16_t(start);
  }
  return 0;
}

// The result is the first followed by the second, cut at 255, whichever of them the output is:
// inserting the first in front of the second would keep the whole second and cut the first.
void ConcatPString(unsigned char* output, const unsigned char* first, const unsigned char* second) {
  unsigned char tail[256];
  std::memcpy(tail, second, size_t(second[0]) + 1);  // second may be the output or the first
  if (output != first) std::memmove(output, first, size_t(first[0]) + 1);
  int length = output[0];
  // Lengths of 200 and 100 keep 55 characters of the second.
  int n = Min(tail[0], kMaxPString - length);
  std::memcpy(output + 1 + length, tail + 1, size_t(n));
  output[0] = static_cast<unsigned char>(length + n);
}

void ConcatThreePStrings(unsigned char* output, const unsigned char* a, const unsigned char* b,
                         const unsigned char* c) {
  unsigned char last[256];
  // The first join overwrites the output before c is read, so c is set aside when it is the
  // output. ConcatPString itself copes with a or b being the output.
  if (c == output) {
    std::memcpy(last, c, size_t(c[0]) + 1);
    c = last;
  }
  ConcatPString(output, a, b);
  ConcatPString(output, output, c);
}

void ConcatFourPStrings(unsigned char* output, const unsigned char* a, const unsigned char* b,
                        const unsigned char* c, const unsigned char* d) {
  unsigned char last[256];
  // Only the last input needs saving here, as the nested join looks after the earlier ones. The
  // join of five follows the same pattern.
  if (d == output) {
    std::memcpy(last, d, size_t(d[0]) + 1);
    d = last;
  }
  ConcatThreePStrings(output, a, b, c);
  ConcatPString(output, output, d);
}

void ConcatFivePStrings(unsigned char* output, const unsigned char* a, const unsigned char* b,
                        const unsigned char* c, const unsigned char* d, const unsigned char* e) {
  unsigned char last[256];
  if (e == output) {
    std::memcpy(last, e, size_t(e[0]) + 1);
    e = last;
  }
  ConcatFourPStrings(output, a, b, c, d);
  ConcatPString(output, output, e);
}

void ConcatPStringList(unsigned char* destination, int16_t size, std::initializer_list<PStringItem> items) {
  if (size <= 0) return;
  bool destinationIsItem = false;
  // The list is searched before anything is written, since a destination that is a later item
  // would be overwritten by the items before it.
  for (const PStringItem& item : items) {
    if (!item.string && item.code == kPStringListEnd) break;
    if (item.string == destination) destinationIsItem = true;
  }
  unsigned char scratch[256];
  unsigned char* out = destinationIsItem ? scratch : destination;
  int limit = Min(size - 1, kMaxPString);
  int count = 0;
  for (const PStringItem& item : items) {
    if (!item.string && item.code == kPStringListEnd) break;
    if (count >= limit) continue;
    if (!item.string) {
      // An item without a string stands for one character, given by its code.
      out[1 + count++] = static_cast<unsigned char>(item.code);
    } else {
      // With a size of 10 the limit is 9: after 7 characters, an item of 5 adds only 2.
      int n = Min(item.string[0], limit - count);
      std::memmove(out + 1 + count, item.string + 1, size_t(n));
      count += n;
    }
  }
  out[0] = static_cast<unsigned char>(count);
  if (destinationIsItem) CopyPString(scratch, destination, size);
}

void ToPString(const std::string& text, unsigned char* out, size_t most) {
  // Here the limit counts characters without the length byte, so the buffer needs one byte more
  // than the limit. Zero bytes in the text are copied like others.
  const size_t n = std::min(text.size(), std::min<size_t>(most, 255));
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

void CStringToPString(const char* source, unsigned char* destination, int16_t size) {
  int n = 0;
  while (n < size - 1 && source[n] != 0) {
    destination[1 + n] = static_cast<unsigned char>(source[n]);
    ++n;
  }
  destination[0] = static_cast<unsigned char>(n);
}

void PStringToCStringInPlace(unsigned char* buffer) {
  int n = buffer[0];
  // Moving the characters over the length byte frees the last byte for the terminator, so "abc"
  // takes 4 bytes in both forms and the buffer need not grow.
  std::memmove(buffer, buffer + 1, size_t(n));
  buffer[n] = 0;
}

void PStringToCString(const unsigned char* source, char* output, int16_t size) {
  if (size <= 0) return;
  int n = Min(source[0], size - 1);
  std::memmove(output, source + 1, size_t(n));
  output[n] = 0;
}

bool CStringEqualsPString(const char* cstring, const unsigned char* pstring) {
  int n = pstring[0];
  for (int i = 0; i < n; ++i) {
    // The test for zero stops at the end of the C string, even if the other string holds a zero
    // byte at the same place; otherwise the loop would read past the terminator.
    if (static_cast<unsigned char>(cstring[i]) != pstring[1 + i] || cstring[i] == 0) return false;
  }
  return cstring[n] == 0;
}

void CopyCString(const char* source, char* destination) { std::strcpy(destination, source); }

int32_t CStringLength(const char* s) { return int32_t(std::strlen(s)); }

int32_t UniCStringLength(const char16_t* s) {
  int32_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

void ExpandInterprocessMark(unsigned char* name) {
  // The mark counts only in front of at least one more character, so a name that is the mark alone
  // stays as it is.
  if (name[0] < 2 || name[1] != kInterprocessMark) return;
  DeletePChars(name, 1, 1);
  // The mark is removed first, which frees its place. If the sum still exceeds 255, InsertPString
  // cuts the prefix and keeps the name, whose buffer must hold the longer result.
  InsertPString(InterprocessPrefix, name, 1);
}

void MakeSetFileName(int16_t a, int16_t b, unsigned char* output) {
  static const unsigned char kDollar[] = "\x01$";
  static const unsigned char kSetExtension[] = "\x04.sel";
  unsigned char first[256];
  unsigned char second[256];
  TbNumToString(a, first);
  TbNumToString(b, second);
  // The numbers 12 and 3 give "12$3.sel". The longest result, from two numbers of six characters,
  // has 17, well within the 64 bytes the output must offer.
  ConcatPStrings(output, 64, first, kDollar, second, kSetExtension, kPStringListEnd);
}
