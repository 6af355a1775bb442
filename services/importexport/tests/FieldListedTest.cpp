// The fields the import and export dialogs list for a table: all of them until the methods give the
// table display settings, then only those the settings list (none when they list none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/DisplayLists.h"
#include "language/commands/tests/CommandFixture.h"
#include "services/importexport/IE_Dialog.h"

namespace {

class FieldListed : public CommandFixture {
 protected:
  void TearDown() override {
    DisposeDisplayLists();
    CommandFixture::TearDown();
  }

  // The People fields (1 to 10) the dialogs would list, as their numbers.
  static std::vector<int16_t> ListedPeople() {
    std::vector<int16_t> listed;
    for (int16_t f = 1; f <= 10; ++f)
      if (IsFieldListed(kPeople, f)) listed.push_back(f);
    return listed;
  }
};

TEST_F(FieldListed, TheDisplaySettingsChooseTheFields) {
  EXPECT_EQ(ListedPeople(), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})) << "no display settings";
  EXPECT_FALSE(IsFieldListed(0, kName)) << "no table";
  EXPECT_FALSE(IsFieldListed(kPeople, 0)) << "no field";

  ASSERT_EQ(RunLines({"%DECLARE TEXT ARRAY%(f;2)", "f{1}:=\"Years\"", "f{2}:=\"Who\"", "%DECLARE LONG ARRAY%(g;2)",
                      "g{1}:=2", "g{2}:=1", "%SET FIELD TITLES%([1];f;g)"},
                     {})
                .error,
            0);
  EXPECT_EQ(ListedPeople(), (std::vector<int16_t>{kName, kAge})) << "the fields the settings list";
  EXPECT_TRUE(IsFieldListed(kCities, 1)) << "a table the settings leave alone";
  EXPECT_FALSE(IsFieldListed(0, kName));
  EXPECT_FALSE(IsFieldListed(kPeople, 0));

  ASSERT_EQ(RunLines({"%DECLARE TEXT ARRAY%(f;0)", "%DECLARE LONG ARRAY%(g;0)", "%SET FIELD TITLES%([1];f;g)"}, {}).error,
            0);
  ASSERT_NE(FindTableAliasEntry(GetTableDescriptor(kPeople), false), nullptr);
  EXPECT_EQ(ListedPeople(), (std::vector<int16_t>{})) << "settings that list no field";
}

}  // namespace
