// The declarations of plug-in commands, read into the command table the language finds them in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/callback/PluginCommands.h"
#include "language/core/PluginServices.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

std::vector<unsigned char> P(const std::string& text) {
  std::vector<unsigned char> p(text.size() + 1);
  p[0] = uint8_t(text.size());
  std::memcpy(p.data() + 1, text.data(), text.size());
  return p;
}

std::string NameOf(const PluginCommand& c) {
  return std::string(reinterpret_cast<const char*>(c.routine.name + 1), c.routine.name[0]);
}

// What a declaration cannot give is told in an alert, which becomes a line here.
class PluginCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAlertsAllowed(false); }
  void TearDown() override {
    ClearPluginCommands();
    SetAlertsAllowed(true);
  }
};

TEST_F(PluginCommandsTest, ADeclarationGivesTheNameTheParametersAndTheResult) {
  struct Case {
    const char* declaration;
    const char* name;
    std::vector<uint8_t> parameters;
    uint8_t result;
    uint8_t notACommand;
    uint8_t menuItem;
  };
  const Case kCases[] = {
      {"Plain", "Plain", {}, 0, 0, 0},
      {"_Refresh", "_Refresh", {}, 0, 1, 1},
      {"%Area", "%Area", {}, 0, 1, 0},
      {"%Area(&L)", "%Area", {2}, 0, 0, 0},
      {"Mix(&L;&T;&R):R", "Mix", {2, 5, 18}, 13, 0, 0},
      {"lower(&s;&b;&x;&y;&z;&8;&d;&h;&i;&n;&o;&p)", "lower", {4, 20, 19, 15, 11, 14, 6, 17, 1, 13, 16, 9}, 0, 0, 0},
      {"Count:L", "Count", {}, 2, 0, 0},
      {"Bad(&Q;&L):X", "Bad", {2}, 0, 0, 0},
      {"Boolean:B", "Boolean", {}, 1, 0, 0},
      {"A name longer than twenty-nine characters(&L)", "A name longer than twenty-nin", {2}, 0, 0, 0},
      {"A bare name longer than thirty characters", "A bare name longer than thirty", {}, 0, 0, 0},
  };
  int16_t number = 0;
  for (const Case& c : kCases) {
    ASSERT_TRUE(AddPluginCommand(7000, 2, ++number, P(c.declaration).data())) << c.declaration;
    const PluginCommand* command = PluginCommandAt(number);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(NameOf(*command), c.name) << c.declaration;
    EXPECT_EQ(std::vector<uint8_t>(command->routine.paramKinds, command->routine.paramKinds + command->routine.paramCount),
              c.parameters)
        << c.declaration;
    EXPECT_EQ(command->routine.resultKind, c.result) << c.declaration;
    EXPECT_EQ(command->notACommand, c.notACommand) << c.declaration;
    EXPECT_EQ(command->menuItem, c.menuItem) << c.declaration;
    EXPECT_EQ(command->commandList, 7000);
    EXPECT_EQ(command->routine.plugin, 2);
    EXPECT_EQ(command->routine.routine, number) << "the selector of the plug-in's entry";
  }
}

TEST_F(PluginCommandsTest, TwentySixParametersKeepTheFirstTwentyFiveAndAnEmptyDeclarationAddsNothing) {
  std::string declaration = "Many(";
  for (int i = 0; i < 26; ++i) declaration += i ? ";&L" : "&L";
  declaration += ")";
  EXPECT_FALSE(AddPluginCommand(7000, 1, 1, P("").data()));
  EXPECT_EQ(PluginCommandCount(), 0);
  ASSERT_TRUE(AddPluginCommand(7000, 1, 2, P(declaration).data()));
  ASSERT_EQ(PluginCommandCount(), 1);
  EXPECT_EQ(PluginCommandAt(1)->routine.paramCount, kPluginParameterLimit);
  EXPECT_EQ(PluginCommandAt(1)->routine.routine, 2);
  EXPECT_EQ(PluginCommandAt(2), nullptr);
}

TEST_F(PluginCommandsTest, TheLanguageFindsTheCommandsThroughItsPluginServices) {
  InstallHook<PluginServices>(PluginCommandServices());
  ASSERT_TRUE(AddPluginCommand(7000, 1, 1, P("First(&L):L").data()));
  ASSERT_TRUE(AddPluginCommand(7000, 1, 2, P("Second").data()));
  const PluginServices& services = Installed<PluginServices>();
  EXPECT_EQ(services.routineCount(), 2);
  EXPECT_EQ(services.routineAt(2)->name[0], 6);
  EXPECT_EQ(services.routineAt(3), nullptr);
  EXPECT_EQ(services.pluginCount(), 0) << "no plug-in is loaded here";
  EXPECT_FALSE(services.hidesMethodCode(1));
}

}  // namespace
