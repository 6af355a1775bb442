// DialogProcessFixture: a language process for dialogs on the headless screen: no input or event left
// queued before or after a test, and the system object whose click counting the dialogs read.
#pragma once

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "tests/LanguageProcess.h"
#include "tests/DialogScreen.h"
#include "toolbox/system/VSystem.h"

class DialogProcessFixture : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    StartDialogScreen(fSystem);
  }
  void TearDown() override {
    EndDialogScreen();
    LanguageProcessFixture::TearDown();
  }

  VSystem fSystem;
};
