// VString: comparison through the default international manager, searches that compare with it,
// and the text operations built on them (replace, case mapping, counting, format arguments).
#include <cstring>
#include <memory>

#include "toolbox/values/StringConversion.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {
// Compares strings through the default international manager and builds searching and editing on
// top of that. Text in other forms is first copied into a UTF-16 temporary and then goes through
// CompareString. Find compares pattern-sized pieces in the same way, and BeginsWith, EndsWith and
// ReplaceString rest on Find. The wildcard switch is state of the shared manager, so a scope that
// turns it off has to put it back. String positions count from 1, and 0 means not found.
constexpr int32_t kTempCapacity = 255;

// A UTF-16 temporary: a VStr<255> when the text fits, a growable text beyond.
std::unique_ptr<VString> NewUniTemporary(int32_t length, int32_t limit = kTempCapacity) {
  // Callers with a C string pass 254 as the limit, so 255 characters already take the growable
  // text there, while Find still uses the fixed one for them.
  if (length <= limit) return std::unique_ptr<VString>(new VStr<kTempCapacity>);
  return std::unique_ptr<VString>(new VText);
}

// Restores the default manager's wildcard switch at the end of the scope.
class WildcardOff {
 public:
  // Keeps the previous setting rather than assuming it was on, so nested scopes leave the switch
  // as they found it.
  explicit WildcardOff(VIntlMgr* mgr) : fMgr(mgr), fWas(Installed<IntlServices>().setWildcardEnabled(mgr, false)) {}
  ~WildcardOff() { Installed<IntlServices>().setWildcardEnabled(fMgr, fWas); }

 private:
  VIntlMgr* fMgr;
  bool fWas;
};
}  // namespace

