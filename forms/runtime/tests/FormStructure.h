// FormStructure: a fixture for the tests that run form and object methods: the language process
// fixture with a real structure file in a temporary folder, made the current pseudo-resource file,
// to which the tests add their forms and method code.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

inline const unsigned char* P(const char* name, unsigned char buffer[32]) {
  buffer[0] = uint8_t(std::strlen(name));
  std::memcpy(buffer + 1, name, buffer[0]);
  return buffer;
}

class FormStructureFixture : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "structure.q9b").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(fStructure, 0) << PseudoResError;
    UsePseudoResFile(fStructure);
  }
  void TearDown() override {
    ClosePseudoResFile(fStructure, false);
    LanguageProcessFixture::TearDown();
  }
  void AddResource(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    ASSERT_TRUE(AddPseudoResource(h, type, id)) << PseudoResError;
  }

  TempFolder fFolder;
  int16_t fStructure = 0;
};
