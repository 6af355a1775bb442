// What the field dialog stores for what was typed: the alphanumeric length kept within 2 to 80 (30 for
// every other type), the type popup's positions, the index ratio of the options' slider, and a picture
// field's compression record.
#include <gtest/gtest.h>

#include "design/structure/FieldPropertiesDialog.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/StructureFixture.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The limits apply to alphanumeric fields alone: 200 becomes 80 and -5 becomes 2, but a real typed
// as 12 gets 30 whatever was entered.
TEST(FieldPropertiesDialog, TheLengthStoredFollowsTheType) {
  struct Case {
    uint8_t type;
    int32_t typed;
    int16_t stored;
  } const cases[] = {
      {kFieldAlpha, 1, 2}, {kFieldAlpha, 200, 80}, {kFieldAlpha, 20, 20}, {kFieldAlpha, -5, 2},
      {kFieldReal, 12, 30}, {kFieldLong, 200, 30},
  };
  // The cast makes gtest print the type as a number; a uint8_t would come out as a character.
  for (const Case& c : cases) EXPECT_EQ(AppliedFieldLength(c.type, c.typed), c.stored) << int(c.type) << " " << c.typed;
}

// Positions count from 1 and the array from 0. Checking both directions keeps the two mappings
// inverse to each other.
TEST(FieldPropertiesDialog, ThePopupsPositionsAreTheTypesInTheirOrder) {
  const uint8_t order[] = {kFieldAlpha, kFieldText, kFieldReal, kFieldInteger, kFieldLong, kFieldDate,
                           kFieldTime, kFieldBoolean, kFieldPicture, kFieldSubtable, kFieldBlob};
  for (int32_t position = 1; position <= 11; ++position) {
    EXPECT_EQ(FieldTypeOfListPosition(position), order[position - 1]) << position;
    EXPECT_EQ(ListPositionOfFieldType(order[position - 1]), position);
  }
  EXPECT_EQ(FieldTypeOfListPosition(0), kFieldAlpha) << "any other position is alphanumeric";
  EXPECT_EQ(FieldTypeOfListPosition(12), kFieldAlpha);
}

// For 48, (4800 - 3200) / 32 = 50. For 100, 6800 / 32 = 212.5 gives 212. For 31, -100 / 32 =
// -3.125 gives -3, where rounding down would give -4.
TEST(FieldPropertiesDialog, TheSlidersRatioIsItsHundredfoldLess3200Over32RoundedTowardZero) {
  const int32_t cases[][2] = {{48, 50}, {32, 0}, {0, -100}, {100, 212}, {33, 3}, {31, -3}};
  for (const auto& c : cases) EXPECT_EQ(IndexRatioOfSlider(c[0]), c[1]) << c[0];
}

class PictureCompressionRecord : public StructureFixture {};

TEST_F(PictureCompressionRecord, WithoutARecordTheDefaultsAndAStoredOneComesBackBigEndian) {
  const int16_t table = Table("Photos");
  const int16_t field = Field(table, "Photo", kFieldPicture);
  TableBox box;
  // The descriptor's number, not the table's, is what the record is filed under.
  box.id = TableEntryWord(table, kEntryDescriptorId);
  const PictureCompression none = ReadPictureCompression(box, field);
  EXPECT_EQ(none.compressorType, 0x6A706567u) << "'jpeg'";
  EXPECT_EQ(none.quality, 512u);
  EXPECT_EQ(none.depth, 0);
  PictureCompression set;
  set.compressorType = 0x706E6720;  // 'png '
  set.compressor = 7;
  set.quality = 1023;
  set.depth = 24;
  ASSERT_TRUE(StorePictureCompression(box, field, set));
  // The resource type is 'Q', 'T' and the descriptor number in the low 16 bits; the field number
  // is the resource number. The uint16_t cast keeps a negative id from spreading its sign bits
  // over the two letters.
  const TbTypeCode type = TbTypeCode((uint32_t('Q') << 24) | (uint32_t('T') << 16) | uint16_t(box.id));
  TbHandle stored = GetPseudoResource(type, field, true);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(TbGetHandleSize(stored), kPictureCompressionBytes);
  // Single bytes are checked so that the order is fixed on any host: the 'p' of 'png ' comes first
  // at 4, and 1023 is 0x3FF, so its last byte at 15 is 0xFF.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*stored);
  EXPECT_EQ(p[4], 'p');
  EXPECT_EQ(p[15], 0xFF) << "the quality's low byte";
  EXPECT_EQ(p[21], 24) << "the depth at 20";
  const PictureCompression back = ReadPictureCompression(box, field);
  EXPECT_EQ(back.compressorType, set.compressorType);
  EXPECT_EQ(back.compressor, 7u);
  EXPECT_EQ(back.quality, 1023u);
  EXPECT_EQ(back.depth, 24);
}

}  // namespace
