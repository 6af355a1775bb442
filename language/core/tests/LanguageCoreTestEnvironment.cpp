// The language core's tests run on the toolbox started up to its system services, with the language
// core's hooks installed.
#include "tests/SystemStart.h"

#include "language/core/LanguageCoreHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallLanguageCoreHooks));

}  // namespace
