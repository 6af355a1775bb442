// The platform's properties in a method: the platform number keeps the kind of the variable it goes
// into, and the system's version carries the kernel's major version in its low byte.
#include <gtest/gtest.h>

#include <string>

#include "language/commands/tests/CommandFixture.h"
#include "language/core/StructureCache.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/VIntlManagerRoot.h"

namespace {

class PlatformCommandsTest : public CommandFixture {};

TEST_F(PlatformCommandsTest, ThePlatformsPropertiesIntoLongAndRealVariables) {
  Outcome o = RunLines({"%DECLARE LONG%(whole)", "%DECLARE REAL%(real)", "%GET PLATFORM PROPERTIES%(whole;version;cpu;language)",
                        "%GET PLATFORM PROPERTIES%(real)", "kindWhole:=%VALUE TYPE%(whole)", "kindReal:=%VALUE TYPE%(real)",
                        "major:=%MODULO%(version;256)"},
                       {"whole", "real", "kindWhole", "kindReal", "major", "cpu"});
  ASSERT_EQ(o.error, 0);
  const struct {
    const char* variable;
    const char* expected;
    const char* why;
  } cases[] = {
      {"whole", "3", "the platform's number"},
      {"real", "3", "the same into a real"},
      {"kindWhole", "9", "a long variable stays a long"},
      {"kindReal", "1", "a real variable gets a real"},
  };
  for (const auto& c : cases) EXPECT_EQ(o.values[c.variable], c.expected) << c.variable << ": " << c.why;
  EXPECT_GT(std::stoi(o.values["major"]), 2) << "the kernel's major version";
  EXPECT_NE(o.values["cpu"], "undefined");
}

// Reading the language leaves the current international manager as many holders as it had.
TEST_F(PlatformCommandsTest, ReadingTheLanguageKeepsNoHoldOfTheInternationalManager) {
  VIntlMgr* manager = GetCurrentIntlManager();
  ASSERT_NE(manager, nullptr);
  const int32_t before = manager->GetRefCount();
  Outcome o = RunLines({"%GET PLATFORM PROPERTIES%(p;v;c;language)", "%GET PLATFORM PROPERTIES%(p;v;c;language)"},
                       {"language"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(manager->GetRefCount(), before);
  manager->Release();
}

// Only a structure of an older format chooses its look by method; look n from 0 is the look
// numbered n + 1, and numbers past the looks change nothing.
TEST_F(PlatformCommandsTest, TheLookChosenByMethodIsAnOlderStructuresOnly) {
  const bool made = gLookManager == nullptr;
  if (made) CreateLookManager();
  // The look in use afterwards, by its number.
  auto run = [&](uint8_t format, int look) {
    gLookManager->SetCurrentLook(kLook311);
    Replace(kStructurePropertiesType, 0, {0, 0, 0, 0, 0, format, 0, 0});
    EXPECT_EQ(RunLines({"%SET PLATFORM LOOK%(" + std::to_string(look) + ")"}, {}).error, 0);
    for (int16_t n = kLookMacOS; n < kLookSlots; ++n)
      if (gLookManager->currentHandler == gLookManager->handlers[n]) return int(n);
    return -1;
  };
  EXPECT_EQ(run(14, 2), kLook2000) << "look 2 is the third";
  EXPECT_EQ(run(14, 0), kLookMacOS);
  EXPECT_EQ(run(14, 9), kLook311) << "past the looks: unchanged";
  EXPECT_EQ(run(15, 2), kLook311) << "a structure of today's format keeps its look in its settings";
  if (made) DisposeLookManager();
}

}  // namespace
