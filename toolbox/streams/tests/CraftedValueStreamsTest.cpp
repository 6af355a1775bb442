// The readers of the values' stream forms given crafted bytes: a count or a length beyond what the
// stream holds sizes nothing and answers 200, a short read leaves the value empty, and memory short
// for a count the stream does hold answers -108.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/porting/TbErrors.h"
#include "tests/AllocationProbe.h"
#include "tests/StringTestUtil.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"

namespace {

// Copies the value's bytes as they lie in memory, so the result is little-endian on a
// little-endian host: 5 becomes 5, 0, 0, 0. The explicit 4 keeps the zero bytes in the string.
std::string LE32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string LE16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// Reads the bytes through a memory-block stream, as a value read from a file or a request would.
class Input {
 public:
  // fBytes is declared before fStream and so is built first; in the other order the stream would
  // get the pointer and size of a string not yet made.
  explicit Input(std::string bytes) : fBytes(std::move(bytes)), fStream(fBytes.data(), int32_t(fBytes.size())) {
    fStream.OpenReading();
  }
  VStream& Stream() { return fStream; }

 private:
  std::string fBytes;
  VPtrStream fStream;
};

struct StringCase {
  const char* what;
  std::string bytes;  // from the length on
  int32_t answer;
};

// A stream holds the length in characters, the character set, then the characters. INT32_MAX
// UTF-16 characters take 4294967294 bytes, which 32 signed bits would hold as -2. Five UTF-16
// characters need 10 bytes and find 6. A negative length has an answer of its own, apart from the
// end of the data.
const StringCase kStringCases[] = {
    {"12 bytes announcing a billion characters", LE32(1000000000) + LE32(kCharSetUnicode) + LE32(0), kStreamEndOfData},
    {"a length whose bytes pass 32 bits", LE32(INT32_MAX) + LE32(kCharSetUnicode) + LE32(0), kStreamEndOfData},
    {"8-bit characters beyond the data", LE32(100000) + LE32(kCharSetMac) + "abc", kStreamEndOfData},
    {"UTF-16 characters cut short", LE32(5) + LE32(kCharSetUnicode) + LE16('a') + LE16('b') + LE16('c'), kStreamEndOfData},
    {"8-bit characters cut short", LE32(5) + LE32(kCharSetMac) + "abc", kStreamEndOfData},
    {"ANSI characters cut short", LE32(5) + LE32(kCharSetAnsi) + "abc", kStreamEndOfData},
    {"no character set", LE32(5), kStreamEndOfData},
    {"a negative length", LE32(-4) + LE32(kCharSetMac) + "abc", kStringStreamEmpty},
};

// Each kind of string (growable and fixed, each character set) starts with a text of its own.
std::vector<std::pair<const char*, std::function<std::unique_ptr<VString>()>>> StringKinds() {
  // Takes ownership of the new string. The old text is there so that a length of 0 after a failed
  // read proves that the read cleared it.
  auto filled = [](auto* s) {
    s->FromCString("old text", kCharSetMac);
    return std::unique_ptr<VString>(s);
  };
  // The makers copy filled into themselves with [=], because it is local and gone when this
  // function returns.
  return {{"VText", [=] { return filled(new VText); }},
          {"VMacText", [=] { return filled(new VMacText); }},
          {"VStr<255>", [=] { return filled(new VStr<255>); }},
          {"VMacStr<255>", [=] { return filled(new VMacStr<255>); }},
          {"VAnsiStr<255>", [=] { return filled(new VAnsiStr<255>); }}};
}

TEST(CraftedStrings, ALengthBeyondTheDataOrAShortReadLeavesTheStringEmpty) {
  for (const auto& [kind, make] : StringKinds()) {
    for (const StringCase& c : kStringCases) {
      std::unique_ptr<VString> s = make();
      Input in(c.bytes);
      // Starts after the string and the input exist, so that their memory does not count. A
      // LargestRefused of 0 then shows that the read asked for no block the probe had to refuse.
      AllocationProbe probe;
      EXPECT_EQ(s->ReadFromStream(in.Stream(), 0), c.answer) << kind << ", " << c.what;
      EXPECT_EQ(s->GetLength(), 0) << kind << ", " << c.what;
      EXPECT_EQ(probe.LargestRefused(), 0) << kind << ", " << c.what;
    }
  }
}

TEST(CraftedStrings, WholeCharactersStillRead) {
  for (const auto& [kind, make] : StringKinds()) {
    std::unique_ptr<VString> s = make();
    // Two strings follow each other in one stream. The lengths 3 and 2 leave out the closing zero,
    // though the data has it, so the second string reads right only if the first read took its
    // zero too.
    Input in(LE32(3) + LE32(kCharSetMac) + std::string("abc\0", 4) + LE32(2) + LE32(kCharSetUnicode) + LE16('d') +
             LE16('e') + LE16(0));
    EXPECT_EQ(s->ReadFromStream(in.Stream(), 0), 0) << kind;
    EXPECT_EQ(U(*s), u"abc") << kind;
    EXPECT_EQ(s->ReadFromStream(in.Stream(), 0), 0) << kind;
    EXPECT_EQ(U(*s), u"de") << kind;
  }
}

// The arrays' stream forms: a count, then the elements. Each array kind with the least bytes it
// takes for n elements (all zero bytes make valid elements; a string element is its null mark).
struct ArrayKind {
  const char* name;
  std::function<std::unique_ptr<VArrayValue>()> make;
  std::function<std::string(int32_t)> elements;
};

std::string Zeros(int64_t n) { return std::string(size_t(n), '\0'); }

std::string NullMarks(int32_t n) {
  std::string out;
  for (int32_t i = 0; i < n; ++i) out += LE32(int32_t(TbFourCC("NULL")));
  return out;
}

// Booleans are packed eight to a byte and rounded up, so 1000 of them take 125 bytes, where 1000
// dates take 6000.
const ArrayKind kArrayKinds[] = {
    {"Word", [] { return std::make_unique<VArrayWord>(3); }, [](int32_t n) { return Zeros(2 * int64_t(n)); }},
    {"Long", [] { return std::make_unique<VArrayLong>(3); }, [](int32_t n) { return Zeros(4 * int64_t(n)); }},
    {"Real", [] { return std::make_unique<VArrayReal>(3); }, [](int32_t n) { return Zeros(8 * int64_t(n)); }},
    {"Hour", [] { return std::make_unique<VArrayHour>(3); }, [](int32_t n) { return Zeros(4 * int64_t(n)); }},
    {"Date", [] { return std::make_unique<VArrayDate>(3); }, [](int32_t n) { return Zeros(6 * int64_t(n)); }},
    {"Boolean", [] { return std::make_unique<VArrayBoolean>(3); }, [](int32_t n) { return Zeros((int64_t(n) + 7) / 8); }},
    {"String", [] { return std::make_unique<VArrayString>(3); }, NullMarks},
};

TEST(CraftedArrays, ACountBeyondTheDataSizesNothingAndLeavesTheArrayEmpty) {
  struct Case {
    const char* what;
    std::function<std::string(const ArrayKind&)> bytes;
    int32_t answer;
  };
  // One byte short means 1999 bytes for 1000 words: the count stays whole and substr(1) drops one
  // element byte. A negative count makes an empty array and answers 0, so it is not an error.
  const Case kCases[] = {
      {"only a count", [](const ArrayKind&) { return LE32(INT32_MAX); }, kStreamEndOfData},
      {"a count of 30 million", [](const ArrayKind&) { return LE32(30000000); }, kStreamEndOfData},
      {"one byte short", [](const ArrayKind& k) { return LE32(1000) + k.elements(1000).substr(1); }, kStreamEndOfData},
      {"a count cut short", [](const ArrayKind&) { return std::string("\x10\x00", 2); }, kStreamEndOfData},
      {"a negative count", [](const ArrayKind&) { return LE32(-5); }, 0},
  };
  for (const ArrayKind& kind : kArrayKinds) {
    for (const Case& c : kCases) {
      std::unique_ptr<VArrayValue> array = kind.make();
      Input in(c.bytes(kind));
      AllocationProbe probe;
      EXPECT_EQ(array->ReadFromStream(in.Stream(), 0), c.answer) << kind.name << ", " << c.what;
      EXPECT_EQ(array->GetCount(), 0) << kind.name << ", " << c.what;
      EXPECT_EQ(probe.LargestRefused(), 0) << kind.name << ", " << c.what;
    }
  }
}

TEST(CraftedArrays, MemoryShortForACountTheStreamHoldsAnswersMinus108) {
  // Booleans need the least, 50000 bytes, which is still far above the 4096 given to the probe.
  const int32_t kCount = 400000;  // more than the room left for any element size
  for (const ArrayKind& kind : kArrayKinds) {
    std::unique_ptr<VArrayValue> array = kind.make();
    // Built before the probe, since the bytes themselves take up to 3200000, for the reals.
    Input in(LE32(kCount) + kind.elements(kCount));
    int32_t answer;
    {
      // Limits memory for the read alone; the block ends before the checks, which may allocate for
      // their messages.
      AllocationProbe probe(4096);
      answer = array->ReadFromStream(in.Stream(), 0);
    }
    EXPECT_EQ(answer, kTbMemFullErr) << kind.name;
    EXPECT_EQ(array->GetCount(), 0) << kind.name;
  }
}

// The counterpart to the case one byte short: with that byte there, the same 1000 elements must be
// accepted.
TEST(CraftedArrays, WholeArraysStillRead) {
  for (const ArrayKind& kind : kArrayKinds) {
    std::unique_ptr<VArrayValue> array = kind.make();
    Input in(LE32(1000) + kind.elements(1000));
    EXPECT_EQ(array->ReadFromStream(in.Stream(), 0), 0) << kind.name;
    EXPECT_EQ(array->GetCount(), 1000) << kind.name;
  }
}

}  // namespace
