#include "language/callback/CallBackServices.h"

#include "toolbox/system/ShellGlobals.h"

namespace {

int32_t NoFormWindowMode() { return 1; }
TbPort* NoFormWindowPort() { return nullptr; }
void NoNamedObjects(const unsigned char*) {}
void NoFieldObjects(int16_t, int16_t) {}
void NoTextArea(void*, int32_t, int32_t) {}
TbHandle NoParser(const uint8_t*, int32_t) { return nullptr; }
TbHandle NoTextForm(TbHandle) { return nullptr; }
bool NoEnvironment(int16_t, int32_t) { return false; }
bool NoAlternateMode() { return false; }
int16_t NoMethodStore(const unsigned char*, TbHandle, const unsigned char*) { return kMethodTextRefused; }
TbHandle NoForms(int16_t) { return nullptr; }
// The shell's first process is the environment process.
int16_t FirstProcess() { return gShellWindows.firstProcess; }

const CallBackServices kDefaults{NoFormWindowMode, NoFormWindowPort, NoNamedObjects, NoFieldObjects, NoTextArea,
                                 NoParser,         NoTextForm,       NoEnvironment,  NoAlternateMode, FirstProcess,
                                 NoMethodStore,    NoForms};

CallBackServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void InstallCallBackServices(const CallBackServices& s) {
  Take(gServices.formWindowMode, s.formWindowMode, kDefaults.formWindowMode);
  Take(gServices.formWindowPort, s.formWindowPort, kDefaults.formWindowPort);
  Take(gServices.redrawNamedObjects, s.redrawNamedObjects, kDefaults.redrawNamedObjects);
  Take(gServices.redrawFieldObjects, s.redrawFieldObjects, kDefaults.redrawFieldObjects);
  Take(gServices.setTextSelection, s.setTextSelection, kDefaults.setTextSelection);
  Take(gServices.tokenizeText, s.tokenizeText, kDefaults.tokenizeText);
  Take(gServices.codeToText, s.codeToText, kDefaults.codeToText);
  Take(gServices.runInEnvironment, s.runInEnvironment, kDefaults.runInEnvironment);
  Take(gServices.alternateEnvironment, s.alternateEnvironment, kDefaults.alternateEnvironment);
  Take(gServices.environmentProcess, s.environmentProcess, kDefaults.environmentProcess);
  Take(gServices.storeMethodText, s.storeMethodText, kDefaults.storeMethodText);
  Take(gServices.describeForms, s.describeForms, kDefaults.describeForms);
}

const CallBackServices& CurrentCallBackServices() { return gServices; }
