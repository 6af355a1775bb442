// The form editor's tests start the toolbox as the programs do (tests/SystemStart.h), with the hooks
// of the language core, the call-back, the method editor (whose tokeniser writes the methods' texts),
// the text services (the property list's edit boxes) and the form editor's own.
#include "design/formeditor/FormEditorHooks.h"
#include "design/methods/MethodsHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/core/LanguageCoreHooks.h"
#include "tests/ProgramStateReset.h"
#include "tests/SystemStart.h"
#include "toolbox/text/TextHooks.h"

namespace {

void InstallHooks() {
  InstallLanguageCoreHooks();
  InstallCallBackHooks();
  InstallMethodsHooks();
  InstallFormEditorHooks();
  InstallTextHooks();  // the edit boxes of the property list
}

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SystemStart(InstallHooks));
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
