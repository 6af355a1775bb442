// VEngine: the bridge's operations that answer folders, and the alerts and questions whose text
// comes from a resource file's string list. The engine answers a folder's path; the folder object is
// made here, and the caller owns it.
#include <cstring>

#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr uint32_t kPathRequest = 0x50415448;  // 'PATH'
constexpr int32_t kEnginePathBytes = 260;

bool Confirmed(const VString& text) {
  EngineBlock block;
  text.ToPString(block.text, 255, kCharSetMac);
  VEngine::GetCallBack()(int16_t(-kSelConfirm), &block);
  return block.error == 0 && block.second == 1;
}

}  // namespace

VFolder* VEngine::GetSpecialFolder(int16_t kind, bool create) {
  EngineBlock block;
  block.first = kind;
  block.second = create ? 1 : 0;
  GetCallBack()(int16_t(-kSelGetPathOfFolderKind), &block);
  if (block.error != 0 || block.text[0] == 0) return nullptr;
  return new VFolder(block.text + 1, block.text[0], kCharSetUtf8);
}

VFolder* VEngine::GetEngineFolder() {
  char path[kEnginePathBytes] = {};
  EngineBlock block;
  block.second = intptr_t(kPathRequest);
  block.third = reinterpret_cast<intptr_t>(path);
  block.fourth = kEnginePathBytes;
  GetCallBack()(int16_t(-kSelGetEngineFolder), &block);
  path[kEnginePathBytes - 1] = 0;
  if (block.error != 0 || path[0] == 0) return nullptr;
  return new VFolder(path, kCharSetUtf8);
}

void VEngine::Alert(const VString& text) {
  EngineBlock block;
  text.ToPString(block.text, 255, kCharSetMac);
  GetCallBack()(int16_t(-kSelShowAlert), &block);
}

bool VEngine::Confirm(const VString& text) { return Confirmed(text); }

// An empty string (no such list or item) asks nothing.
void VEngine::AlertResourceString(VResourceFile& file, int16_t list, int16_t index) {
  VStr<255> text;
  file.GetIndString(text, list, index);
  if (text.GetLength() > 0) Alert(text);
}

bool VEngine::ConfirmResourceString(VResourceFile& file, int16_t list, int16_t index) {
  VStr<255> text;
  file.GetIndString(text, list, index);
  return text.GetLength() > 0 && Confirmed(text);
}
