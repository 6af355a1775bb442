// The streams' tests start what the streams need of the toolbox start-up, as the programs start
// it: the streams' hooks, the block heap, the conversion of resources by type handed to the porting
// layer, the program's own resources open, the default memory manager and the byte-order templates
// read. No later folder is installed, so the hooks the streams declare answer with their defaults.
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

class StreamsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallStreamsHooks();
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
    gDefaultMemoryMgr = &fManager;
    LoadByteSwapTemplates();
  }
  void TearDown() override { gDefaultMemoryMgr = nullptr; }

 private:
  VMemoryMgr_Mac fManager;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new StreamsTestEnvironment);

}  // namespace
