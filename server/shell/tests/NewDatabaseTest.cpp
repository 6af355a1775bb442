// The creation of a new database: its name, its structure's defaults, its files, and the clean-up
// of a creation that fails.
#include <cstring>
#include <filesystem>

#include "app/network/NetworkOptions.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/shell/FavouritesFile.h"
#include "server/shell/StructureDataLink.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/StringTestUtil.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

using NewDatabase = ServerShellFixture;

// Reads a length-prefixed name: byte 0 counts the characters after it, so the string is built from
// that count and no terminator is looked for.
std::string Name(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Reads two bytes in the machine's own order. The copy lets the offset be unaligned; the handle
// must be non-null and hold at least at + 2 bytes, as neither is checked here.
int16_t WordOf(TbHandle h, int32_t at) {
  int16_t value = 0;
  std::memcpy(&value, *h + at, 2);
  return value;
}

// The cut leaves 26 characters and the added ".Q9B" makes 30. Not everything after a dot is taken
// for an extension: "Accounts.2024" keeps its ending and gets the new one behind it.
TEST_F(NewDatabase, AStructuresNameLosesItsExtensionIsCutTo26CharactersAndTakesQ9B) {
  struct Case {
    const char* chosen;
    const char* made;
  };
  const Case kCases[] = {
      {"LongDatabaseNameOfThirtyTwoChars.Q9B", "LongDatabaseNameOfThirtyTw.Q9B"},
      {"Base", "Base.Q9B"},
      {"Base.4DB", "Base.Q9B"},
      {"Accounts.2024", "Accounts.2024.Q9B"},
  };
  for (const Case& c : kCases) {
    // The name is changed in place and can grow, as "Base" does from 4 to 8 characters, so the
    // buffer has the full 256 bytes.
    unsigned char name[256];
    name[0] = uint8_t(std::strlen(c.chosen));
    std::memcpy(name + 1, c.chosen, name[0]);
    NormaliseStructureName(name);
    EXPECT_EQ(Name(name), c.made) << c.chosen;
  }
}

TEST_F(NewDatabase, ANewDatabaseIsOpenWithOneTableTheCurrentFormatAndTheDefaults) {
  ASSERT_EQ(CreateDatabase(SpecOf("Base"), true), 0);
  EXPECT_TRUE(gDatabase.databaseOpen);
  EXPECT_EQ(Name(gDatabase.databaseName), "Base.Q9B");
  for (const char* file : {"Base.Q9B", "Base.RSR", "Base.Q9D", "Base.Q9R"})
    EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
  TbHandle base = GetPseudoResource(TbFourCC("PRQ9"), 0, false);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(WordOf(base, 0), 1) << "the first table";
  EXPECT_EQ((*base)[4], 15) << "the current format";
  EXPECT_EQ(WordOf(base, 10), 4444) << "a complete structure";
  EXPECT_NE(WordOf(base, 2) & 0x1000, 0) << "50 extra record buffers";
  EXPECT_EQ(StructureTableCount(), 1);
  EXPECT_EQ(TableCount(), 1) << "the data file has the table";
  EXPECT_EQ(GetNetworkOption(kNetOptionPort), 19813);
  TbHandle sortTable = GetPseudoResource(TbFourCC("TRI2"), -3, false);
  ASSERT_NE(sortTable, nullptr);
  EXPECT_EQ(WordOf(sortTable, 0), ProgramSortTable());
  EXPECT_EQ(ReadPseudoResourceLong(TbFourCC("wvar"), -1, 0), 1);
  EXPECT_EQ(ReadPseudoResourceLong(TbFourCC("RWDB"), -2, 1), 0);
  VText path;
  // The two links differ in form: the structure names its data file relative to itself, while the
  // data file holds the structure's full path.
  ASSERT_EQ(GetStructureDataPath(path), 0);
  EXPECT_EQ(U(path), u"\\Base.Q9D") << "the data file beside the structure";
  ASSERT_EQ(GetDataStructurePath(path), 0);
  char full[4096];
  path.ToCString(full, sizeof full, kCharSetUtf8);
  EXPECT_EQ(std::string(full), folder / "Base.Q9B");

  // Closed first, so that what follows is read back from the files and not from the creation's own
  // state.
  Close();
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  EXPECT_TRUE(gDatabase.databaseOpen);
  EXPECT_EQ(StructureTableCount(), 1);
  std::unique_ptr<VXmlQ9PrefsFile> recent(OpenFavouritesFile());
  ASSERT_NE(recent, nullptr);
  VXmlComplexList list;
  recent->ReadRecentItems(list);
  ASSERT_GE(list.GetCount(), 1);
  // The list counts from 1, and the database just opened is expected at its head.
  EXPECT_EQ(U(static_cast<VXmlFavorisDatabases*>(list.GetNth(1))->GetPath()),
            U([&] {
              VText t;
              t.FromCString((folder / "Base.Q9B").c_str(), kCharSetUtf8);
              return t;
            }()));
}

TEST_F(NewDatabase, ACreationOverFilesThatAreThereReplacesNothing) {
  const std::vector<uint8_t> kept{'k', 'e', 'p', 't'};
  struct Case {
    const char* there;
    bool structureMade;  // the creation got as far as the structure, which it deleted again
  };
  const Case kCases[] = {{"Base.Q9D", true}, {"Base.Q9R", true}, {"Base.Q9B", false}, {"Base.RSR", false}};
  for (const Case& c : kCases) {
    // Each round starts from a folder holding nothing but the one file in the way; anything left
    // from the round before would itself stop the creation.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directory(folder.Path());
    Write(c.there, kept);
    testing::internal::CaptureStderr();
    EXPECT_NE(CreateDatabase(SpecOf("Base.Q9B"), true), 0) << c.there;
    const std::string message = testing::internal::GetCapturedStderr();
    // The error number is the same, -48, whichever of the four files is in the way.
    EXPECT_NE(message.find("The new database could not be created. Database: Base.Q9B (-48)"), std::string::npos)
        << c.there << ": " << message;
    EXPECT_FALSE(gDatabase.databaseOpen) << c.there;
    // The contents are compared, since a file replaced under the same name would still exist.
    EXPECT_EQ(Bytes(c.there), kept) << c.there << " is left as it was";
    // The file in the way is passed over; the other three must be absent, including those made
    // before the creation failed.
    for (const char* made : {"Base.Q9B", "Base.RSR", "Base.Q9D", "Base.Q9R"})
      if (std::string(made) != c.there) EXPECT_FALSE(std::filesystem::exists(folder / made)) << c.there << ": " << made;
    Close();
  }
}

}  // namespace
