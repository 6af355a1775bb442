/*
 * Passes trace events to one shared VDebugLogger, kept in the system state and made when first
 * needed. Each event goes through IsDebugLogActive, which also creates and opens the logger, so a
 * true answer is what lets the caller use the pointer untested. Start events call a writer of
 * their own, while end events share EndTrace and differ in the tag they give it. The level and the
 * time base lie in gDebugLog.
 */
#include "toolbox/system/DebugLog.h"
#include "toolbox/system/SystemState.h"

#include <memory>

#include "platform/host/HostClock.h"
#include "toolbox/system/DebugLogServices.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VDebugLogger.h"

// The cheap refusals come first, so no logger is made while the log is off. Open is called on each
// pass, and its outcome does not change the answer.
bool IsDebugLogActive() {
  if (Installed<DebugLogServices>().noTrace()) return false;
  if (gDebugLog.level == 0 || !DatabaseOpenFlag) return false;
  if (!CurrentSystemState().tables.debugLogger) CurrentSystemState().tables.debugLogger = std::make_unique<VDebugLogger>();
  CurrentSystemState().tables.debugLogger->Open();
  return true;
}

// The level is stored before IsDebugLogActive is asked, because that reads it. The open line is
// ended outside the active test, so going from 2 to 0 still finishes it, although no level line
// follows.
void SetDebugLogLevel(int32_t level) {
  gDebugLog.level = level;
  gDebugLog.timeBase = timeGetTime();
  const bool active = IsDebugLogActive();
  if (CurrentSystemState().tables.debugLogger) CurrentSystemState().tables.debugLogger->CloseOpenLine();
  if (active) CurrentSystemState().tables.debugLogger->WriteLevel(level);
}

void CloseDebugLog() {
  // Tests the level before it is cleared: a second call finds 0 and leaves the file alone. The
  // logger object stays for a later level.
  if (gDebugLog.level != 0 && CurrentSystemState().tables.debugLogger) CurrentSystemState().tables.debugLogger->CloseFile();
  gDebugLog.level = 0;
}

bool IsDebugLogOn() { return gDebugLog.level != 0; }
bool IsDebugLogLevel0() { return gDebugLog.level == 0; }
bool IsDebugLogLevel1() { return gDebugLog.level == 1; }
bool IsDebugLogLevel2() { return gDebugLog.level == 2; }
bool IsDebugLogLevel3() { return gDebugLog.level == 3; }
// Levels above 255 lose their upper bits here but not in the tests above: 0x102 gives 2, yet
// IsDebugLogLevel2 is false.
int16_t GetDebugLogLevel() { return int16_t(gDebugLog.level & 0xFF); }

void DebugLogCommand(int16_t command) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteCommand(command);
}

void DebugLogEndCall() {
  // Commands end without a tag, unlike the other end events.
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->EndTrace(nullptr);
}

void DebugLogMethod(int16_t method) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteMethod(method);
}

void DebugLogEndMethod(int16_t method) {
  unsigned char name[256];
  // The name is fetched only to learn whether the method has one; the text is not used, and
  // without a name no end is written.
  if (IsDebugLogActive() && Installed<DebugLogServices>().methodName(method, name)) CurrentSystemState().tables.debugLogger->EndTrace("meth");
}

void DebugLogMethodCall(const char* name) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteMethodCall(name);
}

void DebugLogForm(const void* formContext, int16_t event) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteForm(formContext, event);
}

void DebugLogEndForm() {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->EndTrace("form");
}

void DebugLogObject(const void* formObject, uint8_t event) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteObject(formObject, event);
}

void DebugLogEndObject() {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->EndTrace("obj");
}

void DebugLogTrigger(int16_t table) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteTrigger(table);
}

void DebugLogEndTrigger() {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->EndTrace("trigger");
}

void DebugLogPlugInCall(int16_t plugIn, int16_t selector, const void* parameters) {
  // The parameters go through untouched, so they must still be valid while the logger writes the
  // line.
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WritePlugInCall(plugIn, selector, parameters);
}

void DebugLogExternCall(int16_t selector) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteExternCall(selector);
}

void DebugLogActionUrl(TbHandle text) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteActionUrl(text);
}

void DebugLogEndActionUrl() {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->EndTrace("Q9ActionUrl");
}

void DebugLogWebAuthentication(TbHandle text) {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->WriteWebAuthentication(text);
}

void DebugLogEndWebAuthentication() {
  if (IsDebugLogActive()) CurrentSystemState().tables.debugLogger->EndTrace("onWebAuthentificationCall");
}
