// TestResourceFiles: resource files of the porting layer that a test makes in its own temporary
// folder, and the 'STR#' list data the tests put into them (the count in host order, as the
// callers build it).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"

inline TbHandle MakeStringList(const std::vector<std::string>& strings) {
  std::string bytes(2, '\0');
  int16_t count = int16_t(strings.size());
  std::memcpy(bytes.data(), &count, 2);
  for (const auto& s : strings) bytes += char(s.size()) + s;
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

// A new resource file at the path, opened for reading and writing: its reference number, or -1.
inline int16_t CreateOpenResFile(const std::string& path, TbTypeCode creator = 0, TbTypeCode fileType = 0) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  TbCreateResFileSpec(&spec, creator, fileType, 0);
  return TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
}

// Files made in the fixture's folder, closed in the reverse order at the end of the test.
class ResourceFilesFixture : public ::testing::Test {
 protected:
  int16_t CreateAndOpen(const std::string& name) {
    int16_t refNum = CreateOpenResFile(fFolder / name);
    EXPECT_NE(refNum, -1) << name;
    fOpened.push_back(refNum);
    return refNum;
  }
  void TearDown() override {
    for (auto it = fOpened.rbegin(); it != fOpened.rend(); ++it) TbCloseResFile(*it);
  }

  TempFolder fFolder;
  std::vector<int16_t> fOpened;
};
