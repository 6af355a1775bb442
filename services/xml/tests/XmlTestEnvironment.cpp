// The XML folder's tests run on the toolbox started up to its system services (the character sets),
// with the language core's, the command library's, the web and the XML hooks installed and the
// shipped command syntax read, so that methods run the XML commands as the programs do.
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"

#include "services/web/WebHooks.h"
#include "services/xml/XmlHooks.h"

namespace {

void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallWebHooks();
  InstallXmlHooks();
}

class XmlTestEnvironment : public SystemStart {
 public:
  XmlTestEnvironment() : SystemStart(InstallHooks) {}
  void SetUp() override {
    SystemStart::SetUp();
    shipped_syntax::Prepare();
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new XmlTestEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
