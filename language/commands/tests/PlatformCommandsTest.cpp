// The platform's properties in a method: the platform number keeps the kind of the variable it goes
// into, and the system's version carries the kernel's major version in its low byte.
#include <gtest/gtest.h>

#include <string>

#include "language/commands/tests/CommandFixture.h"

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

}  // namespace
