// The database's preferences inside the data file: none at first, written whole, read back after a
// reopening, and an unreadable block dropped for an empty document.
#include "server/engine/DataFile.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DatabasePreferences.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/StructureDataLink.h"
#include "server/shell/VPrefsXMLData.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/StringTestUtil.h"
#include "toolbox/values/VText.h"

namespace {

using DatabasePreferencesBlock = ServerShellFixture;

VText T(const char* text) {
  VText t;
  t.FromCString(text, 0);
  return t;
}

TEST_F(DatabasePreferencesBlock, ADataFileStartsWithoutPreferencesAndKeepsWhatIsSet) {
  ASSERT_EQ(CreateNewDataFile(SpecOf("Base.Q9D")), 0);
  ReplaceDatabasePrefs();
  EXPECT_EQ(DataFileHeaderInMemory().preferencesAddress, -1);
  VText text;
  EXPECT_FALSE(DatabasePrefs()->GetText(kDataStructurePath, text)) << "an empty document";
  ASSERT_TRUE(DatabasePrefs()->SetText(kDataStructurePath, T("/somewhere/Base.Q9B")));
  EXPECT_NE(DataFileHeaderInMemory().preferencesAddress, -1) << "the first set makes the block";
  ASSERT_EQ(CloseDataFile(), 0);
  ASSERT_EQ(OpenDataFile(SpecOf("Base.Q9D"), false), 0);
  // The preferences are replaced again after the reopening, so that the path read next has to come
  // from the block in the data file and not from the document that was set before the close.
  ReplaceDatabasePrefs();
  ASSERT_EQ(GetDataStructurePath(text), 0);
  EXPECT_EQ(U(text), u"/somewhere/Base.Q9B");
  unsigned char key[256];
  EXPECT_EQ(GetDataLinkKey(key), -1) << "no key was set";
  DeleteDatabasePrefs();
  ASSERT_EQ(CloseDataFile(), 0);
}

TEST_F(DatabasePreferencesBlock, ABlockThatDoesNotParseIsDroppedForAnEmptyDocument) {
  ASSERT_EQ(CreateNewDataFile(SpecOf("Base.Q9D")), 0);
  const char garbage[] = "<PreferencesQ9><unclosed>";
  // The length leaves out the string's closing zero byte: `sizeof garbage` is 26 and 25 characters
  // are stored. The block has a valid address and length, and only its XML is broken by the
  // unclosed elements.
  ASSERT_EQ(WriteDatabasePreferences(garbage, int32_t(sizeof garbage - 1)), 0);
  ReplaceDatabasePrefs();
  // `Load` returns true for the unparsable block too, so its result does not tell whether the
  // stored text was usable. The address going back to -1, as in a new data file, is what shows the
  // block was dropped.
  EXPECT_TRUE(DatabasePrefs()->Load());
  EXPECT_EQ(DataFileHeaderInMemory().preferencesAddress, -1) << "the block is erased";
  VText text;
  EXPECT_FALSE(DatabasePrefs()->GetText(kDataStructurePath, text));
  ASSERT_TRUE(DatabasePrefs()->SetText(kDataStructurePath, T("/fresh.Q9B"))) << "a set writes a fresh block";
  ASSERT_EQ(GetDataStructurePath(text), 0);
  EXPECT_EQ(U(text), u"/fresh.Q9B");
  DeleteDatabasePrefs();
  ASSERT_EQ(CloseDataFile(), 0);
}

}  // namespace
