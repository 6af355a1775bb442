// Shortcuts made by a method are symbolic links, resolved by their exact name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "language/commands/tests/CommandFixture.h"

namespace {

namespace fs = std::filesystem;

using ExternalProcessCommandsTest = CommandFixture;

TEST_F(ExternalProcessCommandsTest, ShortcutsAreLinks) {
  const std::string target = fFolder / "the target.txt";
  { std::ofstream(target) << "t"; }
  const std::string shortcut = fFolder / "my shortcut";
  Outcome o = RunLines({"%CREATE SHORTCUT%(\"" + target + "\";\"" + shortcut + "\")", "made:=OK",
                        "%RESOLVE SHORTCUT%(\"" + shortcut + ".LNK\";p)", "none:=OK",
                        "%RESOLVE SHORTCUT%(\"" + shortcut + "\";q)", "resolved:=OK"},
                       {"made", "none", "q", "resolved"});
  EXPECT_EQ(o.values["made"], "1");
  EXPECT_TRUE(fs::is_symlink(shortcut + ".lnk"));
  EXPECT_EQ(o.values["none"], "1") << "an existing name is found without regard to case, and .LNK gets no second extension";
  EXPECT_EQ(o.values["resolved"], "1");
  EXPECT_EQ(o.values["q"], fs::canonical(target).string());
}

}  // namespace
