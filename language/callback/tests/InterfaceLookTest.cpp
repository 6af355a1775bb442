// The database's interface look through the entry (164): the look of this platform that the
// structure's 'Look' 2 names, for a process with an interface and a structure of format 14 or
// older; -1 otherwise, painters then following the look manager.
#include <gtest/gtest.h>

#include <vector>

#include "language/core/LanguageTask.h"
#include "tests/LanguageProcess.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VEngine.h"

namespace {

class InterfaceLookTest : public LanguageProcessFixture {
 protected:
  static intptr_t Ask() {
    EngineBlock block;
    VEngine::GetCallBack()(164, &block);
    EXPECT_EQ(block.error, 0);
    return block.first;
  }
};

TEST_F(InterfaceLookTest, AnOlderStructuresLookForAProcessWithAnInterface) {
  struct Case {
    const char* what;
    uint8_t format;
    int look;  // 'Look' 2's byte, -1 none
    bool interface;
    intptr_t expected;
  };
  const Case kCases[] = {
      {"format 14 naming look 3", 14, 3, true, 3},
      {"format 14 leaving it unset", 14, 255, true, 6},
      {"format 14 without the resource", 14, -1, true, 6},
      {"the current format", 15, 3, true, -1},
      {"a process without an interface", 14, 3, false, -1},
  };
  for (const Case& c : kCases) {
    TemporaryStructure structure;
    ASSERT_GT(structure.File(), 0);
    std::vector<uint8_t> properties(80, 0);
    properties[5] = c.format;
    ASSERT_TRUE(WriteNewPseudoResource(properties.data(), int32_t(properties.size()), TbFourCC("PRQ9"), 0, 0));
    const uint8_t look = uint8_t(c.look);
    if (c.look >= 0) ASSERT_TRUE(WriteNewPseudoResource(&look, 1, TbFourCC("Look"), 2, 0));
    intptr_t answer = 0;
    RunInProcess([&](LanguageTask* task) {
      task->interfaceFlag = c.interface ? 1 : 0;
      answer = Ask();
    });
    EXPECT_EQ(answer, c.expected) << c.what;
  }
}

TEST_F(InterfaceLookTest, WithoutAProcessOrAStructureThereIsNone) {
  EXPECT_EQ(Ask(), -1) << "no process";
  intptr_t answer = 0;
  RunInProcess([&](LanguageTask* task) {
    task->interfaceFlag = 1;
    answer = Ask();
  });
  EXPECT_EQ(answer, -1) << "no structure";
}

}  // namespace
