// The data file named for the next opening: taken in the folder given, a new one only where no file
// is, an existing one only when it is a data file or the current one; refused names are reported.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/shell/DataFileChoice.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

class DataFileChoiceTest : public ServerShellFixture {
 protected:
  void SetUp() override {
    ServerShellFixture::SetUp();
    SetAlertsAllowed(false);
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
    ASSERT_NE(Segment(1), nullptr);
    fDataSpec = Segment(1)->spec;
  }
  TbFileSpec fDataSpec{};
  std::string NameOf(const TbFileSpec& spec) {
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
  }
  static std::string P(const std::string& text) { return std::string(1, char(text.size())) + text; }
};

TEST_F(DataFileChoiceTest, ANameIsAcceptedOnlyForTheFileItDesignates) {
  TbFileSpec other{};
  TbPathToFileSpec((folder / "Other.Q9D").c_str(), &other);
  ASSERT_EQ(TbCreateFileSpec(&other, kProgramCreator, kDataFileType, 0), 0);
  std::ofstream(folder / "notes.txt") << "not a data file";
  struct Case {
    const char* name;
    bool create;
    int16_t expected;
    const char* chosen;  // empty: nothing chosen
  } const kCases[] = {
      {"", false, 0, ""},
      {"", true, 0, ""},
      {"Base.Q9D", false, 0, "Base.Q9D"},  // the current data file itself
      {"Other.Q9D", false, 0, "Other.Q9D"},
      {"notes.txt", false, -39, ""},
      {"Missing.Q9D", false, kTbFnfErr, ""},
      {"New base.Q9D", true, 0, "New base.Q9D"},
      {"Other.Q9D", true, kTbDupFNErr, ""},
      {"../Base.Q9D", true, kTbBdNamErr, ""},
  };
  for (const Case& c : kCases) {
    TbFileSpec chosen{};
    chosen.name[0] = 1;
    const std::string name = P(c.name);
    EXPECT_EQ(ChooseDataFile(fDataSpec, reinterpret_cast<const unsigned char*>(name.c_str()), c.create, &chosen),
              c.expected)
        << c.name << (c.create ? " to create" : " to open");
    EXPECT_EQ(NameOf(chosen), c.chosen) << c.name;
    if (c.chosen[0]) {
      EXPECT_EQ(+chosen.parID, +fDataSpec.parID) << c.name << ": in the folder given";
    }
  }
}

}  // namespace
