// The text editors' tests run on the toolbox started up as the programs start it, with the text
// editors' own steps installed.
#include "tests/SystemStart.h"

#include "toolbox/text/TextHooks.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallTextHooks));

}  // namespace
