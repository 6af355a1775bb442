// VEngine's design resource file: made again whenever the open structure is another one than the
// object was made for.
#include <memory>

#include "toolbox/streams/StreamsState.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

VDesignResFile* VEngine::GetDesignResFile() {
  EngineBlock block;
  GetCallBack()(-kSelCurrentStructure, &block);
  const int16_t structure = block.table > 0 ? block.table : int16_t(-1);
  std::unique_ptr<VDesignResFile>& file = CurrentStreamsState().designResFile;
  if (!file || file->GetPseudoResFile() != structure) {
    file.reset(new VDesignResFile());
  }
  return file.get();
}
