// EngineFixture: a data file made afresh in a temporary folder for each test, over a structure of
// a few tables (language core descriptors), with helpers that save and read records whose contents
// are given as bytes (the record form's default keeps a record buffer as its packed bytes).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/StructureCounts.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileVerification.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Records.h"
#include "server/index/CacheAllocation.h"
#include "server/index/CachePool.h"
#include "server/index/CacheWriter.h"
#include "tests/TempFolder.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "language/core/LanguageTask.h"

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A length-prefixed name of a C string (each call answers a buffer of its own, four in turn).
inline const unsigned char* P(const char* text) {
  static unsigned char buffers[4][256];
  static int next = 0;
  unsigned char* b = buffers[next++ % 4];
  b[0] = uint8_t(std::strlen(text));
  std::memcpy(b + 1, text, b[0]);
  return b;
}

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr int16_t kTables = 3;

  void SetUp() override {
    SetStructureCounts(std::vector<int16_t>(kTables, 4));
    for (int16_t t = 1; t <= kTables; ++t) SetTableDescriptor(t, NewTableDescriptor(t, 4));
    spec = SpecOf("Data.Q9D");
    ASSERT_EQ(CreateNewDataFile(spec), 0);
    ASSERT_EQ(SynchronizeTablesWithStructure(), 0);
  }

  void TearDown() override {
    CloseDataFile();
    SetCurrentProcessForContext(0);
    for (int16_t t = 1; t <= kTables; ++t) TbDisposeHandle(GetTableDescriptor(t));
    ForgetTableDescriptors();
    SetStructureCounts({});
    ReleaseCache();
  }

  TbFileSpec SpecOf(const std::string& name) const {
    TbFileSpec s{};
    TbPathToFileSpec(folder.operator/(name).c_str(), &s);
    return s;
  }

  // A new record of the table with these bytes; its number, or -3 when the save failed.
  int32_t SaveNew(int16_t table, const std::vector<uint8_t>& bytes) {
    EngineLoadCurrentRecord(kNewRecord, table, false, false);
    SetContents(table, bytes);
    if (SaveCurrentRecord(table, false) != 0) return kNewRecord;
    return TableState(table)->currentRecord;
  }

  void SetContents(int16_t table, const std::vector<uint8_t>& bytes) {
    TableSelectionState* s = TableState(table);
    TbSetHandleSize(s->recordData, int32_t(bytes.size()));
    if (!bytes.empty()) std::memcpy(*s->recordData, bytes.data(), bytes.size());
    s->changed = 1;
  }

  int16_t Modify(int16_t table, int32_t record, const std::vector<uint8_t>& bytes) {
    if (!EngineLoadCurrentRecord(record, table, false, false)) return -1;
    SetContents(table, bytes);
    return SaveCurrentRecord(table, false);
  }

  // The record's bytes as a process loads it; empty (and loaded false) when it cannot be.
  std::vector<uint8_t> Load(int16_t table, int32_t record, bool* loaded = nullptr) {
    const bool ok = EngineLoadCurrentRecord(record, table, false, false);
    if (loaded) *loaded = ok;
    TableSelectionState* s = TableState(table);
    std::vector<uint8_t> bytes;
    if (ok && s->recordData && *s->recordData)
      bytes.assign(*s->recordData, *s->recordData + TbGetHandleSize(s->recordData));
    return bytes;
  }

  void Reopen() {
    ASSERT_EQ(CloseDataFile(), 0);
    ASSERT_EQ(OpenDataFile(spec, false), 0);
  }

  // Writes the changes, then checks the file as the disk holds it.
  void ExpectAgrees() {
    ASSERT_EQ(FlushCache(), 0);
    const DataFileVerification v = VerifyDataFile(true);
    EXPECT_TRUE(v.Agrees()) << v.firstProblem << " (outside " << v.outOfRange << ", twice " << v.namedTwice
                            << ", not marked " << v.notMarked << ", unnamed " << v.markedUnnamed << ", chains "
                            << v.brokenChains << ", damaged " << v.damagedRecords << ")";
  }

  TempFolder folder;
  TbFileSpec spec{};
};

// The same data file in the server program, with a language process current, as the call-back's
// selectors and the bridge find them when a plug-in calls in the server.
class ServerProcessEngineFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SetProgramIsServer(true);
    SetCurrentProcessForContext(kProcess);
  }
  void TearDown() override {
    SetProgramIsServer(false);
    EngineFixture::TearDown();
  }

  static constexpr int16_t kProcess = 2;
  LanguageTaskScope task;
};
