// The system's style table for dialogs: the texts and active objects designed in its first font and
// size take its replacement font and size, with its style bits added; others keep theirs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "forms/runtime/DialogStyles.h"
#include "forms/runtime/tests/FontNumber.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

namespace {

std::unique_ptr<RuntimeObjectRecord> Record(uint8_t type, int16_t font, int16_t size, uint8_t style = 0) {
  auto r = std::make_unique<RuntimeObjectRecord>();
  r->type = type;
  r->font = font;
  r->size = size;
  r->style = style;
  return r;
}

TEST(DialogStyles, TheShippedTableTurnsGeneva9IntoTahoma8) {
  const int16_t geneva = FontNumber("Geneva"), tahoma = FontNumber("Tahoma");
  FormRecord form;
  form.pages.resize(2);
  form.pages[0].push_back(Record(kRecordText, geneva, 9));
  form.pages[1].push_back(Record(kRecordActive, geneva, 9, 1));
  form.pages[1].push_back(Record(kRecordText, geneva, 10));   // another size
  form.pages[1].push_back(Record(kRecordField, geneva, 9));   // a field keeps its font
  form.pages[1].push_back(Record(kRecordText, tahoma, 9));    // another font
  auto group = Record(kRecordGroup, 0, 0);
  group->members.push_back(Record(kRecordText, geneva, 9));
  form.pages[1].push_back(std::move(group));
  ApplyStyleTable(form);
  struct Case {
    const RuntimeObjectRecord* record;
    int16_t font, size;
    uint8_t style;
    const char* what;
  } const kCases[] = {
      {form.pages[0][0].get(), tahoma, 8, 0, "a text of page 0"},
      {form.pages[1][0].get(), tahoma, 8, 1, "an active object keeps its bold"},
      {form.pages[1][1].get(), geneva, 10, 0, "another size"},
      {form.pages[1][2].get(), geneva, 9, 0, "a field"},
      {form.pages[1][3].get(), tahoma, 9, 0, "another font"},
      {form.pages[1][4]->members[0].get(), tahoma, 8, 0, "a group's member"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.record->font, c.font) << c.what;
    EXPECT_EQ(c.record->size, c.size) << c.what;
    EXPECT_EQ(c.record->style, c.style) << c.what;
  }
}

class DialogStylesFile : public ResourceFilesFixture {};

TEST_F(DialogStylesFile, ATableWithTooFewEntriesChangesNothing) {
  CreateAndOpen("styles.rsrc");
  // The name, a word and a count of 3, but the data holds one entry.
  TbHandle table = TbNewHandle(36 + 68);
  std::memset(*table, 0, 36 + 68);
  const int16_t count = 3;
  std::memcpy(*table + 34, &count, 2);
  std::memcpy(*table + 36, "\x06" "Geneva", 7);
  (*table)[36 + 66] = 9;
  TbAddResource(table, TbFourCC("Styl"), kDialogStyleTable, nullptr);
  const int16_t geneva = FontNumber("Geneva");
  FormRecord form;
  form.pages.resize(2);
  form.pages[1].push_back(Record(kRecordText, geneva, 9));
  ApplyStyleTable(form);
  EXPECT_EQ(form.pages[1][0]->font, geneva);
  EXPECT_EQ(form.pages[1][0]->size, 9);
}

}  // namespace
