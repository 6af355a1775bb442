// FileFixture: a temporary folder and the system object whose file-type table the files consult,
// for the tests of paths, files and folders.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "toolbox/streams/PathTexts.h"
#include "tests/TempFolder.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

class FileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.Path().empty());
    if (!gVSystem) {
      fSystem = new VSystem();
      gVSystem = fSystem;
    }
  }
  void TearDown() override {
    if (fSystem) {
      gVSystem = nullptr;
      delete fSystem;
    }
  }

  static VText Text(const std::string& utf8) {
    VText text;
    PathTextFromNative(text, utf8);
    return text;
  }
  static std::string Utf8(const VString& text) { return NativePathOf(text); }
  std::string Path(const std::string& name) const { return temp / name; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempFolder temp;

 private:
  VSystem* fSystem = nullptr;
};
