// SystemLocaleFixture: the string lists of the values' AppStringsFixture, with the system object of
// a chosen user locale as the program's (en_US unless the test chooses another).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "toolbox/system/VSystem.h"
#include "toolbox/values/tests/AppStringsFixture.h"

class SystemLocaleFixture : public AppStringsFixture {
 protected:
  void SetUp() override {
    AppStringsFixture::SetUp();
    UseLocale("en_US.UTF-8");
  }
  void TearDown() override {
    if (gVSystem == fSystem.get()) gVSystem = fSaved;
    AppStringsFixture::TearDown();
  }
  // The system object of that user locale becomes the program's for the rest of the test.
  void UseLocale(const char* name) {
    ::setenv("LC_ALL", name, 1);
    auto system = std::make_unique<VSystem>();
    ::unsetenv("LC_ALL");
    if (!fSystem) fSaved = gVSystem;
    fSystem = std::move(system);
    gVSystem = fSystem.get();
  }

  std::unique_ptr<VSystem> fSystem;
  VSystem* fSaved = nullptr;
};
