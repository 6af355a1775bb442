// VString: lifecycle, the text that comes in (appends and setters, converted to the own set),
// editing in place, and the searches that work on the string's own characters.
#include "toolbox/values/VString.h"

#include <cstring>

#include "toolbox/values/StringConversion.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {
// Names the set of incoming bytes when the caller asks for the string's own. A Unicode string's
// own set cannot describe single bytes, so ANSI stands in for it.
int32_t ByteSetOf(int32_t charSet, bool ownIsUnicode, int32_t ownSet) {
  if (charSet != kCharSetOwn) return charSet;
  return ownIsUnicode ? kCharSetAnsi : ownSet;
}
}  // namespace

VString::~VString() {
  // The string holds its converter from SetConverter until here and gives it back to the same
  // service.
  if (fConverter) Installed<IntlServices>().releaseIntlManager(fConverter);
}

bool VString::IsString() const { return true; }

VIntlMgr* VString::InputConverter() const { return fConverter ? fConverter : DefaultIntlMgr(); }

// Takes characters already in the string's set and cuts what does not fit: with capacity 10 and
// length 8, a count of 5 becomes 2. The length is raised first and the characters are locked
// afterwards, so the pointer belongs to the enlarged text. If SetLength refuses, nothing is
// copied.
void VString::AppendOwnChars(const void* chars, int32_t count) {
  int32_t length = GetLength();
  if (count > fCapacity - length) count = fCapacity - length;
  if (count <= 0) return;
  if (!SetLength(length + count)) return;
  int32_t size = GetCharSize();
  char* p = static_cast<char*>(LockChars());
  std::memmove(p + length * size, chars, size_t(count * size));
  UnlockChars();
}

// Common path of the append forms. Text already in the own set skips the conversion; a conversion
// that fails appends nothing.
void VString::AppendConverted(const void* chars, int32_t count, int32_t charSet, VIntlMgr* converter) {
  if (count <= 0) return;
  if (charSet == GetCharSet()) {
    AppendOwnChars(chars, count);
    return;
  }
  ConvertedText converted;
  if (ConvertChars(chars, count, charSet, GetCharSet(), converter, converted)) {
    AppendOwnChars(converted.Bytes(), converted.Count());
  }
}

void VString::FromUniChars(const char16_t* p, int32_t offset, int32_t count, VIntlMgr* converter) {
  ConvertedText converted;
  if (!ConvertChars(p + offset, count, kCharSetUnicode, GetCharSet(), converter, converted)) return;
  // Emptied after the conversion, so a failure leaves the old text in place and p may point into
  // this string.
  Empty(false);
  AppendOwnChars(converted.Bytes(), converted.Count());
}

void VString::FromChars(const void* p, int32_t offset, int32_t count, int32_t charSet, VIntlMgr* converter) {
  if (charSet == kCharSetOwn) charSet = GetCharSet();
  // The offset counts characters of the source set, so it is doubled for UTF-16 input and taken as
  // bytes for the others.
  int32_t unit = charSet == kCharSetUnicode ? 2 : 1;
  const char* start = static_cast<const char*>(p) + offset * unit;
  if (charSet == GetCharSet()) {
    ConvertedText copy;  // the characters may be this string's own
    if (!ConvertChars(start, count, charSet, charSet, converter, copy)) return;
    Empty(false);
    AppendOwnChars(copy.Bytes(), copy.Count());
    return;
  }
  // UTF-8 for a byte string goes through a VText first; AssignString then converts the decoded
  // text to this string's set.
  if (charSet == kCharSetUtf8 && !IsUnicode()) {
    VText decoded;
    decoded.FromChars(start, 0, count, kCharSetUtf8, converter);
    AssignString(decoded);
    return;
  }
  ConvertedText converted;
  if (!ConvertChars(start, count, charSet, GetCharSet(), converter, converted)) return;
  fNull = false;
  Empty(false);
  AppendOwnChars(converted.Bytes(), converted.Count());
}

void VString::AppendUniCString(const char16_t* s) {
  int32_t n = 0;
  while (s[n] != 0) ++n;
  AppendConverted(s, n, kCharSetUnicode, DefaultIntlMgr());
}

// The first 16-bit unit is the count, and the text starts in the second.
void VString::AppendUniPString(const char16_t* s) { AppendConverted(s + 1, s[0], kCharSetUnicode, DefaultIntlMgr()); }

void VString::AppendPString(const unsigned char* pstr, int32_t charSet) {
  int32_t set = ByteSetOf(charSet, IsUnicode(), GetCharSet());
  // A string that holds Unicode converts with its own converter where one was set; a byte string
  // uses the default one.
  AppendConverted(pstr + 1, pstr[0], set, IsUnicode() ? InputConverter() : DefaultIntlMgr());
}

void VString::AppendCString(const char* cstr, int32_t charSet) {
  int32_t set = ByteSetOf(charSet, IsUnicode(), GetCharSet());
  AppendConverted(cstr, int32_t(std::strlen(cstr)), set, IsUnicode() ? InputConverter() : DefaultIntlMgr());
}

