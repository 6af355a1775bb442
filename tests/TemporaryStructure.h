// TemporaryStructure: a structure file in a temporary folder, made the current pseudo-resource file
// for one test and closed (without keeping it) at the end.
#pragma once

#include <cstdint>

#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

class TemporaryStructure {
 public:
  // As the client opens it, or the server with `server`.
  explicit TemporaryStructure(bool server = false) {
    SetProgramIsServer(server);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "structure.q9b").c_str(), &spec);
    fFile = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    if (fFile > 0) UsePseudoResFile(fFile);
  }
  ~TemporaryStructure() {
    if (fFile > 0) ClosePseudoResFile(fFile, false);
  }
  TemporaryStructure(const TemporaryStructure&) = delete;
  TemporaryStructure& operator=(const TemporaryStructure&) = delete;

  int16_t File() const { return fFile; }  // above 0 once made
  const TempFolder& Folder() const { return fFolder; }

 private:
  TempFolder fFolder;
  int16_t fFile = 0;
};
