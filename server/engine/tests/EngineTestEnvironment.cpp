// EngineTestEnvironment: what the engine's tests need started, as the server's start-up does it:
// the toolbox's block heap, the conversion of resources by type (the damage register's resources)
// and the program's module resources (its string lists).
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/values/BlockHeap.h"

namespace {

class EngineTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CreateToolboxHeap();
    InstallResourceTypeConversion();
    TbOpenModuleResFile();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);

}  // namespace
