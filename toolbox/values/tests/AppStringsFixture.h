// AppStringsFixture: a test's own resource file with the string lists that the value texts read
// (the time words of list 149 and the Boolean words of the language list), opened as the current
// resource file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/LanguageStringList.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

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
  }
  void TearDown() override { TbCloseResFile(fRefNum); }

  TempFolder fFolder;
  int16_t fRefNum = -1;
};
