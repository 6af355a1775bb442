// InputFixture: no input on the headless screen and a system object that answers what the keys
// and the mouse are doing and counts clicks, for the tests of what is built from input.
#pragma once

#include <gtest/gtest.h>

#include "platform/display/DisplayScreen.h"
#include "toolbox/system/VSystem.h"

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayClearInput();
    gVSystem = &fSystem;
  }
  void TearDown() override {
    gVSystem = nullptr;
    DisplayClearInput();
  }

 private:
  VSystem fSystem;
};
