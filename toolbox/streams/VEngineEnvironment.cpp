// VEngine's environment: what the engine reports of itself, kept program-wide and replaced at
// every reading.
#include <memory>

#include "toolbox/streams/StreamsState.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr uint32_t kCompiledBit = 1u << 27;
constexpr uint32_t kProgramFolderBit = 1u << 26;

EngineEnvironment& Environment() {
  auto& environment = CurrentStreamsState().environment;
  if (!environment) environment = std::make_unique<EngineEnvironment>();
  return *environment;
}

}  // namespace

void VEngine::ReadEnvironment() {
  EngineBlock block;
  GetCallBack()(-kSelGetEnvironment, &block);
  EngineEnvironment& e = Environment();
  e.engineResFile.reset();
  e.structureName.Clear();
  e.compiled = e.programFolder = false;
  if (block.error != 0) return;
  const uint32_t flags = uint32_t(block.first);
  e.compiled = (flags & kCompiledBit) != 0;
  e.programFolder = (flags & kProgramFolderBit) != 0;
  e.structureName.FromPString(block.text, kCharSetMac);
  const int16_t refNum = int16_t(block.fifth);
  if (refNum == 0) return;
  e.engineResFile = std::make_unique<VMacResFile>(refNum);
  e.engineResFile->SetSearchAll(true);  // its resources are looked up through every open file
}

bool VEngine::RunsCompiledCode() { return Environment().compiled; }
bool VEngine::UsesProgramFolder() { return Environment().programFolder; }
void VEngine::GetStructureName(VString& name) { name.AssignString(Environment().structureName); }
VMacResFile* VEngine::GetEngineResFile() { return Environment().engineResFile.get(); }

VMacResFile* VEngine::OpenAuxResFile() {
  EngineBlock block;
  block.flag = 1;
  GetCallBack()(-kSelUseSharedResFile, &block);
  const int16_t refNum = int16_t(block.first);
  if (block.error != 0 || refNum == 0) return nullptr;
  EngineEnvironment& e = Environment();
  e.auxResFile = std::make_unique<VMacResFile>(refNum);
  return e.auxResFile.get();
}

// Only a file taken is given back: the engine counts its users and closes the file at the last.
void VEngine::CloseAuxResFile() {
  EngineEnvironment& e = Environment();
  if (!e.auxResFile) return;
  e.auxResFile.reset();
  EngineBlock block;
  block.flag = 0;
  GetCallBack()(-kSelUseSharedResFile, &block);
}
