/*
 * Converts text between Mac, ANSI and Unicode through the current manager, and directly between
 * Mac and ANSI, with built-in tables, tables from files and hand-made compact tables. The
 * converters share one way of working: they take the addresses of the source and destination
 * pointers, move both past what they converted, and return whether they finished. Table files have
 * to be written before the managers are started, because the choice between file and built-in
 * tables is made at the start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/system/IntlBuiltInTables.h"
#include "toolbox/values/IntlCharRoutines.h"
#include "toolbox/system/IntlTableSets.h"
#include "toolbox/system/tests/IntlTestSupport.h"
#include "toolbox/system/SystemCodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) { return std::vector<uint8_t>(values.begin(), values.end()); }

// Every byte is followed by a space, the last one too, which is why the expected strings end in a
// space.
std::string Hex(const uint8_t* p, size_t n) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", p[i]);
    out += buf;
  }
  return out;
}

class IntlConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    fManagers.Start();
    fMgr = gCurrentIntlMgr;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use fMgr without
    // checking it.
    ASSERT_NE(fMgr, nullptr);
  }

  // Converts the whole text in one call. The converter moves d, so the distance from the start of
  // the buffer is the number of units written, and the string is cut to it.
  std::u16string ToUni(bool mac, const std::vector<uint8_t>& bytes) {
    std::u16string out(bytes.size() + 4, u'\0');
    const uint8_t* s = bytes.data();
    char16_t* d = out.data();
    bool done = mac ? fMgr->MacToUni(&s, &d, out.data() + out.size(), int32_t(bytes.size()))
                    : fMgr->AnsiToUni(&s, &d, out.data() + out.size(), int32_t(bytes.size()));
    EXPECT_TRUE(done);
    out.resize(size_t(d - out.data()));
    return out;
  }

  std::vector<uint8_t> FromUni(bool mac, const std::u16string& units) {
    // A unit can take two bytes, as a separator does when it becomes CR LF, hence twice the
    // length.
    std::vector<uint8_t> out(units.size() * 2 + 4);
    const char16_t* s = units.data();
    uint8_t* d = out.data();
    bool done = mac ? fMgr->UniToMac(&s, &d, out.data() + out.size(), int32_t(units.size()))
                    : fMgr->UniToAnsi(&s, &d, out.data() + out.size(), int32_t(units.size()));
    EXPECT_TRUE(done);
    out.resize(size_t(d - out.data()));
    return out;
  }

  // Held by the fixture, so each test starts its own managers and none sees tables left by
  // another.
  FreshIntlManagers fManagers;
  VIntlMgr* fMgr = nullptr;
};

// The low ten bits of a locale are its primary language. 0x1C0C has no set of its own; its
// language is 0x0C, which with the default sublanguage gives 0x040C and set 0. 0x0439 is already
// the default form of its language, so there is nothing left to fall back to.
TEST(IntlTableSets, LocalesSelectTheirSetOrTheirPrimaryLanguagesSet) {
  EXPECT_EQ(GetTableSetForLocale(0x0409), 0);
  EXPECT_EQ(GetTableSetForLocale(0x0419), 8);
  EXPECT_EQ(GetTableSetForLocale(0x0429), 5) << "Farsi uses the Arabic set";
  EXPECT_EQ(GetTableSetForLocale(0x0439), -1);
  EXPECT_EQ(ChooseTableSetForLocale(0x0439), -1);
  EXPECT_EQ(GetTableSetForLocale(0x1C0C), -1);
  EXPECT_EQ(ChooseTableSetForLocale(0x1C0C), 0) << "falls back to 0x040C";

  // The odd start values show that a failed lookup leaves the outputs untouched.
  int32_t mac = -5, win = -5;
  unsigned char name[256] = {};
  EXPECT_FALSE(GetTableSetInfo(0x0439, &mac, &win, name));
  EXPECT_EQ(mac, -5);
  EXPECT_EQ(win, -5);
  ASSERT_TRUE(GetTableSetInfo(0x0402, &mac, &win, name));
  EXPECT_EQ(mac, 10007);
  EXPECT_EQ(win, 1251);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "cyrillic");
}

TEST_F(IntlConversion, BuiltInTablesMapMacRomanAndCodePage1252) {
  EXPECT_EQ(ToUni(true, Bytes({0x41, 0x8E, 0xDB, 0xBD, 0xCA})), u"A\u00E9\u20AC\u03A9\u00A0");
  // Code page 1252 leaves 0x81 undefined; it maps to U+0081 here, and that lets the loop below
  // demand a round trip for all 256 bytes.
  EXPECT_EQ(ToUni(false, Bytes({0x41, 0xE9, 0x80, 0x81, 0x9F})), u"A\u00E9\u20AC\u0081\u0178");
  for (int b = 0; b < 256; ++b) {
    std::vector<uint8_t> one{uint8_t(b)};
    EXPECT_EQ(FromUni(true, ToUni(true, one)), one) << "Mac byte " << b << " does not survive the round trip";
    EXPECT_EQ(FromUni(false, ToUni(false, one)), one) << "ANSI byte " << b << " does not survive the round trip";
  }
}

// There are two ways from ANSI to Mac, the direct table and the detour through Unicode. They have
// to agree on each upper byte for which the detour finds a Mac character.
TEST_F(IntlConversion, DirectTablesAgreeWithTheUnicodeTablesWhereBothSetsHaveTheCharacter) {
  for (int b = 0x80; b < 256; ++b) {
    std::u16string unit = ToUni(false, {uint8_t(b)});
    std::vector<uint8_t> viaUnicode = FromUni(true, unit);
    if (viaUnicode.empty()) continue;  // no such character in the Mac set
    const uint8_t in = uint8_t(b);
    const uint8_t* s = &in;
    uint8_t out = 0;
    uint8_t* d = &out;
    // One byte in and room for one byte out: a mapping that wrote more would make the call fail.
    ASSERT_TRUE(AnsiToMac(&s, &d, &out + 1, 1));
    EXPECT_EQ(out, viaUnicode[0]) << "ANSI byte " << b;
  }
}

TEST_F(IntlConversion, SeparatorsBecomeCrForMacAndCrLfForAnsi) {
  EXPECT_EQ(FromUni(true, u"A\u2028B"), Bytes({0x41, 0x0D, 0x42}));
  // The same U+2028 is one byte longer for ANSI than for Mac, so the length of the result cannot
  // be worked out from the number of units alone.
  EXPECT_EQ(FromUni(false, u"A\u2028B"), Bytes({0x41, 0x0D, 0x0A, 0x42}));
  EXPECT_EQ(FromUni(false, u"\u2029"), Bytes({0x0D, 0x0A}));
}

TEST_F(IntlConversion, UnitsWithoutAMacCharacterWriteNothing) {
  EXPECT_EQ(FromUni(true, u"a\u0160b"), Bytes({'a', 'b'})) << "S with caron has no Mac Roman character";
  // A zero unit is a character like others and must give a zero byte. The string is built with a
  // count, because a literal would end at the zero.
  EXPECT_EQ(FromUni(true, std::u16string(1, u'\0')), Bytes({0}));
}

// A converter that runs out of room returns false with the source pointer on the first character
// it did not convert, so a caller can go on from there with a new buffer.
TEST_F(IntlConversion, FullDestinationsStopBeforeTheCharacter) {
  const uint8_t text[] = {'a', 'b'};
  const uint8_t* s = text;
  char16_t units[1];
  char16_t* d = units;
  EXPECT_TRUE(fMgr->MacToUni(&s, &d, units, 0)) << "an empty source is done";
  EXPECT_FALSE(fMgr->MacToUni(&s, &d, units, 2)) << "no room";
  EXPECT_EQ(s, text);
  // There is room for one unit: 'a' is converted and both pointers move by one, while 'b' stays
  // unread.
  EXPECT_FALSE(fMgr->MacToUni(&s, &d, units + 1, 2));
  EXPECT_EQ(s, text + 1);
  EXPECT_EQ(d, units + 1);

  const char16_t source[] = {u'x', 0x2028};
  const char16_t* us = source;
  uint8_t bytes[2];
  uint8_t* bd = bytes;
  // 'x' takes the first byte and leaves one free. CR LF needs two and is not split, so the
  // separator stays unread and the second byte unwritten.
  EXPECT_FALSE(fMgr->UniToAnsi(&us, &bd, bytes + 2, 2)) << "CR LF does not fit in one byte";
  EXPECT_EQ(us, source + 1);
  EXPECT_EQ(bd, bytes + 1);
}

// This form takes no length and relies on the zero in the source, so an array without one would be
// read past its end.
TEST_F(IntlConversion, ZeroTerminatedUnicodeToMacStopsAtTheZero) {
  const char16_t source[] = u"\u00E9t\u00E9";
  const char16_t* s = source;
  uint8_t bytes[8];
  uint8_t* d = bytes;
  EXPECT_TRUE(fMgr->UniCStringToMac(&s, &d, bytes + 8));
  EXPECT_EQ(Hex(bytes, size_t(d - bytes)), "8E 74 8E ");
  EXPECT_EQ(*s, 0) << "the zero is not consumed";
  s = source;
  d = bytes;
  // With room for two of the three characters the call fails, but the two are written.
  EXPECT_FALSE(fMgr->UniCStringToMac(&s, &d, bytes + 2));
  EXPECT_EQ(d, bytes + 2);
}

TEST_F(IntlConversion, SingleCharacterConversions) {
  EXPECT_EQ(fMgr->MacCharToUni(0xA5), u'\u2022');
  EXPECT_EQ(fMgr->AnsiCharToUni(0x95), u'\u2022');
  const char16_t unit = u'\u2022';
  const char16_t* s = &unit;
  uint8_t byte = 0;
  uint8_t* d = &byte;
  // No limit and no count are passed here, so the caller has to see to it that the destination has
  // room.
  fMgr->UniCharToMac(&s, &d);
  EXPECT_EQ(byte, 0xA5);
  const uint8_t mac = 0x8A;
  const uint8_t* ms = &mac;
  char16_t out = 0;
  char16_t* od = &out;
  fMgr->ConvertMacCharToUni(&ms, &od);
  EXPECT_EQ(out, u'\u00E4');
}

// One decoding: the bytes, the room in units, and then the expected return value, the number of
// bytes read and the units written.
struct Utf8Case {
  std::vector<uint8_t> in;
  int32_t capacity;
  bool result;
  int32_t read;
  std::u16string out;
};

// The return value is false only for the sequence above U+10FFFF. Input cut short or a full
// destination still gives true, so a caller has to compare the bytes read with the length. In the
// third case 'A' takes one of two units, the emoji needs two, and the call stops with one byte
// read.
TEST(IntlUtf8, DecodesStrictly) {
  const Utf8Case cases[] = {
      {{0xF0, 0x9F, 0x98, 0x80}, 8, true, 4, u"\U0001F600"},
      {{0xF0, 0x9F, 0x98}, 8, true, 0, u""},                       // cut by the end: left unread
      {{0x41, 0xF0, 0x9F, 0x98, 0x80}, 2, true, 1, u"A"},           // the pair does not fit
      {{0xF4, 0x90, 0x80, 0x80}, 8, false, 4, u""},                 // above U+10FFFF
      {{0xC0, 0xAF}, 8, true, 2, u"\uFFFD"},                        // overlong "/"
      {{0xED, 0xA0, 0x80}, 8, true, 3, u"\uFFFD"},                  // encoded surrogate
      {{0x80, 0x41}, 8, true, 2, u"\uFFFDA"},                       // continuation without a lead
      {{0xE2, 0x41, 0x42}, 8, true, 3, u"\uFFFDAB"},                // missing continuation
      {{0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 8, true, 5, u"\u00E9\u20AC"},
  };
  for (const auto& c : cases) {
    char16_t out[8] = {};
    // Starting from -1 shows that both counts are set, even when nothing is read or written.
    int32_t read = -1, written = -1;
    bool result = VIntlMgr::Utf8ToUtf16(c.in.data(), int32_t(c.in.size()), &read, out, c.capacity, &written);
    std::string label = Hex(c.in.data(), c.in.size());
    EXPECT_EQ(result, c.result) << label;
    EXPECT_EQ(read, c.read) << label;
    EXPECT_EQ(std::u16string(out, size_t(written)), c.out) << label;
  }
}

// There is no field for the return value, because the call is expected to succeed in all cases,
// also when it stops early.
struct Utf16Case {
  std::u16string in;
  int32_t capacity;
  int32_t read;
  std::vector<uint8_t> out;
};

// A high surrogate at the end of the input is left unread, since its other half may come with the
// next piece. Followed by 'A' it can no longer be completed and becomes U+FFFD, the bytes EF BF
// BD. A low surrogate with nothing before it is replaced at once.
TEST(IntlUtf8, EncodesAndReplacesLoneSurrogates) {
  const Utf16Case cases[] = {
      {u"A\u00E9\u20AC", 16, 3, {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
      {u"\U0001F600", 16, 2, {0xF0, 0x9F, 0x98, 0x80}},
      {std::u16string(1, char16_t(0xD800)), 16, 0, {}},                           // the pair may follow later
      {std::u16string{char16_t(0xD800), u'A'}, 16, 2, {0xEF, 0xBF, 0xBD, 0x41}},  // not joined with A
      {std::u16string(1, char16_t(0xDC00)), 16, 1, {0xEF, 0xBF, 0xBD}},
      {u"A\u20AC", 3, 1, {0x41}},  // the euro sign needs three bytes
  };
  for (const auto& c : cases) {
    uint8_t out[16] = {};
    int32_t read = -1, written = -1;
    EXPECT_TRUE(VIntlMgr::Utf16ToUtf8(c.in.data(), int32_t(c.in.size()), &read, out, c.capacity, &written));
    EXPECT_EQ(read, c.read) << "case of " << c.in.size() << " units, first " << int(c.in[0]);
    EXPECT_EQ(std::vector<uint8_t>(out, out + written), c.out) << "case of first unit " << int(c.in[0]);
  }
}

// The direct tables do not always lead back. The ANSI bytes 0x80 and 0xA4 both become Mac 0xDB,
// and 0xDB returns as 0x80; Mac 0xAD also becomes 0x80.
TEST_F(IntlConversion, AnsiAndMacByteForByteInWesternLocales) {
  const uint8_t ansi[] = {'a', 0xE9, 0x80, 0xA4};
  const uint8_t* s = ansi;
  uint8_t mac[4];
  uint8_t* d = mac;
  ASSERT_TRUE(AnsiToMac(&s, &d, mac + 4, 4));
  EXPECT_EQ(Hex(mac, 4), "61 8E DB DB ");
  const uint8_t macText[] = {0xAD, 0xDB, 0x8E};
  s = macText;
  uint8_t back[3];
  d = back;
  ASSERT_TRUE(MacToAnsi(&s, &d, back + 3, 3));
  EXPECT_EQ(Hex(back, 3), "80 80 E9 ");
  s = ansi;
  d = mac;
  // Two of the four bytes fit, and the source pointer stops after those two.
  EXPECT_FALSE(AnsiToMac(&s, &d, mac + 2, 4)) << "the destination ends first";
  EXPECT_EQ(s, ansi + 2);
}

// Locales without a direct table (en_GB here) go through UTF-16: a character that the other set
// lacks becomes '?' in its own place, and the rest of the text stays where it was.
TEST(IntlConversionThroughUnicode, ACharacterWithoutCounterpartBecomesAQuestionMarkInPlace) {
  // The locale is passed to the constructor but takes effect at Start; the check of the LCID makes
  // sure that the path through UTF-16 is the one tested.
  FreshIntlManagers managers(0x0809);
  managers.Start();
  ASSERT_NE(gCurrentIntlMgr, nullptr);
  ASSERT_EQ(gCurrentIntlMgr->GetLCID(), 0x0809);
  struct Case {
    bool fromAnsi;
    std::vector<uint8_t> text;
    const char* expected;
  };
  const Case kCases[] = {
      {false, {'a', 0xAD, 'b'}, "61 3F 62 "},             // Mac "not equal to": none in 1252
      {false, {0xAD, 0xB0, 0xAD, 'z'}, "3F 3F 3F 7A "},    // infinity: none either
      {false, {'a', 0x8E, 0xDB, 0x0D, 'b'}, "61 E9 80 0D 62 "},
      {true, {'a', 0x81, 'b'}, "61 3F 62 "},               // a byte 1252 leaves undefined
      {true, {'a', 0x8A, 0xE9, 'b'}, "61 3F 8E 62 "},      // S with caron: none in Mac Roman
  };
  for (const Case& c : kCases) {
    // The output has exactly the length of the input. A character that was dropped or became two
    // bytes would show in the end pointer or leave an 0xEE behind.
    std::vector<uint8_t> out(c.text.size(), 0xEE);
    const uint8_t* s = c.text.data();
    uint8_t* d = out.data();
    const bool whole = c.fromAnsi ? AnsiToMac(&s, &d, out.data() + out.size(), int32_t(c.text.size()))
                                  : MacToAnsi(&s, &d, out.data() + out.size(), int32_t(c.text.size()));
    EXPECT_TRUE(whole);
    EXPECT_EQ(s, c.text.data() + c.text.size());
    EXPECT_EQ(d, out.data() + out.size());
    EXPECT_EQ(Hex(out.data(), out.size()), c.expected) << (c.fromAnsi ? "ANSI to Mac" : "Mac to ANSI");
  }
}

// The number is the greatest length allowed, not the length to set: 10 leaves a text of 3 as it
// is, and 2 shortens it.
TEST_F(IntlConversion, TruncatingBelowTheMaximumChangesNothing) {
  unsigned char text[] = {3, 'a', 'b', 'c'};
  fMgr->TruncatePString(text, 10);
  EXPECT_EQ(text[0], 3);
  fMgr->TruncatePString(text, 2);
  EXPECT_EQ(text[0], 2);
}

// A conversion-table file in the language-support folder takes the place of the built-in tables.
TEST(IntlTableFiles, AFileOfTheSetReplacesTheBuiltInTables) {
  FreshIntlManagers managers;
  TableFileSpec spec;
  spec.tableSet = 0;
  spec.macToUni = {{0x80, u'\u0416'}};
  spec.winToUni = {{0x80, u'\u0417'}};
  WriteTableFile(managers.LanguageSupport() / "b-us.uni", spec);
  TableFileSpec other = spec;
  other.macToUni = {{0x80, u'\u0410'}};
  WriteTableFile(managers.LanguageSupport() / "c-later.uni", other);
  // This name sorts before the others, but its set is not the current one, so the file is passed
  // over and b-us.uni is the first that fits.
  TableFileSpec wrongSet = spec;
  wrongSet.tableSet = 3;
  wrongSet.macToUni = {{0x80, u'\u0411'}};
  WriteTableFile(managers.LanguageSupport() / "a-wrong-set.uni", wrongSet);
  managers.Start();

  VIntlMgr* mgr = gCurrentIntlMgr;
  ASSERT_TRUE(mgr->GetConverterData()->IsLoaded());
  EXPECT_EQ(mgr->MacCharToUni(0x80), u'\u0416') << "the first file of the set, by name, is used";
  EXPECT_EQ(mgr->AnsiCharToUni(0x80), u'\u0417');
  // The file's tables replace the built-in ones as a whole: 0x81 is not in the file and is not
  // looked up in the built-in table either.
  EXPECT_EQ(mgr->MacCharToUni(0x81), 0) << "the flat table's value, 0 for nothing";
  const char16_t units[] = {u'\u0416', u'\u0160', 0};
  const char16_t* s = units;
  uint8_t out[4];
  uint8_t* d = out;
  // The count of 3 takes in the closing zero, which is converted like any other unit. The built-in
  // tables would have written nothing for U+0160.
  ASSERT_TRUE(mgr->UniToMac(&s, &d, out + 4, 3));
  EXPECT_EQ(Hex(out, size_t(d - out)), "80 3F 00 ") << "flat tables write ? for units they lack, 0 for 0";
}

TEST(IntlTableFiles, AFileWhoseTablesLieOutsideItIsGivenUpForTheBuiltInTables) {
  FreshIntlManagers managers;
  TableFileSpec spec;
  spec.macToUni = {{0x80, u'\u0416'}};
  auto path = managers.LanguageSupport() / "short.uni";
  WriteTableFile(path, spec);
  // Cutting 100 bytes off the end leaves the start of the file in order while its tables reach
  // past the new end.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
  managers.Start();
  EXPECT_FALSE(gCurrentIntlMgr->GetConverterData()->IsLoaded());
  // This is the built-in value; U+0416 from the file would mean that a part of the rejected file
  // was used.
  EXPECT_EQ(gCurrentIntlMgr->MacCharToUni(0x80), u'\u00C4');
}

// A double-byte set from a file: Shift-JIS-like codes, lead byte 0x82.
TEST(IntlTableFiles, DoubleByteTablesReadLeadAndTrailBytes) {
  FreshIntlManagers managers(0x0411);
  TableFileSpec spec;
  spec.tableSet = 1;
  spec.charSize = 2;
  spec.leadBytes = {0x82};
  // A two-byte key has its lead byte in the high half, 0x82A0 for 82 A0; a key below 0x100 is a
  // single byte.
  spec.macToUni = {{0x82A0, u'\u3042'}, {0xB1, u'\uFF71'}};
  spec.winToUni = spec.macToUni;
  WriteTableFile(managers.LanguageSupport() / "japanese.uni", spec);
  managers.Start();

  VIntlMgr* mgr = gCurrentIntlMgr;
  ASSERT_EQ(mgr->GetLCID(), 0x0411);
  ASSERT_EQ(mgr->GetCharSize(), 2);
  const uint8_t text[] = {'a', 0x82, 0xA0, 0xB1, 0x82};
  const uint8_t* s = text;
  char16_t units[8];
  char16_t* d = units;
  // Five bytes give four units: 'a', then 82 A0 as a pair, then B1, then the last 82, which has no
  // trail byte and becomes 0.
  ASSERT_TRUE(mgr->MacToUni(&s, &d, units + 8, 5));
  EXPECT_EQ(std::u16string(units, size_t(d - units)), (std::u16string{u'a', u'\u3042', u'\uFF71', 0}))
      << "a lead byte that ends the source is converted alone";
  EXPECT_EQ(s, text + 5);

  const char16_t back[] = {u'\u3042', u'\uFF71'};
  const char16_t* bs = back;
  uint8_t bytes[4];
  uint8_t* bd = bytes;
  // Nothing is written, not even the lead byte, and neither pointer moves, so the next call can
  // start again from the same two pointers.
  EXPECT_FALSE(mgr->UniToMac(&bs, &bd, bytes + 1, 2)) << "two bytes do not fit in one";
  EXPECT_EQ(bd, bytes);
  ASSERT_TRUE(mgr->UniToMac(&bs, &bd, bytes + 4, 2));
  EXPECT_EQ(Hex(bytes, size_t(bd - bytes)), "82 A0 B1 ");

  unsigned char name[] = {4, 'a', 'b', 0x82, 0xA0};
  // A length of 3 would keep 'a', 'b' and the lead byte alone, so the cut moves back to 2.
  mgr->TruncatePString(name, 3);
  EXPECT_EQ(name[0], 2) << "not cut inside the two-byte character";

  const uint8_t ansi[] = {0x82, 0xA0};
  const uint8_t* as = ansi;
  uint8_t mac[2];
  uint8_t* md = mac;
  ASSERT_TRUE(AnsiToMac(&as, &md, mac + 2, 2));
  EXPECT_EQ(Hex(mac, 2), "82 A0 ") << "Japanese bytes are copied unchanged";
}

// Compact tables of a double-byte set, as resources hold them: the lowest and the highest key are
// found; a byte with no entry is skipped.
TEST(IntlCompactTables, DoubleByteKeysAreFoundByBinarySearch) {
  // The second word is the number of entries that follow. They must be in ascending order of their
  // keys, or the binary search would miss some.
  std::vector<uint16_t> words = {2, 3};
  auto entry = [&](char16_t unit, uint8_t first, uint8_t second) {
    words.push_back(unit);
    // The first byte of the character goes into the low half of the word, so on a little-endian
    // machine it also comes first in memory.
    words.push_back(uint16_t(first | (second << 8)));
  };
  entry(u'\u3041', 0x81, 0x40);
  entry(u'\u3042', 0x82, 0xA0);
  entry(u'\uFF71', 0xB1, 0x00);
  const auto* table = reinterpret_cast<const uint8_t*>(words.data());
  ASSERT_TRUE(IsValidCompactTable(TbFourCC("macu"), table, words.size() * 2));
  // One byte less than the three entries need is enough to reject the table, so the search never
  // reads past the end of a checked one.
  EXPECT_FALSE(IsValidCompactTable(TbFourCC("macu"), table, words.size() * 2 - 1));

  const uint8_t text[] = {0x81, 0x40, 0x90, 0xB1, 0x82, 0xA0};
  const uint8_t* s = text;
  char16_t units[8];
  char16_t* d = units;
  while (s < text + sizeof text) CompactToUniChar(table, &s, text + sizeof text, &d);
  // The text is read as 81 40, 90, B1, 82 A0. The 90 has no entry: it is stepped over without a
  // unit, and the loop ends because the source pointer still moves.
  EXPECT_EQ(std::u16string(units, size_t(d - units)), u"\u3041\uFF71\u3042");
}

TEST(IntlCompactTables, RangeTablesAreCheckedAgainstTheirSize) {
  // Two ranges follow the head: 0x100 to 0x101 with two values, then 0x200 to 0x202 with three.
  // The size needed therefore depends on the ranges themselves, 11 words here, and dropping the
  // last word cuts off the final value.
  std::vector<uint16_t> words = {1, 2, 0x100, 0x101, 0x41, 0x42, 0x200, 0x202, 1, 2, 3};
  const auto* table = reinterpret_cast<const uint8_t*>(words.data());
  EXPECT_TRUE(IsValidCompactTable(TbFourCC("umac"), table, words.size() * 2));
  EXPECT_FALSE(IsValidCompactTable(TbFourCC("umac"), table, words.size() * 2 - 2));
  // This word is the start of the second range; 0x50 puts it before the first range, which begins
  // at 0x100.
  words[6] = 0x50;  // ranges out of order
  EXPECT_FALSE(IsValidCompactTable(TbFourCC("umac"), table, words.size() * 2));
}

}  // namespace
