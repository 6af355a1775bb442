// OpeningStructure: in a test server's process, a structure a client's opening reads whole: its
// base parameters list the server's tables, each with its description.
#pragma once

#include <cstring>
#include <string>

#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"

inline void MakeStructure(const std::string& folder) {
  InitPseudoResources();
  PseudoResOnServer = true;
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  TbHandle base = TbNewHandleClear(64 + 14 * (TestServer::kTables + 1));
  const int16_t tables = TestServer::kTables;
  std::memcpy(*base, &tables, 2);
  for (int16_t t = 1; t <= tables; ++t) {
    const int16_t id = int16_t(100 + t);
    std::memcpy(*base + 64 + 14 * t, &id, 2);
    TbHandle description = NewTableDescriptor(t, 1);
    SetFieldType(description, 1, kFieldText);
    AddPseudoResource(description, kTableDefinitionType, id);
  }
  AddPseudoResource(base, kBaseParametersType, 0);
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}

// An entry of a program's plug-in table, as its loading would make it.
inline PluginEntry PluginTableEntry(const char* name, int16_t number, bool active) {
  PluginEntry e{};
  e.name[0] = uint8_t(std::strlen(name));
  std::memcpy(e.name + 1, name, e.name[0]);
  e.number = number;
  e.active = active ? 1 : 0;
  e.resFile = -1;
  return e;
}
