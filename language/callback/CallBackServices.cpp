/*
 * Gives the call-back's selectors their answers for as long as no subsystem has installed its own.
 * Nearly all are fixed values meaning that nothing is there or nothing was done; the environment
 * process alone is read from the shell's globals at each call.
 */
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
// Answers 2, since 0 would tell the caller that the text was stored.
int16_t NoMethodStore(const unsigned char*, TbHandle, const unsigned char*) { return kMethodTextRefused; }
TbHandle NoForms(int16_t) { return nullptr; }
// A null record alone does not mean a miss, because an object can be found without one; found must
// therefore be written too.
const AreaDragDropRecord* NoFormObjects(int16_t, int16_t, bool* found) {
  *found = false;
  return nullptr;
}
bool NoRunningForm(int16_t) { return false; }
bool NoFormArea(int32_t) { return false; }
bool NoFormToReference(const unsigned char*, bool) { return false; }
// The shell's first process is the environment process.
int16_t FirstProcess() { return gShellWindows.firstProcess; }

}  // namespace

// Designated initializers must keep the order in which the struct declares its fields. A field
// left out here would stay null, with no further default behind it.
template <>
const CallBackServices ServiceHook<CallBackServices>::kStandard = {
    .formWindowMode = NoFormWindowMode,
    .formWindowPort = NoFormWindowPort,
    .redrawNamedObjects = NoNamedObjects,
    .redrawFieldObjects = NoFieldObjects,
    .setTextSelection = NoTextArea,
    .tokenizeText = NoParser,
    .codeToText = NoTextForm,
    .runInEnvironment = NoEnvironment,
    .alternateEnvironment = NoAlternateMode,
    .environmentProcess = FirstProcess,
    .storeMethodText = NoMethodStore,
    .describeForms = NoForms,
    .dragDropRecordAt = NoFormObjects,
    .runningFormWantsEvent = NoRunningForm,
    .sendRunningFormAreaEvent = NoFormArea,
    .addRunningFormVariableReference = NoFormToReference,
};
