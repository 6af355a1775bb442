// VDebugLogger: the debug log's file, "Q9DebugLog.txt" in the program's local folder, and the lines
// written into it. A line begins with the milliseconds since the level was set and the process
// number; the lines of commands, plug-in calls and call-backs also give the depth of the method
// call stack and are left open, so that the matching end call closes them with "." when nothing
// else was traced meanwhile. Every line is flushed as it is begun, ended or left open, so that
// the file is whole if the program stops unexpectedly. The entry functions (DebugLog.h) are the
// only callers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

struct PluginEntry;

// The log's state, one copy per program: the level (0 off; 2 adds the plug-in traffic), the
// milliseconds when it was set, whether a line is open (whichever process began it), and whether
// the file was opened before in this run (a later opening appends).
struct DebugLogState {
  int32_t level = 0;
  uint32_t timeBase = 0;
  bool lineOpen = false;
  bool openedBefore = false;
};

extern DebugLogState& gDebugLog;

constexpr int32_t kDebugLogPlugInLevel = 2;

class VDebugLogger : public VObject {
 public:
  VDebugLogger() = default;
  ~VDebugLogger() override;  // closes the file
  VDebugLogger(const VDebugLogger&) = delete;
  VDebugLogger& operator=(const VDebugLogger&) = delete;

  // Opens the file unless it is open: the first time in a run it is made anew, later it is
  // appended to after an empty line. The start-up line is written and left open.
  void Open();
  void CloseFile();
  bool IsOpen() const { return fFile != nullptr; }
  const std::string& GetLogPath() const { return fPath; }

  void BeginLine(bool plain);
  void EndLine();
  // "." on the line left open, else an "end_" line for the name (none without a name).
  void EndTrace(const char* name);
  // Ends the line left open, if any, without a dot.
  void CloseOpenLine();

  void WriteLevel(int32_t level);
  void WriteCommand(int16_t command);
  void WriteMethod(int16_t method);
  void WriteMethodCall(const char* name);
  void WriteForm(const void* formContext, int16_t event);
  void WriteObject(const void* formObject, uint8_t event);
  void WriteTrigger(int16_t table);
  void WritePlugInCall(int16_t plugIn, int16_t selector, const void* parameters);
  void WriteExternCall(int16_t selector);
  void WriteActionUrl(TbHandle text);
  void WriteWebAuthentication(TbHandle text);

 private:
  void BuildLogPath();
  void WriteTime(bool date);
  void WriteCallDepth();
  void WriteEventName(int16_t event);
  bool GetPlugInCommandName(const PluginEntry& entry, int16_t selector, unsigned char* name);
  void WritePlugInCommand(const PluginEntry& entry, const unsigned char* command, const void* parameters);
  void Write(const std::string& text);
  void Flush();

  FILE* fFile = nullptr;
  std::string fPath;
};
