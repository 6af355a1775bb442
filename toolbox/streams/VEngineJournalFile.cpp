// VEngine: the server journal's file as the engine writes its path into a buffer of ours; the file
// object is made here, and the caller owns it.
#include "toolbox/streams/VFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int32_t kJournalPathBytes = 512;

}  // namespace

VFile* VEngine::GetJournalFile() {
  char path[kJournalPathBytes] = {};
  EngineBlock block;
  block.second = kJournalFileRequest;
  block.third = reinterpret_cast<intptr_t>(path);
  block.fourth = kJournalPathBytes;
  GetCallBack()(int16_t(-kSelGetJournal), &block);
  path[kJournalPathBytes - 1] = 0;
  if (path[0] == 0) return nullptr;
  return new VFile(path, kCharSetUtf8, 0, 0, 0);
}
