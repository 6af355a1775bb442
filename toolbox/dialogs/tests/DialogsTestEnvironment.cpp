// The dialog tests open the module's resources (the current resource file), which hold the
// dialogs and alerts they show.
#include <gtest/gtest.h>

#include "platform/porting/TbResources.h"

namespace {

class DialogsTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { TbOpenModuleResFile(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DialogsTestEnvironment);

}  // namespace
