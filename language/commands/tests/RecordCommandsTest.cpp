// The current record and selection commands run by methods against a real data file.
#include "language/commands/tests/CommandFixture.h"

namespace {

class RecordCommandsTest : public CommandFixture {
 protected:
  // Five people aged 10, 20, 30, 40 and 50, saved one by one.
  std::vector<std::string> FivePeople() {
    return {"For($i;1;5)", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"P\"+%TO TEXT%($i)", "[1:2]:=$i*10",
            "%STORE CURRENT RECORD%([1])", "End for", "%SELECT WHOLE TABLE%([1])"};
  }
};

TEST_F(RecordCommandsTest, SavedRecordsFormTheWholeTableAndLoadAtEachPosition) {
  std::vector<std::string> lines = FivePeople();
  lines.insert(lines.end(), {"size:=%SELECTION SIZE%([1])", "first:=[1:2]", "%SELECTION TO LAST%([1])",
                             "last:=[1:2]", "name:=[1:1]"});
  Outcome o = RunLines(lines, {"size", "first", "last", "name"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["size"], "5");
  EXPECT_EQ(o.values["first"], "10");
  EXPECT_EQ(o.values["last"], "50");
  EXPECT_EQ(o.values["name"], "P5");
}

}  // namespace
