#include "toolbox/streams/ProgramResourceFile.h"

#include <memory>

#include "platform/porting/TbResources.h"
#include "toolbox/streams/StreamsState.h"
#include "toolbox/streams/VMacResFile.h"

namespace {

// The module's resource file of the porting layer, opened without becoming the current file.
std::unique_ptr<VMacResFile> OpenProgramResources() {
  const int16_t saved = TbCurResFile();
  const int16_t module = TbOpenModuleResFile();
  if (saved != -1) TbUseResFile(saved);
  return module == -1 ? nullptr : std::make_unique<VMacResFile>(module);
}

}  // namespace

VResourceFile* ProgramResourceFile() {
  StreamsState& state = CurrentStreamsState();
  if (!state.programResourcesOpened) {
    state.programResourcesOpened = true;
    state.programResources = OpenProgramResources();
  }
  return state.programResources.get();
}
