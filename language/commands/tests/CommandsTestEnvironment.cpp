// The command library's tests start the toolbox as the programs do (tests/SystemStart.h), with the
// language core's hooks and the dispatcher installed, and the pseudo-resources ready for the
// structures the tests make.
#include "language/commands/CommandsHooks.h"
#include "language/core/LanguageCoreHooks.h"
#include "tests/SystemStart.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InitPseudoResources();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallHooks));

}  // namespace
