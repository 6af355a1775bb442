// DebugLog: the trace of what the language runs, in the debug log file: project methods as they
// start and end, built-in commands, form and form-object events, triggers (on the server), calls
// into plug-ins and their calls back, and the two web entry points. The language switches it on
// with a level through database parameter 34 (0 off; 2 adds the plug-in traffic). Every entry asks
// IsDebugLogActive first and does nothing when it answers false, so that tracing costs one test
// while the log is off. The file opens at the first trace after a level is set, and only while a
// database is open.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Stores the level and restarts the clock of the lines; ends a line left open and, when the log is
// active, writes the level's line.
void SetDebugLogLevel(int32_t level);
// Closes the file and turns the log off.
void CloseDebugLog();
bool IsDebugLogOn();
bool IsDebugLogLevel0();
bool IsDebugLogLevel1();
bool IsDebugLogLevel2();
bool IsDebugLogLevel3();
int16_t GetDebugLogLevel();  // the level's low byte
// False when the level is 0, no database is open or the current process runs untraced code;
// otherwise the file is opened (when it can be) and the answer is true.
bool IsDebugLogActive();

void DebugLogCommand(int16_t command);
void DebugLogEndCall();
void DebugLogMethod(int16_t method);
void DebugLogEndMethod(int16_t method);
void DebugLogMethodCall(const char* name);
void DebugLogForm(const void* formContext, int16_t event);
void DebugLogEndForm();
void DebugLogObject(const void* formObject, uint8_t event);
void DebugLogEndObject();
void DebugLogTrigger(int16_t table);
void DebugLogEndTrigger();
// parameters: the plug-in's argument pointers, or for an area the block whose first word is the
// address of the area event.
void DebugLogPlugInCall(int16_t plugIn, int16_t selector, const void* parameters);
void DebugLogExternCall(int16_t selector);
void DebugLogActionUrl(TbHandle text);
void DebugLogEndActionUrl();
void DebugLogWebAuthentication(TbHandle text);
void DebugLogEndWebAuthentication();