void VString::AppendChar(char c, int32_t charSet) {
  int32_t set = ByteSetOf(charSet, IsUnicode(), GetCharSet());
  AppendConverted(&c, 1, set, IsUnicode() ? InputConverter() : DefaultIntlMgr());
}

void VString::AppendUniChar(char16_t c) { AppendConverted(&c, 1, kCharSetUnicode, DefaultIntlMgr()); }

// Setters.

void VString::FromChar(char c, int32_t charSet) {
  // The setters are an Empty followed by the matching append. fNull is cleared last, so that even
  // an empty text counts as a value and not as null.
  Empty(false);
  AppendChar(c, charSet);
  fNull = false;
}

void VString::FromUniChar(char16_t c) {
  Empty(false);
  AppendUniChar(c);
  fNull = false;
}

void VString::FromUniCString(const char16_t* s) {
  Empty(false);
  AppendUniCString(s);
  fNull = false;
}

// The source is read after Empty has run, so it must not be this string's own text; FromChars is
// the form that copes with that.
void VString::FromCString(const char* cstr, int32_t charSet) {
  Empty(false);
  AppendCString(cstr, charSet);
  fNull = false;
}

void VString::FromAnsiCString(const char* cstr) { FromCString(cstr, kCharSetAnsi); }

void VString::FromPString(const unsigned char* pstr, int32_t charSet) {
  Empty(false);
  AppendPString(pstr, charSet);
  fNull = false;
}

void VString::FromMacPString(const unsigned char* pstr) { FromPString(pstr, kCharSetMac); }

void VString::FromAnsiPString(const unsigned char* pstr) { FromPString(pstr, kCharSetAnsi); }

void VString::FromUniPString(const char16_t* s) {
  Empty(false);
  AppendUniPString(s);
  fNull = false;
}

void VString::SetMacCString(const char* cstr) {
  Empty(false);
  AppendCString(cstr, kCharSetMac);
}

// Copying.

void VString::AssignString(const VString& source) {
  // Without this test, assigning a string to itself would empty it before its text was read.
  if (&source == this) return;
  // The null state is taken over first; a null source ends the copy there, with no text to append.
  SetNull(source.IsNull());
  if (source.IsNull()) return;
  Empty(false);
  AppendString(source);
}

// Copies up to the first 0 character and not necessarily the full length: a source of length 5
// holding a, b, 0, c, d contributes 2 characters.
void VString::AppendString(const VString& source) {
  const void* chars = source.LockChars();
  int32_t count = source.GetLength();
  if (source.IsUnicode()) {
    const auto* u = static_cast<const char16_t*>(chars);
    for (int32_t i = 0; i < count; ++i) {
      // Lowering count also ends the loop, so i stops at the first 0.
      if (u[i] == 0) count = i;
    }
  } else {
    const void* zero = std::memchr(chars, 0, size_t(count));
    if (zero) count = int32_t(static_cast<const char*>(zero) - static_cast<const char*>(chars));
  }
  ConvertedText converted;  // also a copy when the source is this string
  bool done = ConvertChars(chars, count, source.GetCharSet(), GetCharSet(), DefaultIntlMgr(), converted);
  // Unlocked before the append, since source may be this very string, whose length changes there.
  source.UnlockChars();
  if (done) AppendOwnChars(converted.Bytes(), converted.Count());
}

void VString::AppendBytes(const void* data, int32_t byteCount, int32_t charSet) {
  if (charSet == kCharSetOwn) charSet = GetCharSet();
  // Converts bytes to characters; an odd byte at the end of Unicode data is dropped, so 7 bytes
  // give 3 characters.
  int32_t count = charSet == kCharSetUnicode ? byteCount / 2 : byteCount;
  AppendConverted(data, count, charSet, DefaultIntlMgr());
  if (IsUnicode()) fNull = false;
}

// Editing.

void VString::SubString(int32_t start, int32_t count) {
  int32_t length = GetLength();
  // Positions start at 1. For "abcdef", start 3 with count 10 is cut to 4 and leaves "cdef"; a
  // start past the end leaves nothing. A start below 1 is raised to 1 without shortening count.
  if (start > length) {
    Clear();
    return;
  }
  if (start < 1) start = 1;
  if (count > length - start + 1) count = length - start + 1;
  if (count < 0) count = 0;
  int32_t size = GetCharSize();
  char* p = static_cast<char*>(LockChars());
  // The kept part is moved to the front before SetLength shortens the string; the two ranges may
  // overlap, hence memmove.
  std::memmove(p, p + (start - 1) * size, size_t(count * size));
  UnlockChars();
  SetLength(count);
}

namespace {
// The characters of s in the set of `target`, copied (s may be the target itself).
bool OwnSetCopy(const VString& s, const VString& target, ConvertedText& out) {
  const void* chars = s.LockChars();
  bool done = ConvertChars(chars, s.GetLength(), s.GetCharSet(), target.GetCharSet(), DefaultIntlMgr(), out);
  s.UnlockChars();
  return done;
}
}  // namespace

