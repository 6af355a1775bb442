// AppStringsFixture: a test's own resource file with the string lists that the value texts read
// (the time words of list 149 and the Boolean words of the language list), opened as the current
// resource file, and the system object of a chosen user locale.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/values/LanguageStringList.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/VSystem.h"

class AppStringsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fRefNum = CreateOpenResFile(fFolder / "app.rsr");
    ASSERT_NE(fRefNum, -1);
    TbAddResource(MakeStringList({" hour", " minute", " second", " hours", " minutes", " seconds", ":", " AM",
                                  " PM", "PM"}),
                  kTbTypeStringList, 149, nullptr);
    std::vector<std::string> language(215);
    language[213] = "True";
    language[214] = "False";
    TbAddResource(MakeStringList(language), kTbTypeStringList, LanguageStringList, nullptr);
    UseLocale("en_US.UTF-8");
  }
  void TearDown() override {
    if (gVSystem == fSystem.get()) gVSystem = fSaved;
    TbCloseResFile(fRefNum);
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

  TempFolder fFolder;
  int16_t fRefNum = -1;
  std::unique_ptr<VSystem> fSystem;
  VSystem* fSaved = nullptr;
};