int32_t VString::CompareString(const VString& other, int32_t options) const {
  // The options shrink to one flag here: every non-zero value asks for the same comparison.
  int32_t result = Installed<IntlServices>().compareStrings(DefaultIntlMgr(), *this, other, options != 0);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int32_t VString::CompareStringNoWildcard(const VString& other, int32_t options) const {
  // The guard lives until the result has been computed; the switch goes back on return.
  WildcardOff off(DefaultIntlMgr());
  return CompareString(other, options);
}

int32_t VString::CompareCString(const char* cstr, int32_t charSet, int32_t options) const {
  auto temp = NewUniTemporary(int32_t(std::strlen(cstr)), kTempCapacity - 1);
  temp->FromCString(cstr, charSet == kCharSetMac ? kCharSetMac : kCharSetAnsi);
  return CompareString(*temp, options);
}

int32_t VString::ComparePString(const unsigned char* pstr, int32_t charSet, int32_t options) const {
  // A Pascal string's length byte cannot exceed 255, so the fixed temporary is large enough.
  VStr<kTempCapacity> temp;
  temp.FromPString(pstr, charSet == kCharSetMac ? kCharSetMac : kCharSetAnsi);
  return CompareString(temp, options);
}

int32_t VString::CompareUniCString(const char16_t* s, int32_t options) const {
  int32_t n = 0;
  while (s[n] != 0) ++n;
  auto temp = NewUniTemporary(n, kTempCapacity - 1);
  temp->FromUniCString(s);
  return CompareString(*temp, options);
}

// Unequal lengths decide without looking at the characters: against a string of 3 characters, an
// argument of 2 gives -1 and one of 4 gives 1. Equal lengths go on to the comparison without
// wildcards.
int32_t VString::CompareCStringLengthFirst(const char* ansi) const {
  int32_t n = int32_t(std::strlen(ansi));
  int32_t length = GetLength();
  if (n < length) return -1;
  if (n > length) return 1;
  auto temp = NewUniTemporary(n, kTempCapacity - 1);
  temp->FromCString(ansi, kCharSetAnsi);
  return CompareStringNoWildcard(*temp, 0);
}

// Each candidate is copied whole into a temporary that holds it (a growable text beyond 255
// characters), so patterns of any length can be found.
int32_t VString::Find(const VString& pattern, int32_t start, int32_t options) const {
  if (start < 1) start = 1;
  int32_t length = GetLength();
  int32_t patternLength = pattern.GetLength();
  // The last possible start is length - patternLength + 1: 8 for a pattern of 3 in a text of 10.
  // An empty string gives 0 even for an empty pattern.
  if (start > length || start > length - patternLength + 1) return 0;
  UniCharsOf text(*this);
  // The loop bounds come from GetLength, so a UTF-16 view with another count could be read past
  // its end.
  if (text.Count() != length) return 0;
  std::unique_ptr<VString> uniPattern;
  const VString* p = &pattern;
  // An 8-bit pattern is converted once here instead of in each round of the loop.
  if (!pattern.IsUnicode()) {
    uniPattern = NewUniTemporary(patternLength);
    uniPattern->AssignString(pattern);
    p = uniPattern.get();
  }
  auto candidate = NewUniTemporary(patternLength);
  for (int32_t pos = start; pos <= length - patternLength + 1; ++pos) {
    // FromUniChars takes an offset from 0, hence pos - 1.
    candidate->FromUniChars(text.Data(), pos - 1, patternLength);
    if (candidate->CompareString(*p, options) == 0) return pos;
  }
  return 0;
}

// Find returns the first match, so a string that does not begin with the pattern is searched to
// its end before the answer is false.
bool VString::BeginsWith(const VString& pattern, int32_t options) const { return Find(pattern, 1, options) == 1; }

bool VString::EndsWith(const VString& pattern, int32_t options) const {
  if (pattern.GetLength() == 0) return true;
  int32_t pos = GetLength() - pattern.GetLength() + 1;
  // Starting at the last possible position leaves Find a single candidate. The test for pos >= 1
  // matters: a pattern of 3 in a string of 2 gives pos 0, which would equal Find's 0 for not
  // found.
  return pos >= 1 && Find(pattern, pos, options) == pos;
}

// An empty pattern replaces nothing: every round would find it again in place.
void VString::ReplaceString(const VString& find, const VString& replaceWith, int32_t start, int32_t count) {
  if (find.GetLength() == 0) return;
  for (int32_t round = 0; round < count; ++round) {
    if (start > GetLength()) return;
    int32_t pos = Find(find, start, 0);
    if (pos == 0) return;
    DeleteChars(pos, find.GetLength());
    InsertString(replaceWith, pos);
    // The search goes on behind the inserted text, so replacing "a" with "aa" does not find its
    // own result again.
    start = pos + replaceWith.GetLength();
  }
}

namespace {
void MapCase(VString& s, bool upper, bool flag) {
  VIntlMgr* mgr = DefaultIntlMgr();
  int16_t mode = flag ? 1 : 0;
  if (s.IsUnicode()) {
    // UTF-16 text is mapped in place under the lock, so its length stays as it is.
    auto* chars = static_cast<char16_t*>(s.LockChars());
    Installed<IntlServices>().mapCase(mgr, chars, s.GetLength(), upper, mode);
    s.UnlockChars();
    return;
  }
  // 8-bit text is mapped as a UTF-16 copy and then written back. When the conversion fails, the
  // string keeps its old text.
  ConvertedText units;
  const void* chars = s.LockChars();
  bool done = ConvertChars(chars, s.GetLength(), s.GetCharSet(), kCharSetUnicode, mgr, units);
  s.UnlockChars();
  if (!done) return;
  Installed<IntlServices>().mapCase(mgr, units.Units(), units.Count(), upper, mode);
  s.FromUniChars(units.Units(), 0, units.Count());
}
}  // namespace

void VString::ToUpperCase(bool flag) { MapCase(*this, true, flag); }

void VString::ToLowerCase(bool flag) { MapCase(*this, false, flag); }

// Counts equal UTF-16 units without asking the manager, so upper and lower case are different
// characters here. A character that cannot be converted counts as 0.
int32_t VString::CountChar(char ansiChar) const {
  char16_t c = 0;
  if (ConvertInto(&ansiChar, 1, kCharSetAnsi, kCharSetUnicode, nullptr, &c, 1) == 0) return 0;
  UniCharsOf text(*this);
  int32_t n = 0;
  for (int32_t i = 0; i < text.Count(); ++i) {
    if (text.Data()[i] == c) ++n;
  }
  return n;
}

// A plain substring search under comparison options 0: a mismatch restarts at the next position,
// so a partial run never hides a match that begins inside it.
bool VString::ContainsChars(const char* ansi) const {
  int32_t n = int32_t(std::strlen(ansi));
  if (n == 0) return true;
  VIntlMgr* mgr = DefaultIntlMgr();
  ConvertedText wanted;
  if (!ConvertChars(ansi, n, kCharSetAnsi, kCharSetUnicode, mgr, wanted)) return false;
  UniCharsOf text(*this);
  int32_t w = wanted.Count();
  // Looking for "aab" in "aaab", start 0 fails at the third unit and start 1 matches.
  for (int32_t start = 0; start + w <= text.Count(); ++start) {
    int32_t i = 0;
    const IntlServices& intl = Installed<IntlServices>();
    while (i < w && intl.compareUniChars(mgr, text.Data()[start + i], wanted.Units()[i], false) == 0) ++i;
    if (i == w) return true;
  }
  return false;
}

// The result tells how the string ended before the call: false with append set means that the
// backslash has just been added. An empty string then becomes a single backslash.
bool VString::EndsWithBackslash(bool append) {
  int32_t length = GetLength();
  if (length > 0 && GetUniChar(length) == u'\\') return true;
  if (append) AppendUniChar(u'\\');
  return false;
}

void VString::RemoveExtension() {
  // Going backwards finds the last dot, which is cut off too: "a.tar.gz" becomes "a.tar". Without
  // a dot nothing changes.
  for (int32_t i = GetLength(); i >= 1; --i) {
    if (GetUniChar(i) == u'.') {
      SetLength(i - 1);
      return;
    }
  }
}

// The arguments are typed: a directive whose argument has another type stays in the text as it is,
// as does one without an argument left.
void VString::FormatArgs(std::initializer_list<VFormatArg> args) {
  VText result;
  const VFormatArg* next = args.begin();
  int32_t length = GetLength();
  for (int32_t i = 1; i <= length; ++i) {
    char16_t c = GetUniChar(i);
    char16_t d = i < length ? GetUniChar(i + 1) : char16_t(0);
    bool letter = (d >= u'a' && d <= u'z') || (d >= u'A' && d <= u'Z');
    // A '%' at the end or before anything but a letter or '%' is plain text; in "%5d" all three
    // characters are copied.
    if (c != u'%' || (!letter && d != u'%')) {
      result.AppendUniChar(c);
      continue;
    }
    ++i;
    // "%%" is copied with both signs and uses up no argument.
    if (d == u'%' || next == args.end()) {
      result.AppendUniChar(c);
      result.AppendUniChar(d);
      continue;
    }
    // The argument is used up before its type is checked, so a mismatch does not shift the later
    // ones: in "%d %S" with two strings, "%d" stays and "%S" takes the second string.
    const VFormatArg& arg = *next++;
    if (d == u'S' && arg.kind == VFormatArg::kString) {
      result.AppendString(*arg.string);
    } else if (d == u'd' && arg.kind == VFormatArg::kNumber) {
      result.FormatLong(arg.number, 0);
    } else if (d == u's' && arg.kind == VFormatArg::kCString) {
      result.AppendCString(arg.cstring, kCharSetMac);
    } else {
      result.AppendUniChar(c);
      result.AppendUniChar(d);
    }
  }
  // The string is emptied only now, because the loop reads the directives from it and an argument
  // may be this very string.
  Empty(false);
  AppendString(result);
}
