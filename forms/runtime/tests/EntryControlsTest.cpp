/*
 * These tests check how an entry area's settings survive storage. One sample record is written
 * into a block, wrapped in form bytes and read back through ReadFormResource, first in the
 * runtime's flat layout and then as the chunks of an edited form. Both layouts must end in the
 * same optional entry record and the same entry filter on the field. The conversion of ten-byte
 * reals and the all-zero block are checked by themselves. The two layouts treat short data
 * differently: a cut flat form is refused, while a cut settings chunk still gives a form that
 * loads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "forms/runtime/EntryControls.h"
#include "forms/runtime/FormResources.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/tests/FormBytes.h"

namespace {

// The three list numbers all differ (7, 3, 4) and the two limits are of different kinds, so a
// reader that takes one setting's bytes for another's gives a visibly wrong value.
EntryControls Sample() {
  EntryControls c;
  c.choiceList = 7;
  c.choiceListInUse = true;
  c.spellCheck = true;
  c.requiredList = 3;
  c.mandatory = true;
  c.verticalScrollBar = true;
  c.excludedList = 4;
  c.maximum.kind = kLimitNumber;
  c.maximum.real = 1234.5;
  c.minimum.kind = kLimitDate;
  c.minimum.day = 31;
  c.minimum.month = 12;
  c.minimum.year = 2005;
  c.enterable = false;
  c.defaultValue = "Paris";
  return c;
}

// The settings block and the form around it must be written in the same byte order, so one flag
// drives both. Field 2 carries the settings and field 3 has none, which shows that the settings do
// not run over into the following entry.
FormBytes FormWithSettings(bool big, const EntryControls& c, const std::string& filter) {
  std::vector<uint8_t> block(kEntryControlsSize);
  WriteEntryControls(c, big, block.data());
  FormBytes f(big);
  f.Head(1).Field(10, 10, 30, 200, 0, 2, &block, filter).Field(40, 10, 60, 200, 0, 3).End();
  return f;
}

// The stored settings come back whole in either byte order; a field without them has none.
TEST(EntryControls, AFieldsStoredSettingsAreReadInEitherByteOrder) {
  for (bool big : {false, true}) {
    const FormBytes f = FormWithSettings(big, Sample(), "~A##-&9####");
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0) << "big " << big;
    ASSERT_EQ(form->pages[1].size(), 2u);
    // Pages are indexed by their number, so the objects of the form's single page are in pages[1].
    const RuntimeObjectRecord& field = *form->pages[1][0];
    EXPECT_EQ(field.fieldNumber, 2);
    ASSERT_TRUE(field.entry.has_value()) << "big " << big;
    const EntryControls& c = *field.entry;
    EXPECT_EQ(c.ChoiceList(), 7);
    EXPECT_TRUE(c.spellCheck);
    EXPECT_EQ(c.RequiredList(), 3);
    EXPECT_EQ(c.ExcludedList(), 4);
    EXPECT_TRUE(c.mandatory);
    EXPECT_TRUE(c.verticalScrollBar);
    EXPECT_FALSE(c.enterable);
    EXPECT_EQ(c.maximum.kind, kLimitNumber);
    EXPECT_EQ(c.maximum.real, 1234.5);
    EXPECT_EQ(c.minimum.kind, kLimitDate);
    EXPECT_EQ(c.minimum.day, 31);
    EXPECT_EQ(c.minimum.month, 12);
    EXPECT_EQ(c.minimum.year, 2005);
    EXPECT_EQ(c.defaultValue, "Paris");
    EXPECT_FALSE(c.horizontalScrollBar) << "not in the stored block";
    EXPECT_EQ(field.entryFormat, "~A##-&9####");
    EXPECT_FALSE(form->pages[1][1]->entry.has_value());
  }
}

// A zero-filled block (a writer that set nothing) names no list and no limit.
TEST(EntryControls, AZeroBlockNamesNoListAndNoLimit) {
  // Zero bytes read the same in either byte order, so one pass is enough here.
  const std::vector<uint8_t> zeros(kEntryControlsSize, 0);
  const EntryControls c = ReadEntryControls(zeros.data(), false);
  EXPECT_EQ(c.ChoiceList(), kNoEntryList);
  EXPECT_EQ(c.RequiredList(), kNoEntryList);
  EXPECT_EQ(c.ExcludedList(), kNoEntryList);
  EXPECT_NE(c.maximum.kind, kLimitNumber);
  EXPECT_NE(c.minimum.kind, kLimitNumber);
}

// The first word holds the sign and an exponent biased by 16383, and the other four hold the
// mantissa, highest word first. For 0xC000, 0xA000 the sign is set, the exponent is 16384 - 16383
// = 1 and the mantissa is 1.25, which gives -2.5.
TEST(EntryControls, ExtendedRealsBecomeDoublesAndBack) {
  struct Case { uint16_t words[5]; double value; };
  const Case kCases[] = {
      {{0x3FFF, 0x8000, 0, 0, 0}, 1.0},
      {{0xC000, 0xA000, 0, 0, 0}, -2.5},
      {{0x4005, 0xC800, 0, 0, 0}, 100.0},
      {{0x3FFC, 0xCCCC, 0xCCCC, 0xCCCC, 0xCCCD}, 0.2},
      {{0, 0, 0, 0, 0}, 0.0},
      {{0x7FFF, 0x8000, 0, 0, 0}, INFINITY},
  };
  for (const Case& c : kCases) {
    EXPECT_DOUBLE_EQ(ExtendedToDouble(c.words), c.value) << c.value;
    uint16_t back[5];
    DoubleToExtended(c.value, back);
    // The round trip compares values, not words: a double has fewer mantissa bits than the stored
    // form, so the last words of 0.2 need not come back the same.
    EXPECT_DOUBLE_EQ(ExtendedToDouble(back), c.value) << c.value;
  }
  uint16_t nan[5];
  DoubleToExtended(NAN, nan);
  // A NaN compares unequal to itself, so it cannot go through the table above.
  EXPECT_TRUE(std::isnan(ExtendedToDouble(nan)));
}

TEST(EntryControls, EveryCutOfAFieldWithSettingsIsRefused) {
  const FormBytes f = FormWithSettings(false, Sample(), "###");
  // The loop stops one byte short of the whole, because only the complete bytes are a valid form.
  // Cut 0 gives an empty buffer, which must be refused as well.
  for (size_t cut = 0; cut < f.bytes.size(); ++cut) {
    std::vector<uint8_t> part(f.bytes.begin(), f.bytes.begin() + int64_t(cut));
    std::unique_ptr<FormRecord> form;
    EXPECT_EQ(ReadFormResource(part.data(), int64_t(part.size()), 1, &form), kFormUnknownFormat) << "cut at " << cut;
  }
}

// The editor's 'SATT' chunk: the block's lists, flags and limits, the default value and the entry
// filter as strings, and two trailing bytes.
std::string SettingsChunk(const StoredFormBytes& f, bool big, const EntryControls& c, const std::string& filter) {
  std::vector<uint8_t> block(kEntryControlsSize);
  WriteEntryControls(c, big, block.data());
  // Only the first 36 bytes of the block go into the chunk. The default value follows as a length
  // byte and its text, so "Paris" takes bytes 36 to 41.
  return f.Chunk("SATT", std::string(block.begin(), block.begin() + 36) + f.P(c.defaultValue) + f.P(filter) +
                             f.B(0) + f.B(uint8_t(filter.size())));
}

// Any error code becomes a null pointer, so a caller has to assert the result before it looks at
// the pages.
std::unique_ptr<FormRecord> ReadChunked(const std::string& bytes) {
  std::unique_ptr<FormRecord> form;
  if (ReadFormResource(reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()), 1, &form) != 0) return nullptr;
  return form;
}

// The objects given stand between the two PAGE chunks, and the tests find them in pages[1].
std::string ChunkedForm(const StoredFormBytes& f, const std::string& page) {
  return f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("PAG#", f.W(1)) + f.Chunk("PAGE", f.W(0)) + page +
                             f.Chunk("PAGE", f.W(1)));
}

// The settings go to the next data object only, past a shape between them, in either byte order.
TEST(EntryControls, AnEditorsSettingsChunkGivesTheNextDataObjectItsSettings) {
  for (bool big : {false, true}) {
    const StoredFormBytes f(big);
    const std::string page = SettingsChunk(f, big, Sample(), "~A##-&9####") +
                             f.Chunk("RECT", f.Bounds(1, 1, 5, 5) + f.P("Frame")) +
                             f.Chunk("FILD", f.Field(1, 2, "Field1", 0, "")) +
                             f.Chunk("FILD", f.Field(1, 3, "Field2", 0, ""));
    const auto form = ReadChunked(ChunkedForm(f, page));
    ASSERT_TRUE(form) << "big " << big;
    ASSERT_EQ(form->pages[1].size(), 3u);
    EXPECT_FALSE(form->pages[1][0]->entry.has_value()) << "a shape takes no settings";
    const RuntimeObjectRecord& field = *form->pages[1][1];
    ASSERT_TRUE(field.entry.has_value()) << "big " << big;
    const EntryControls& c = *field.entry;
    EXPECT_EQ(c.ChoiceList(), 7);
    EXPECT_EQ(c.RequiredList(), 3);
    EXPECT_EQ(c.ExcludedList(), 4);
    EXPECT_TRUE(c.spellCheck && c.mandatory && c.verticalScrollBar);
    EXPECT_FALSE(c.enterable);
    EXPECT_EQ(c.maximum.kind, kLimitNumber);
    EXPECT_EQ(c.maximum.real, 1234.5);
    EXPECT_EQ(c.minimum.kind, kLimitDate);
    // The three parts are packed into one number, 2005 * 10000 + 12 * 100 + 31 = 20051231, so a
    // single comparison covers the whole date.
    EXPECT_EQ(c.minimum.year * 10000 + c.minimum.month * 100 + c.minimum.day, 20051231);
    EXPECT_EQ(c.defaultValue, "Paris");
    EXPECT_EQ(field.entryFormat, "~A##-&9####");
    EXPECT_FALSE(form->pages[1][2]->entry.has_value()) << "the settings are taken once";
  }
}

// A settings chunk cut anywhere (or claiming longer strings than it holds) still loads its form:
// what it lacks stays zero.
TEST(EntryControls, ASettingsChunkCutAnywhereLeavesTheRestZero) {
  const StoredFormBytes f(false);
  const std::string whole = SettingsChunk(f, false, Sample(), "###");
  // This strips the eight bytes of chunk header to leave the data alone: 36 + 6 for "Paris" + 4
  // for "###" + 2 trailing bytes = 48. Chunk then writes a new header for each cut, so the chunk's
  // own length is right and only its content is short.
  const std::string data = whole.substr(8, whole.size() - 8 - (whole.size() & 1));
  for (size_t cut = 0; cut <= data.size(); ++cut) {
    std::string part = data.substr(0, cut);
    // Byte 36 is the length of the default value. At this cut three bytes follow it while it
    // claims 200, and the reader must give an empty text instead of reading on.
    if (cut == 40) part[36] = char(200);  // a default value longer than the chunk
    const auto form = ReadChunked(ChunkedForm(f, f.Chunk("SATT", part) + f.Chunk("FILD", f.Field(1, 2, "F", 0, ""))));
    ASSERT_TRUE(form) << "cut at " << cut;
    ASSERT_EQ(form->pages[1].size(), 1u);
    ASSERT_TRUE(form->pages[1][0]->entry.has_value()) << "cut at " << cut;
    const EntryControls& c = *form->pages[1][0]->entry;
    EXPECT_EQ(c.ChoiceList(), cut >= 36 ? 7 : kNoEntryList) << "cut at " << cut;
    // The text is taken whole or not at all: cuts 37 to 41 hold a part of "Paris" and still give
    // an empty default value.
    EXPECT_EQ(c.defaultValue, cut >= 42 ? "Paris" : "") << "cut at " << cut;
  }
}

}  // namespace