// Inserts k characters of the own set before position pos. What passes the capacity is dropped:
// the old characters after the insertion point first, then the end of the inserted text.
static void InsertOwnChars(VString& s, const void* chars, int32_t k, int32_t pos) {
  int32_t length = s.GetLength();
  // A position outside the text is not refused: below 1 it inserts in front, past the end it
  // appends.
  if (pos < 1) pos = 1;
  if (pos > length + 1) pos = length + 1;
  int32_t tail = length - (pos - 1);
  // With capacity 10, length 8, k 5 and pos 7, the tail is 2 and the overflow 3. The tail gives up
  // both its characters and the insertion one, so 6 old and 4 new characters fill the string.
  int32_t overflow = length + k - s.GetCapacity();
  if (overflow > 0) {
    int32_t fromTail = overflow < tail ? overflow : tail;
    tail -= fromTail;
    k -= overflow - fromTail;
  }
  if (k <= 0) return;
  if (!s.SetLength(pos - 1 + k + tail)) return;
  int32_t size = s.GetCharSize();
  char* p = static_cast<char*>(s.LockChars());
  // The tail moves up before the gap is filled, or the new characters would overwrite it. Here the
  // ranges can overlap; the inserted characters come from a separate converted copy, so memcpy
  // will do for them.
  std::memmove(p + (pos - 1 + k) * size, p + (pos - 1) * size, size_t(tail * size));
  std::memcpy(p + (pos - 1) * size, chars, size_t(k * size));
  s.UnlockChars();
}

void VString::InsertString(const VString& s, int32_t pos) {
  ConvertedText converted;
  if (OwnSetCopy(s, *this, converted)) InsertOwnChars(*this, converted.Bytes(), converted.Count(), pos);
}

void VString::InsertUniChar(char16_t c, int32_t pos) {
  ConvertedText converted;
  if (ConvertChars(&c, 1, kCharSetUnicode, GetCharSet(), DefaultIntlMgr(), converted)) {
    InsertOwnChars(*this, converted.Bytes(), converted.Count(), pos);
  }
}

void VString::ReplaceRange(const VString& s, int32_t start, int32_t count) {
  // Unlike an insertion, a replacement whose start lies outside the text does nothing.
  if (start < 1 || start > GetLength()) return;
  ConvertedText converted;
  // Copied before the deletion, because s may be this string, and so that a failed conversion
  // leaves the text whole. A count of 0 or below deletes nothing, which makes this a plain
  // insertion.
  if (!OwnSetCopy(s, *this, converted)) return;
  DeleteChars(start, count);
  InsertOwnChars(*this, converted.Bytes(), converted.Count(), start);
}

void VString::DeleteChars(int32_t start, int32_t count) {
  int32_t length = GetLength();
  if (start < 1 || start > length || count <= 0) return;
  if (count > length - start + 1) count = length - start + 1;
  int32_t size = GetCharSize();
  char* p = static_cast<char*>(LockChars());
  // Closes the gap by moving what follows it: deleting 2 characters at position 3 of "abcdef"
  // moves "ef" two places down, and the shorter length then gives "abef".
  std::memmove(p + (start - 1) * size, p + (start - 1 + count) * size, size_t((length - start - count + 1) * size));
  UnlockChars();
  SetLength(length - count);
}

char16_t VString::GetUniChar(int32_t n) const {
  if (n < 1 || n > GetLength()) return 0;
  // Indexes 16-bit units directly, so this form needs text stored as UTF-16; SetUniChar has the
  // same need.
  const auto* p = static_cast<const char16_t*>(LockChars());
  char16_t c = p[n - 1];
  UnlockChars();
  return c;
}

void VString::SetUniChar(int32_t n, char16_t c) {
  // Replaces an existing character; it cannot lengthen the string, so position length + 1 is
  // ignored.
  if (n < 1 || n > GetLength()) return;
  auto* p = static_cast<char16_t*>(LockChars());
  p[n - 1] = c;
  UnlockChars();
}

int32_t VString::FindChar(char16_t c, int32_t start, bool backwards) const {
  int32_t length = GetLength();
  if (start < 1 || start > length) return 0;
  UniCharsOf chars(*this);
  // Positions found in the Unicode form are answered as positions in this string, which holds when
  // both have the same number of characters. If they differ, the answer is 0, as for not found.
  if (chars.Count() != length) return 0;
  if (IsUnicode() && backwards) {
    // The start position itself is included: in a Unicode "banana", looking back for a from 5
    // answers 4, and looking forward from 5 answers 6.
    for (int32_t i = start; i >= 1; --i) {
      if (chars.Data()[i - 1] == c) return i;
    }
    return 0;
  }
  for (int32_t i = start; i <= length; ++i) {
    if (chars.Data()[i - 1] == c) return i;
  }
  return 0;
}

void VString::Truncate(int32_t n) {
  // Shortens and never extends, so a text of n characters or fewer is left alone.
  if (GetLength() > n) SetLength(n);
}

// Gives back the converter held so far before taking the new one; a negative index selects 0. The
// text already in the string is not converted again.
void VString::SetConverter(int32_t index) {
  if (fConverter) Installed<IntlServices>().releaseIntlManager(fConverter);
  fConverter = Installed<IntlServices>().getIntlManager(index < 0 ? 0 : index);
}
