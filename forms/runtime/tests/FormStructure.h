// FormStructure: a fixture for the tests that run form and object methods: the language process
// fixture with a real structure file in a temporary folder, made the current pseudo-resource file,
// to which the tests add their forms and method code.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/core/MethodCodeServices.h"
#include "language/core/NamedVariables.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "tests/TemporaryStructure.h"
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
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0) << PseudoResError;
  }
  void TearDown() override {
    fStructure.reset();
    LanguageProcessFixture::TearDown();
  }
  void AddResource(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    ASSERT_TRUE(AddPseudoResource(h, type, id)) << PseudoResError;
  }

  // Runs the lines as a method of the process's own, for the variables they leave.
  static void RunLinesInProcess(const std::vector<std::string>& source) {
    const std::vector<uint8_t> bytes = AssembleMethod(source);
    int16_t lines = 0;
    int32_t header[2];
    TbHandle code = nullptr;
    ReadMethodCode(reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size()), &code, &lines, header);
    ASSERT_NE(code, nullptr);
    RunProjectMethodCode(code, lines, -1, nullptr, 0);
    DisposeHandleArray(&code, &lines);
  }

  // The text a process variable holds, "(none)" when it holds none.
  static std::string ProcessText(const char* name) {
    LangValue value;
    unsigned char buffer[32];
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    if (!ReadVariable(nullptr, kScopeProcess, P(name, buffer), value) || !LangValueText(value, &chars, &length))
      return "(none)";
    return std::string(reinterpret_cast<const char*>(chars), size_t(length));
  }

  std::unique_ptr<TemporaryStructure> fStructure;
};
