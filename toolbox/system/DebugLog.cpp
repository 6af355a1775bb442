#include "toolbox/system/DebugLog.h"

#include <memory>

#include "platform/host/HostClock.h"
#include "toolbox/system/DebugLogServices.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VDebugLogger.h"

namespace {

std::unique_ptr<VDebugLogger> gLogger;  // made by the first IsDebugLogActive that needs it

}  // namespace

bool IsDebugLogActive() {
  if (Installed<DebugLogServices>().noTrace()) return false;
  if (gDebugLog.level == 0 || !DatabaseOpenFlag) return false;
  if (!gLogger) gLogger = std::make_unique<VDebugLogger>();
  gLogger->Open();
  return true;
}

void SetDebugLogLevel(int32_t level) {
  gDebugLog.level = level;
  gDebugLog.timeBase = timeGetTime();
  const bool active = IsDebugLogActive();
  if (gLogger) gLogger->CloseOpenLine();
  if (active) gLogger->WriteLevel(level);
}

void CloseDebugLog() {
  if (gDebugLog.level != 0 && gLogger) gLogger->CloseFile();
  gDebugLog.level = 0;
}

bool IsDebugLogOn() { return gDebugLog.level != 0; }
bool IsDebugLogLevel0() { return gDebugLog.level == 0; }
bool IsDebugLogLevel1() { return gDebugLog.level == 1; }
bool IsDebugLogLevel2() { return gDebugLog.level == 2; }
bool IsDebugLogLevel3() { return gDebugLog.level == 3; }
int16_t GetDebugLogLevel() { return int16_t(gDebugLog.level & 0xFF); }

void DebugLogCommand(int16_t command) {
  if (IsDebugLogActive()) gLogger->WriteCommand(command);
}

void DebugLogEndCall() {
  if (IsDebugLogActive()) gLogger->EndTrace(nullptr);
}

void DebugLogMethod(int16_t method) {
  if (IsDebugLogActive()) gLogger->WriteMethod(method);
}

void DebugLogEndMethod(int16_t method) {
  unsigned char name[256];
  if (IsDebugLogActive() && Installed<DebugLogServices>().methodName(method, name)) gLogger->EndTrace("meth");
}

void DebugLogMethodCall(const char* name) {
  if (IsDebugLogActive()) gLogger->WriteMethodCall(name);
}

void DebugLogForm(const void* formContext, int16_t event) {
  if (IsDebugLogActive()) gLogger->WriteForm(formContext, event);
}

void DebugLogEndForm() {
  if (IsDebugLogActive()) gLogger->EndTrace("form");
}

void DebugLogObject(const void* formObject, uint8_t event) {
  if (IsDebugLogActive()) gLogger->WriteObject(formObject, event);
}

void DebugLogEndObject() {
  if (IsDebugLogActive()) gLogger->EndTrace("obj");
}

void DebugLogTrigger(int16_t table) {
  if (IsDebugLogActive()) gLogger->WriteTrigger(table);
}

void DebugLogEndTrigger() {
  if (IsDebugLogActive()) gLogger->EndTrace("trigger");
}

void DebugLogPlugInCall(int16_t plugIn, int16_t selector, const void* parameters) {
  if (IsDebugLogActive()) gLogger->WritePlugInCall(plugIn, selector, parameters);
}

void DebugLogExternCall(int16_t selector) {
  if (IsDebugLogActive()) gLogger->WriteExternCall(selector);
}

void DebugLogActionUrl(TbHandle text) {
  if (IsDebugLogActive()) gLogger->WriteActionUrl(text);
}

void DebugLogEndActionUrl() {
  if (IsDebugLogActive()) gLogger->EndTrace("Q9ActionUrl");
}

void DebugLogWebAuthentication(TbHandle text) {
  if (IsDebugLogActive()) gLogger->WriteWebAuthentication(text);
}

void DebugLogEndWebAuthentication() {
  if (IsDebugLogActive()) gLogger->EndTrace("onWebAuthentificationCall");
}
