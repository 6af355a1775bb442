/*
 * Turns text from one character set into another in at most two steps. ConvertChars and
 * ConvertInto settle the simple cases first (no text, equal sets), send a pair without a direct
 * path through a UTF-16 middle text, and leave the rest to Step, which picks the converter for the
 * pair. ConvertedText supplies the growing buffer, and UniCharsOf builds on both to show a VString
 * as UTF-16. A null converter means the current default manager.
 */
#include "toolbox/values/StringConversion.h"

#include <cstring>

#include "toolbox/values/AnsiMacConversion.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/Utf8Conversion.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Bytes of room a conversion needs: every character may double (U+2028 becomes CR LF in ANSI);
// UTF-8 takes up to three bytes for one UTF-16 unit.
int32_t RoomFor(int32_t count, int32_t to) {
  // The result is in bytes, not units: 10 Mac characters to UTF-16 ask for 60 bytes, or 30 units,
  // while 500 UTF-16 units to UTF-8 ask for 1540 bytes, beyond the 1024 of the stack buffer.
  return to == kCharSetUtf8 ? 3 * count + 40 : 2 * count + 40;
}

int32_t UnitSize(int32_t set) { return set == kCharSetUnicode ? 2 : 1; }

// One step between UTF-16 and another set, into a destination of capacity units. Answers whether
// the whole source went through, and the units written.
bool Step(const void* source, int32_t count, int32_t from, int32_t to, VIntlMgr* mgr, void* destination,
          int32_t capacity, int32_t* written) {
  *written = 0;
  if (count <= 0) return true;
  // The other set is UTF-16 here, as both callers split UTF-8 to or from an 8-bit set in two; the
  // casts below depend on it.
  if (from == kCharSetUtf8 || to == kCharSetUtf8) {
    int32_t read = 0;
    bool done;
    if (from == kCharSetUtf8) {
      done = Utf8ToUtf16(static_cast<const uint8_t*>(source), count, &read, static_cast<char16_t*>(destination),
                         capacity, written);
    } else {
      done = Utf16ToUtf8(static_cast<const char16_t*>(source), count, &read, static_cast<uint8_t*>(destination),
                         capacity, written);
    }
    return done;  // a sequence cut by the end of the source is left out
  }
  if (from == kCharSetMac && to == kCharSetAnsi) {
    const auto* s = static_cast<const uint8_t*>(source);
    auto* d = static_cast<uint8_t*>(destination);
    bool done = MacToAnsi(&s, &d, d + capacity, count);
    *written = int32_t(d - static_cast<uint8_t*>(destination));
    return done;
  }
  if (from == kCharSetAnsi && to == kCharSetMac) {
    const auto* s = static_cast<const uint8_t*>(source);
    auto* d = static_cast<uint8_t*>(destination);
    bool done = AnsiToMac(&s, &d, d + capacity, count);
    *written = int32_t(d - static_cast<uint8_t*>(destination));
    return done;
  }
  if (to == kCharSetUnicode) {
    const auto* s = static_cast<const uint8_t*>(source);
    auto* d = static_cast<char16_t*>(destination);
    bool done = Installed<IntlServices>().toUnicode(mgr, from, &s, &d, d + capacity, count);
    *written = int32_t(d - static_cast<char16_t*>(destination));
    return done;
  }
  const auto* s = static_cast<const char16_t*>(source);
  auto* d = static_cast<uint8_t*>(destination);
  bool done = Installed<IntlServices>().fromUnicode(mgr, to, &s, &d, d + capacity, count);
  *written = int32_t(d - static_cast<uint8_t*>(destination));
  return done;
}

// Between two 8-bit sets other than the direct Mac/ANSI pair: through UTF-16.
bool NeedsUnicodeStep(int32_t from, int32_t to) {
  if (from == kCharSetUnicode || to == kCharSetUnicode) return false;
  if ((from == kCharSetMac && to == kCharSetAnsi) || (from == kCharSetAnsi && to == kCharSetMac)) return false;
  return true;
}

}  // namespace

