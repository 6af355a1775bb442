// A table's trigger method run by the engine through the language as the command library installs
// it: the trigger reads its event, changes the record it saves, and refuses by its result.
#include "language/commands/tests/CommandFixture.h"

namespace {

class TableTriggerTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    // The people table's trigger is method 2, on for saving new and existing records.
    const int16_t method = 2;
    std::memcpy(*fDescriptors[0] + kDescriptorTriggerMethod, &method, 2);
    (*fDescriptors[0])[kDescriptorTriggers] = 1;
    (*fDescriptors[0])[kDescriptorTriggers + 1] = 1;
    Method("trigger", {"[1:2]:=%TRIGGER EVENT%", "If ([1:1]=\"Refused\")", "$0:=-7", "End if"}, method);
  }
};

TEST_F(TableTriggerTest, RefusesOrChangesTheSavedRecord) {
  struct Case {
    const char* name;
    const char* count;
    const char* age;  // the saved record's age: the trigger's event
  };
  for (const Case& c : {Case{"Kept", "1", "1"}, Case{"Refused", "0", "0"}}) {
    const Outcome o = RunLines({"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])",
                                "%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + c.name + "\"",
                                "%STORE CURRENT RECORD%([1])", "%RELEASE CURRENT RECORD%([1])",
                                "%SELECT WHOLE TABLE%([1])", "n:=%RECORD COUNT%([1])", "age:=0",
                                "If (n=1)", "age:=[1:2]", "End if", "ev:=%TRIGGER EVENT%"},
                               {"n", "age", "ev"});
    EXPECT_EQ(o.values.at("n"), c.count) << c.name;
    EXPECT_EQ(o.values.at("age"), c.age) << c.name;
    EXPECT_EQ(o.values.at("ev"), "0") << c.name << ": outside the trigger the event is 0";
  }
}

}  // namespace
