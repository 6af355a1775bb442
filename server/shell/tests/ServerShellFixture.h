// ServerShellFixture: a test of the server shell in a folder of its own, with the scheduler's tables
// made (the cache writer is a process); whatever database the test opened is closed at the end.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "server/index/CacheAllocation.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/NewDatabase.h"
#include "tests/TempFolder.h"
#include "toolbox/system/Scheduler.h"

class ServerShellFixture : public ::testing::Test {
 protected:
  void SetUp() override { InitSchedulerSettings(); }
  void TearDown() override {
    Close();
    DisposeSchedulerTables();
    ReleaseCache();
    gNextOpening = NextOpening{};
  }

  void Close() {
    if (gDatabase.dataFileOpen) CloseDatabase();
    if (gDatabase.structureRef > 0) CloseStructure();
  }

  TbFileSpec SpecOf(const std::string& name) const {
    TbFileSpec spec{};
    TbPathToFileSpec((folder / name).c_str(), &spec);
    return spec;
  }

  // A new database "Base" in the test's folder, then closed.
  void MakeDatabase() {
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
    Close();
  }

  std::vector<uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  TempFolder folder;
};
