/*
 * Asks for the alternate of a pseudo-resource file whose .REA file holds only garbage, and checks
 * that one alert is shown and only the base file stays open.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/AlertWatch.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/streams/CPseudoCustResFile.h"
#include "toolbox/streams/tests/PseudoResFixture.h"

namespace {

// The pseudo-resource files show their alerts through the window framework's.
class PseudoResFile : public PseudoResFixture {
 protected:
  void SetUp() override {
    InstallDialogsHooks();
    PseudoResFixture::SetUp();
  }
};

TEST_F(PseudoResFile, ADamagedAlternateFileIsDroppedWithAnAlert) {
  CPseudoResFile* file = NewFile("base.q9b");
  ASSERT_NE(file, nullptr);
  WriteBytes("base.REA", std::vector<uint8_t>(100, 0xEE));
  AlertWatch watch;
  // The key is queued before the call because the alert runs inside GetAlternateFile, where the
  // test can no longer send one to close it.
  DisplayInjectKeyDown(13, 0x24);
  EXPECT_EQ(gPseudoResManager->GetAlternateFile(file, TbFourCC("Q9Q9")), nullptr);
  EXPECT_EQ(AlertWatch::Message(), "TBD:Your alternate file is damaged.");
  EXPECT_EQ(file->GetAlternate(), nullptr);
  EXPECT_EQ(gAllPseudoResFiles->GetCount(), 1) << "the alternate's object is gone";
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the alert is gone";
}

}  // namespace
