// A plug-in's list shown as a pop-up menu through the entry, chosen with keys as a user would: the
// entry chosen and its value come back; a dismissed list chooses nothing; a count the handle cannot
// hold shows nothing; the server has no such list.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostLibraries.h"
#include "platform/porting/TbEvents.h"
#include "tests/LanguageProcess.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

using RunPopupList = void (*)(EngineCallBackProc entry, int32_t count, int32_t* answers);
enum : char { kEscape = 0x1B, kDown = 0x1F, kReturn = 0x0D };

class PopupListSelector : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
    fPlugin = LoadLibraryA(Q9_TEST_PLUGINS "FamiliesPlugin.so");
    ASSERT_NE(fPlugin, nullptr);
    fRun = reinterpret_cast<RunPopupList>(GetProcAddress(fPlugin, "RunPopupList"));
    ASSERT_NE(fRun, nullptr);
  }
  void TearDown() override {
    if (fPlugin) {
      EXPECT_TRUE(FreeLibrary(fPlugin));
    }
    TbFlushEvents(kTbEveryEvent, 0);
    SetProgramIsServer(false);
    LanguageProcessFixture::TearDown();
  }
  HMODULE fPlugin = nullptr;
  RunPopupList fRun = nullptr;
};

TEST_F(PopupListSelector, TheChosenEntryAndItsValueComeBack) {
  const struct {
    const char* what;
    bool server;
    int32_t count;
    std::string keys;
    int32_t error, chosen, value;
  } cases[] = {
      {"the second entry", false, 3, {kDown, kDown, kReturn}, 0, 2, 20},
      {"the last one", false, 3, {kDown, kDown, kDown, kReturn}, 0, 3, 30},
      {"only the first two shown: a third step comes back to the first", false, 2, {kDown, kDown, kDown, kReturn}, 0, 1,
       10},
      {"dismissed", false, 3, {kEscape}, 0, 0, 0},
      {"no entry: nothing shown", false, 0, "", 0, 0, 0},
      {"more entries than the handle holds", false, 4, "", kBadParameterBlock, 0, 0},
      {"a negative count", false, -1, "", kBadParameterBlock, 0, 0},
      {"in the server", true, 3, "", -1, 40, 60},
  };
  for (const auto& c : cases) {
    SetProgramIsServer(c.server);
    for (char k : c.keys) TbPostEvent(kTbKeyDown, uint8_t(k));
    int32_t answers[3] = {-12345, -12345, -12345};
    fRun(VEngine::GetCallBack(), c.count, answers);
    EXPECT_EQ(answers[0], c.error) << c.what;
    EXPECT_EQ(answers[1], c.chosen) << c.what;
    EXPECT_EQ(answers[2], c.value) << c.what;
    TbFlushEvents(kTbEveryEvent, 0);
  }
}

}  // namespace
