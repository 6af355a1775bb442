// PseudoResFixture: a fresh pseudo-resource module and a temporary folder for each test; every file
// object still open at the end is closed without update, and the module's switches are put back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/values/VTypedArrays.h"

class PseudoResFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    InitPseudoResources();
  }
  void TearDown() override {
    while (gAllPseudoResFiles && gAllPseudoResFiles->GetCount() > 0) {
      auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(gAllPseudoResFiles->GetCount() - 1));
      file->Close(false);
    }
    PseudoResOnServer = false;
    gPseudoResLoad = true;
    PseudoResWritten = false;
  }

  TbFileSpec Spec(const std::string& name) const {
    TbFileSpec spec{};
    TbPathToFileSpec((folder / name).c_str(), &spec);
    return spec;
  }
  std::vector<uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A new file object created on disk and current; null when that failed.
  CPseudoResFile* NewFile(const std::string& name) {
    auto* file = new CPseudoResFile(Spec(name), false);
    if (!file->Create(TbFourCC("Q9Q9"), kPseudoResFileTypeStructure)) {
      delete file;
      return nullptr;
    }
    return file;
  }
  CPseudoResFile* OpenFile(const std::string& name, bool force = false, bool readOnly = false) {
    auto* file = new CPseudoResFile(Spec(name), readOnly);
    if (!file->Open(force)) {
      const int16_t error = PseudoResError;
      delete file;
      PseudoResError = error;
      return nullptr;
    }
    return file;
  }
  static TbHandle Data(const std::string& text) {
    TbHandle h = TbNewHandle(int32_t(text.size()));
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    return h;
  }
  static std::string Text(TbHandle h) {
    return h && *h ? std::string(*h, size_t(TbGetHandleSize(h))) : std::string();
  }
  static std::vector<unsigned char> P(const std::string& text) {
    std::vector<unsigned char> p(text.size() + 1);
    p[0] = uint8_t(text.size());
    std::memcpy(p.data() + 1, text.data(), text.size());
    return p;
  }
  static std::string FromP(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

  TempFolder folder;
};

// For the front end's tests: a file created through the module, current and first in the chain.
class PseudoResFrontEnd : public PseudoResFixture {
 protected:
  int16_t Create(const std::string& name) {
    const TbFileSpec spec = Spec(name);
    return CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  }
};
