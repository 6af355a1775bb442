/*
 * Checks how values, strings and arrays write themselves to a stream and read themselves back. The
 * form is the bare value, and with kValueTag a long naming the kind goes ahead of it; the reader
 * has to take that long off before calling ReadFromStream. Nothing separates one value from the
 * next, so they must be read in the order written, and a read that cannot keep its data still has
 * to pass over it. StreamBytes and ArrayStreams each pair a handle with a stream and switch from
 * writing to reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/MemoryBudget.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbErrors.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VBigLong.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VByteStrInMem.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VMoney.h"
#include "toolbox/values/VLong8.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VWord.h"

namespace {

// A stream written to, then the bytes it holds.
class StreamBytes {
 public:
  StreamBytes() : fStream(&fHandle) { fStream.OpenWriting(); }
  ~StreamBytes() { DisposeMemHandle(fHandle); }
  VStream& Stream() { return fStream; }
  std::string Bytes() {
    fStream.CloseWriting(true);
    return std::string(*fHandle, size_t(TbGetHandleSize(fHandle)));
  }
  // Ends the writing for good: Stream() returns the same object, so everything must be written
  // before this is called.
  VStream& Reader() {
    fStream.CloseWriting(true);
    fStream.OpenReading();
    return fStream;
  }

 private:
  // Declared ahead of fStream, so it is already null when the stream is given its address.
  TbHandle fHandle = nullptr;
  VHandleStream fStream;
};

// Copies the host's own bytes, so the result is little-endian only on a little-endian machine.
std::string LE32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string LE16(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

TEST(ValueStreamForms, DateWithTheTagWritesItsKindThenYearMonthDay) {
  StreamBytes out;
  // DateRec lists day, month, year, while the stream takes year, month, day as words. With the
  // kind, 7, in front that makes 4 + 3 * 2 = 10 bytes.
  EXPECT_EQ(VDate(DateRec{24, 12, 2003}).WriteToStream(out.Stream(), kValueTag), 0);
  EXPECT_EQ(out.Bytes(), LE32(7) + LE16(2003) + LE16(12) + LE16(24));
}

TEST(ValueStreamForms, WithoutTheTagOnlyTheValue) {
  struct Case {
    const VValue* value;
    std::string bytes;
  };
  VBoolean b(true);
  VWord w(-2);
  VLong l(0x01020304);
  VLong8 l8(-1);
  VEmpty e;
  // A boolean takes a whole word, and an empty value writes nothing at all. With the tag, the
  // empty value still leaves its kind, 0, as four bytes.
  const Case kCases[] = {{&b, LE16(1)}, {&w, LE16(-2)}, {&l, LE32(0x01020304)}, {&l8, std::string(8, '\xFF')},
                         {&e, ""}};
  for (const Case& c : kCases) {
    StreamBytes out;
    c.value->WriteToStream(out.Stream(), 0);
    EXPECT_EQ(out.Bytes(), c.bytes) << "kind " << c.value->GetValueKind();
  }
  StreamBytes tagged;
  e.WriteToStream(tagged.Stream(), kValueTag);
  EXPECT_EQ(tagged.Bytes(), LE32(0));
}

TEST(ValueStreamForms, ValuesReadBackWhatTheyWroteAndKeepTheirNullFlag) {
  StreamBytes io;
  VReal(2.75).WriteToStream(io.Stream(), 0);
  VDate(DateRec{1, 2, 3}).WriteToStream(io.Stream(), 0);
  VBoolean(true).WriteToStream(io.Stream(), 0);
  VStream& in = io.Reader();
  VReal real;
  real.SetNull(true);
  EXPECT_EQ(real.ReadFromStream(in, 0), 0);
  EXPECT_EQ(real.GetReal(), 2.75);
  EXPECT_TRUE(real.IsNull());
  VDate date;
  date.ReadFromStream(in, 0);
  EXPECT_EQ(date.GetStorage()->year, 3);
  EXPECT_EQ(date.GetStorage()->day, 1);
  VBoolean flag;
  flag.ReadFromStream(in, 0);
  EXPECT_TRUE(flag.GetBoolean());
}

TEST(ValueStreamForms, AValueOverNoStorageWritesZerosAndSkipsOnReading) {
  StreamBytes io;
  // Without storage the value still writes its four bytes, as zeros, and reading moves past four
  // bytes without keeping them. Otherwise the 77 behind it would be read from the wrong place.
  VLongInMem nowhere(nullptr, false);
  nowhere.WriteToStream(io.Stream(), 0);
  VLong(77).WriteToStream(io.Stream(), 0);
  VStream& in = io.Reader();
  VLongInMem skip(nullptr, false);
  EXPECT_EQ(skip.ReadFromStream(in, 0), 0);
  VLong after;
  after.ReadFromStream(in, 0);
  EXPECT_EQ(after.GetLong(), 77);
}

TEST(ValueStreamForms, AnEmptyStringWritesItsLengthOnlyAndReadsBackAsMinus3) {
  StreamBytes io;
  VText empty;
  empty.WriteToStream(io.Stream(), kValueTag);
  VStream& in = io.Reader();
  // For a string the tag is two longs, the kind 8 and the storage kind. Both are taken off here,
  // which leaves the stream at the string's length.
  EXPECT_EQ(in.GetLong(), 8);
  EXPECT_EQ(in.GetLong(), kStorageUniText);
  VStr<31> read = Make<VStr<31>>(u"old");
  EXPECT_EQ(read.ReadFromStream(in, 0), kStringStreamEmpty);
  EXPECT_EQ(read.GetLength(), 0);
}

TEST(ValueStreamForms, StringFormHoldsSetCharactersAndTerminator) {
  StreamBytes out;
  VMacStr<31> mac;
  mac.FromCString("ab", kCharSetMac);
  // 4 + 4 + 3 = 11 bytes. The length of 2 leaves out the terminator, though the terminator is
  // written.
  mac.WriteToStream(out.Stream(), 0);
  EXPECT_EQ(out.Bytes(), LE32(2) + LE32(kCharSetMac) + std::string("ab\0", 3));
}

TEST(ValueStreamForms, StringsReadAcrossCharacterSets) {
  StreamBytes io;
  Make<VText>(u"caf\u00E9").WriteToStream(io.Stream(), 0);
  VMacStr<31> mac;
  mac.FromCString("xyz", kCharSetMac);
  mac.WriteToStream(io.Stream(), 0);
  VStream& in = io.Reader();
  VMacStr<31> asMac;
  EXPECT_EQ(asMac.ReadFromStream(in, 0), 0);
  EXPECT_EQ(U(asMac), u"caf\u00E9");
  VText asUni;
  EXPECT_EQ(asUni.ReadFromStream(in, 0), 0);
  EXPECT_EQ(U(asUni), u"xyz");
}

TEST(ValueStreamForms, AStringTooLongForItsCapacitySkipsItsCharacters) {
  StreamBytes io;
  Make<VText>(u"too long").WriteToStream(io.Stream(), 0);
  VLong(5).WriteToStream(io.Stream(), 0);
  VStream& in = io.Reader();
  VStr<3> small;
  // Eight characters do not fit a capacity of 3. The error is the string's answer only and does
  // not stay on the stream, so the long behind the characters can still be read.
  EXPECT_EQ(small.ReadFromStream(in, 0), kStringTooLong);
  VLong after;
  after.ReadFromStream(in, 0);
  EXPECT_EQ(after.GetLong(), 5);
}

// Short of memory, a string read from another character set is cleared, its characters are still
// passed over, and the memory error is answered: the value after it reads where it lies.
TEST(ValueStreamForms, AStringThatFindsNoRoomSkipsItsCharacters) {
  struct Case {
    int64_t room;  // left after the stream is written: the text's block fits, then the scratch
                   // block does not, or it does and the conversion's does not
    const char* what;
  };
  const int32_t kChars = 100000;
  // The text needs 200000 bytes for 100000 two-byte characters. Of 250000 that leaves 50000, too
  // little for the 100000-byte scratch block; of 350000 the scratch block fits as well, and the
  // 50000 left are too few for the conversion.
  const Case kCases[] = {{250000, "scratch block"}, {350000, "conversion"}};
  for (const Case& c : kCases) {
    StreamBytes io;
    VMacText mac;
    mac.FromCString(std::string(size_t(kChars), 'm').c_str(), kCharSetMac);
    mac.WriteToStream(io.Stream(), 0);
    VLong(7).WriteToStream(io.Stream(), 0);
    VStream& in = io.Reader();
    VText text = Make<VText>(u"old");
    int32_t answer;
    {
      MemoryBudget budget(c.room);
      answer = text.ReadFromStream(in, 0);
    }
    EXPECT_EQ(answer, kTbMemFullErr) << c.what;
    EXPECT_EQ(text.GetLength(), 0) << c.what;
    VLong after;
    EXPECT_EQ(after.ReadFromStream(in, 0), 0) << c.what;
    EXPECT_EQ(after.GetLong(), 7) << c.what;
  }
}

TEST(BigIntegers, NoStreamFormAndSettersKeepTheFlag) {
  TbHandle h = nullptr;
  {
    VHandleStream stream(&h);
    stream.OpenWriting();
    VBigLong big(16, 3);
    EXPECT_EQ(big.WriteToStream(stream, kValueTag), kNotSupported);
    VMoney money;
    EXPECT_EQ(money.WriteToStream(stream, kValueTag), kNotSupported);
    VBlob blob("ab", 2);
    EXPECT_EQ(blob.WriteToStream(stream, kValueTag), kNotSupported);
    // Not even the tag was written, although it was asked for in all three calls.
    EXPECT_EQ(stream.GetPos(), 0);
    big.SetNull(true);
    big.FromLong(4);
    EXPECT_TRUE(big.IsNull());
    stream.CloseWriting(true);
  }
  TbDisposeHandle(h);
}

class ArrayStreams : public ::testing::Test {
 protected:
  ~ArrayStreams() override { DisposeMemHandle(fHandle); }
  VStream& Writer() {
    fStream.OpenWriting();
    return fStream;
  }
  VStream& Reader() {
    fStream.CloseWriting(true);
    fStream.OpenReading();
    return fStream;
  }
  std::string Bytes() {
    fStream.CloseWriting(true);
    return std::string(*fHandle, size_t(TbGetHandleSize(fHandle)));
  }
  TbHandle fHandle = nullptr;
  VHandleStream fStream{&fHandle};
};

TEST_F(ArrayStreams, WordArrayWithTheTag) {
  VArrayWord words(2);
  words.FromWord(1, 1);
  words.FromWord(2, 2);
  words.WriteToStream(Writer(), kValueTag);
  // Kind 101 (0x65), the count 2 as a long, then the two words: 4 + 4 + 4 = 12 bytes.
  std::string expected("\x65\0\0\0\x02\0\0\0\x01\0\x02\0", 12);
  EXPECT_EQ(Bytes(), expected);
  VStream& in = Reader();
  // Passing kValueTag to ReadFromStream below does not make it read the kind, so it is taken off
  // here.
  EXPECT_EQ(in.GetLong(), 101);
  VArrayWord back(0);
  EXPECT_EQ(back.ReadFromStream(in, kValueTag), 0);
  EXPECT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetWord(2), 2);
}

TEST_F(ArrayStreams, StringArrayKeepsNullsAndStorageKinds) {
  VArrayString strings(3);
  strings.FromString(Make<VText>(u"one"), 1);
  VMacStr<31> mac;
  mac.FromCString("three", kCharSetMac);
  strings.FromString(mac, 3);
  strings.WriteToStream(Writer(), 0);
  VArrayString back(0);
  EXPECT_EQ(back.ReadFromStream(Reader(), 0), 0);
  ASSERT_EQ(back.GetCount(), 3);
  // Element 2 was never set, and it comes back as null, not as an empty string.
  EXPECT_EQ(back.GetElementString(2), nullptr);
  EXPECT_EQ(back.GetElementString(1)->GetStorageKind(), kStorageUniText);
  EXPECT_EQ(back.GetElementString(3)->GetStorageKind(), kStorageMacInMem);
  EXPECT_EQ(U(*back.GetElementString(3)), u"three");
}

TEST_F(ArrayStreams, RealDateAndBooleanArraysRoundTrip) {
  VArrayReal reals(2);
  reals.FromReal(1.25, 2);
  VArrayDate dates(1);
  DateRec d{9, 8, 2007};
  dates.FromDate(&d, 1);
  VArrayBoolean flags(9);
  flags.FromBoolean(true, 9);
  // Writer() opens the stream at each call, so one reference is kept for all three arrays.
  VStream& out = Writer();
  reals.WriteToStream(out, 0);
  dates.WriteToStream(out, 0);
  flags.WriteToStream(out, 0);
  VStream& in = Reader();
  VArrayReal r(0);
  VArrayDate dd(0);
  VArrayBoolean f(0);
  EXPECT_EQ(r.ReadFromStream(in, 0), 0);
  EXPECT_EQ(dd.ReadFromStream(in, 0), 0);
  EXPECT_EQ(f.ReadFromStream(in, 0), 0);
  EXPECT_EQ(r.GetReal(2), 1.25);
  DateRec back{};
  dd.GetDate(&back, 1);
  EXPECT_EQ(back.month, 8);
  EXPECT_TRUE(f.GetBoolean(9));
  EXPECT_FALSE(f.GetBoolean(8));
}

}  // namespace
