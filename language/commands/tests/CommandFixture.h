// CommandFixture: the language fixture in the server program, with a database as the server
// opens it: a structure of three tables (people with a subtable of children and a relation to
// cities, cities, and a log) whose descriptors the language core and the engine share, and a data
// file made afresh in the test's folder with the tests' record form installed (or another).
// Methods name commands as %NAME% (the names of the shipped syntax list), turned into command
// tokens when the method is added.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/TestRecordForm.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/tests/LanguageFixture.h"
#include "server/engine/DataFile.h"
#include "server/engine/EngineProcess.h"
#include "server/index/CacheAllocation.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/StructureCounts.h"

// The fields of the structure.
enum : int16_t {
  kPeople = 1,
  kCities = 2,
  kLog = 3,
  kName = 1,
  kAge = 2,
  kSalary = 3,
  kBorn = 4,
  kCity = 5,
  kKids = 6,
  kNotes = 7,
  kActive = 8,
  kStart = 9,
  kCode = 10,
  kKidName = 1,
  kKidAge = 2,
  kCityName = 1,
  kPopulation = 2,
  kEntry = 1,
};

class CommandFixture : public LanguageFixture {
 protected:
  struct FieldSpec {
    const char* name;
    uint8_t type;
    int16_t length = 30;
    uint16_t flags = 0;
    int16_t relatedTable = 0;
    int16_t relatedField = 0;
  };

  void SetUp() override {
    SetProgramIsServer(true);
    LanguageFixture::SetUp();
    InstallRecordForm();
    TbHandle people = Descriptor(kPeople, {{"Name", kFieldAlpha, 20, kFieldFlagIndexed},
                                           {"Age", kFieldLong, 30, kFieldFlagIndexed},
                                           {"Salary", kFieldReal},
                                           {"Born", kFieldDate},
                                           {"City", kFieldAlpha, 20, kFieldFlagIndexed, kCities, kCityName},
                                           {"Kids", kFieldSubtable},
                                           {"Notes", kFieldText},
                                           {"Active", kFieldBoolean},
                                           {"Start", kFieldTime},
                                           {"Code", kFieldInteger}});
    TbHandle kids = Descriptor(0, {{"KidName", kFieldAlpha, 10}, {"KidAge", kFieldLong}});
    SetDescriptorSubtable(people, kKids, kids);
    SetFieldWord(people, kKids, kFieldEntrySubtableNumber, 100);
    std::memcpy(*people + kDescriptorHasSubtables, "\x01", 1);
    TbHandle cities = Descriptor(kCities, {{"CityName", kFieldAlpha, 20, kFieldFlagIndexed}, {"Population", kFieldLong}});
    TbHandle log = Descriptor(kLog, {{"Entry", kFieldLong}});
    fDescriptors = {people, cities, log};
    fSubtables = {kids};
    for (TbHandle d : fDescriptors) command_records::LayOut(d);
    ExtendDescriptorArray(3);
    for (int16_t t = 1; t <= 3; ++t) SetTableDescriptor(t, fDescriptors[size_t(t - 1)]);
    SetSubtableDescriptor(100, kids);
    SetStructureCounts({10, 2, 1});
    WriteStructureResources({"People", "Cities", "Log"});
    ReloadStructureProperties();
    TbPathToFileSpec((fFolder / "Data.Q9D").c_str(), &fDataSpec);
    ASSERT_EQ(CreateNewDataFile(fDataSpec), 0);
    ASSERT_EQ(SynchronizeTablesWithStructure(), 0);
  }

  void TearDown() override {
    CloseDataFile();
    SetCurrentProcessForContext(0);
    ReleaseAllEngineProcesses();
    for (TbHandle d : fDescriptors) TbDisposeHandle(d);
    for (TbHandle d : fSubtables) TbDisposeHandle(d);
    ForgetTableDescriptors();
    SetStructureCounts({});
    ReleaseCache();
    LanguageFixture::TearDown();
    SetProgramIsServer(false);
  }

  // The tests' own record form; a fixture over the program's record form installs that one.
  virtual void InstallRecordForm() { command_records::Install(); }

  static TbHandle Descriptor(int16_t table, const std::vector<FieldSpec>& fields) {
    TbHandle d = NewTableDescriptor(table, int16_t(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
      const int16_t f = int16_t(i + 1);
      const FieldSpec& spec = fields[i];
      char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
      entry[0] = char(std::strlen(spec.name));
      std::memcpy(entry + 1, spec.name, std::strlen(spec.name));
      SetFieldType(d, f, spec.type);
      SetFieldWord(d, f, kFieldEntryAlphaLength, spec.type == kFieldAlpha ? spec.length : 30);
      SetFieldWord(d, f, kFieldEntryFlags, int16_t(spec.flags));
      SetFieldWord(d, f, kFieldEntryRelatedTable, spec.relatedTable);
      SetFieldWord(d, f, kFieldEntryRelatedField, spec.relatedField);
    }
    return d;
  }

  // 'PRQ9' 0 (the table count and each table's descriptor number) and 'WNQ9' 0 (the names).
  void WriteStructureResources(const std::vector<std::string>& names) {
    const int16_t count = int16_t(names.size());
    std::vector<uint8_t> properties(size_t(kPropertiesTableEntries + kPropertiesTableEntrySize * (count + 1)), 0);
    std::memcpy(properties.data(), &count, 2);
    for (int16_t t = 1; t <= count; ++t)
      std::memcpy(properties.data() + kPropertiesTableEntries + kPropertiesTableEntrySize * t, &t, 2);
    Replace(kStructurePropertiesType, 0, properties);
    std::vector<uint8_t> list(size_t(32 * count), 0);
    for (size_t i = 0; i < names.size(); ++i) {
      list[32 * i] = uint8_t(names[i].size());
      std::memcpy(list.data() + 32 * i + 1, names[i].data(), names[i].size());
    }
    Replace(kTableNamesType, 0, list);
  }

  static std::string Commands(const std::string& line) { return command_names::Commands(line); }

  // A long integer field of records 0 to count - 1 as the data file holds them (-1 for a record that
  // cannot be read).
  static std::vector<int32_t> StoredLongs(int16_t table, int16_t field, int32_t count) {
    std::vector<int32_t> values;
    for (int32_t record = 0; record < count; ++record) {
      LangValue value;
      values.push_back(ReadStoredField(table, record, field, value) ? value.longValue : -1);
    }
    return values;
  }

  // A project method whose lines name commands by name.
  void Method(const std::string& name, const std::vector<std::string>& lines, int16_t number = 1) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(Commands(l));
    AddMethod(number, name, assembled);
  }

  // Starts a method of those lines in a new process, which fills outcome when the method ends.
  int16_t SpawnLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables,
                     Outcome& outcome) {
    Method("test", lines);
    return Spawn([&outcome, variables](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
  }

  // Runs a method of those lines in a new process and reads the variables asked for.
  Outcome RunLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    Method("test", lines);
    return Run("test", variables);
  }

  std::vector<TbHandle> fDescriptors;
  std::vector<TbHandle> fSubtables;
  TbFileSpec fDataSpec{};
};
