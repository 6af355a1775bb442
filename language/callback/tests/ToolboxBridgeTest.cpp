// The toolbox's bridge operations through the real engine call-back: a long text becomes a bounded
// byte handle, a command is found by its name and named by its number, and without the call-back the
// bridge answers that nothing is there.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/ToolboxBridge.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The commands' names, as the program's list 8 gives them.
class ToolboxBridge : public ResourceFilesFixture {
 protected:
  void SetUp() override {
    const int16_t file = CreateAndOpen("names.rsrc");
    TbAddResource(MakeStringList({"ABS", "ALERT", "BEEP"}), kTbTypeStringList, 8, nullptr);
    TbUseResFile(file);
  }
};

TEST_F(ToolboxBridge, TextsBecomeBoundedHandlesAndCommandsAreFoundBothWays) {
  VText text;
  text.FromCString(std::string(20000, 'a').c_str(), kCharSetMac);
  TbHandle h = TextToEngineHandle(text, kCharSetMac);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(TbGetHandleSize(h), 20000) << "cut to the characters, no terminator";
  EXPECT_LE(TbGetHandleSize(h), 32000);
  TbDisposeHandle(h);

  ASSERT_NE(VEngine::GetCallBack(), nullptr) << "the test program installs the call-back";
  const int16_t number = FindCommandByName(reinterpret_cast<const unsigned char*>("\x05" "ALERT"));
  ASSERT_GT(number, 0);
  unsigned char name[256];
  GetCommandName(name, number);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(Text(name), "ALERT");
  EXPECT_EQ(FindCommandByName(reinterpret_cast<const unsigned char*>("\x0ANo Such Cmd")), 0);
}

}  // namespace