VIntlMgr* DefaultIntlMgr() { return gCurrentIntlMgr; }

ConvertedText::~ConvertedText() {
  if (fOnHeap) ManagerOrDefault(nullptr)->DisposePtr(fData);
}

bool ConvertedText::Reserve(int32_t bytes) {
  if (bytes <= fCapacity) return true;
  VMemoryMgr* manager = ManagerOrDefault(nullptr);
  if (!manager) return false;
  // The old content is not carried over, and the old buffer is freed only once the new one exists,
  // so a failed call leaves the buffer usable.
  auto* block = reinterpret_cast<uint8_t*>(manager->NewPtr(bytes));
  if (!block) return false;
  if (fOnHeap) manager->DisposePtr(fData);
  fData = block;
  fOnHeap = true;
  fCapacity = bytes;
  return true;
}

bool ConvertChars(const void* source, int32_t count, int32_t from, int32_t to, VIntlMgr* converter,
                  ConvertedText& out) {
  if (!converter) converter = DefaultIntlMgr();
  out.SetCount(0);
  if (count <= 0) return true;
  if (from == to) {
    if (!out.Reserve(count * UnitSize(from))) return false;
    std::memcpy(out.Bytes(), source, size_t(count * UnitSize(from)));
    out.SetCount(count);
    return true;
  }
  // Both halves have UTF-16 on one side, so the recursion goes no deeper than one level.
  if (NeedsUnicodeStep(from, to)) {
    ConvertedText middle;
    if (!ConvertChars(source, count, from, kCharSetUnicode, converter, middle)) return false;
    return ConvertChars(middle.Units(), middle.Count(), kCharSetUnicode, to, converter, out);
  }
  if (!out.Reserve(RoomFor(count, to))) return false;
  int32_t written = 0;
  // Capacity is kept in bytes but Step counts units: the 1024 bytes of the stack buffer are 512
  // units of UTF-16. On failure the count still covers what was written.
  bool done = Step(source, count, from, to, converter, out.Bytes(), out.Capacity() / UnitSize(to), &written);
  out.SetCount(written);
  return done;
}

int32_t ConvertInto(const void* source, int32_t count, int32_t from, int32_t to, VIntlMgr* converter,
                    void* destination, int32_t capacity) {
  if (!converter) converter = DefaultIntlMgr();
  if (count <= 0 || capacity <= 0) return 0;
  if (from == to) {
    int32_t n = count < capacity ? count : capacity;
    std::memmove(destination, source, size_t(n * UnitSize(from)));
    return n;
  }
  if (NeedsUnicodeStep(from, to)) {
    ConvertedText middle;
    if (!ConvertChars(source, count, from, kCharSetUnicode, converter, middle)) return 0;
    return ConvertInto(middle.Units(), middle.Count(), kCharSetUnicode, to, converter, destination, capacity);
  }
  int32_t written = 0;
  // A destination that is too small is no failure here: the count written tells how much fitted.
  Step(source, count, from, to, converter, destination, capacity, &written);
  return written;
}

UniCharsOf::UniCharsOf(const VString& s) : fString(s) {
  if (s.IsUnicode()) {
    fData = static_cast<const char16_t*>(s.LockChars());
    fCount = s.GetLength();
    fLocked = true;
    return;
  }
  const void* chars = s.LockChars();
  bool done = ConvertChars(chars, s.GetLength(), s.GetCharSet(), kCharSetUnicode, nullptr, fCopy);
  // The characters are converted by now, so the lock can end; in the UTF-16 case above it is held
  // until the destructor, and the string must outlive the guard.
  s.UnlockChars();
  fData = fCopy.Units();
  // A failed conversion may have left a partial count, which must not pass for the whole text.
  fCount = done ? fCopy.Count() : 0;
}

UniCharsOf::~UniCharsOf() {
  if (fLocked) fString.UnlockChars();
}
