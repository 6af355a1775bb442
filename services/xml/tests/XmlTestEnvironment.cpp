// The XML folder's tests run on the toolbox started up to its system services (the character sets),
// with the web and XML hooks installed.
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "services/web/WebHooks.h"
#include "services/xml/XmlHooks.h"

namespace {

void InstallHooks() {
  InstallWebHooks();
  InstallXmlHooks();
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
