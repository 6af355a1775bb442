// FolderStructure: a structure file made in the test server's database folder (beside its data
// file) and made the structure the server serves, with the test server's tables, so that the
// requests that name files of the database folder find it.
#pragma once

#include <cstring>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

// In the server's process; with compiled variables ('VART' 0) when asked.
inline void MakeFolderStructure(const std::string& folder, bool compiledVariables = false) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
  UsePseudoResFile(file);
  TbHandle head = TbNewHandleClear(78);
  const int16_t tables = TestServer::kTables;
  std::memcpy(*head, &tables, 2);
  AddPseudoResource(head, TbFourCC("PRQ9"), 0);
  AddPseudoResource(TbNewHandleClear(32 * TestServer::kTables), TbFourCC("WNQ9"), 0);
  if (compiledVariables) AddPseudoResource(TbNewHandleClear(8), TbFourCC("VART"), 0);
  UpdatePseudoResFile(file);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(file));
}
