// What the field dialog stores for what was typed: the alphanumeric length kept within 2 to 80 (30 for
// every other type), and the type popup's positions.
#include <gtest/gtest.h>

#include "design/structure/FieldPropertiesDialog.h"
#include "language/core/TableDescriptors.h"

namespace {

TEST(FieldPropertiesDialog, TheLengthStoredFollowsTheType) {
  struct Case {
    uint8_t type;
    int32_t typed;
    int16_t stored;
  } const cases[] = {
      {kFieldAlpha, 1, 2}, {kFieldAlpha, 200, 80}, {kFieldAlpha, 20, 20}, {kFieldAlpha, -5, 2},
      {kFieldReal, 12, 30}, {kFieldLong, 200, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(AppliedFieldLength(c.type, c.typed), c.stored) << int(c.type) << " " << c.typed;
}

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

}  // namespace
