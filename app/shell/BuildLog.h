// BuildLog: what a build of an application reports (errors, warnings, comments), per target, into
// an XML log file under "/BuildApplicationLog", one "Log" element per message. One log per building
// process; LogBuildMessage finds the running process's log, so any step of the build can report
// without carrying it along. The codes and their names are the build error table's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/VXmlComplexNode.h"
#include "toolbox/values/VText.h"

class VFile;
class VXmlPrefsFile;

enum : int16_t {  // message types
  kBuildError = 0,
  kBuildWarning = 1,
  kBuildComment = 2,
};
enum : int16_t {  // targets
  kBuildTargetCompilation = 0,
  kBuildTargetApplication = 1,
  kBuildTargetClientServer = 3,
  kBuildTargetCommon = 4,
};

// The build error codes the builder reports.
enum : int16_t {
  kBuildNoError = 0,
  kBuildInvalidAppName = 33,
  kBuildInvalidFolder = 40,
  kBuildClientNotFound = 65,
  kBuildSettingsNotFound = 70,
  kBuildResourceFileNotOpened = 72,
  kBuildCopyFileError = 74,
  kBuildCantDeleteFolder = 79,
  kBuildModifyClientError = 80,
  kBuildInvalidXml = 101,
};

// The code's name for the log and its identifier ("UNKNOWN_ERROR", 13, for a code not in the table).
int32_t BuildErrorName(int32_t code, std::string* name);
// The local time as "YYYY-MM-DDTHH:MM:SS"; empty when it cannot be read.
std::string FormatLogTime();

// One message as its "Log" element: MessageType, Target, CodeDesc, CodeId, Message.
class VXmlLogComplex : public VXmlComplexNode {
 public:
  VXmlLogComplex(const std::string& type, const std::string& target, const std::string& codeName, int32_t codeId,
                 const std::string& text);
  int16_t GetChildCount() const { return 0; }
  bool GetFieldName(int16_t field, VString& name) const override;
  bool GetFieldValue(int16_t field, VString& value) const override;
  void SetFieldValue(int16_t, const VString&) override {}  // a log is never read back

 private:
  std::string fFields[5];
};

class LogBuild {
 public:
  // The file is rewritten when the log is written, not appended to.
  explicit LogBuild(const std::string& path);
  ~LogBuild();
  LogBuild(const LogBuild&) = delete;
  LogBuild& operator=(const LogBuild&) = delete;

  void AddMessage(int32_t code, int16_t type, int16_t target, const std::string& text, bool withTime);
  // False when the file could not be saved.
  bool WriteLog();
  int32_t MessageCount() const { return int32_t(fTexts.size()); }
  const std::string& Path() const { return fPath; }

 private:
  std::string fPath;
  std::unique_ptr<VFile> fFile;
  std::unique_ptr<VXmlPrefsFile> fPrefs;
  std::vector<std::string> fTargets, fCodeNames, fTypes, fTexts;
  std::vector<int32_t> fCodeIds;
};

// The manager of the logs: one per process number, null for a process that has none.
void RegisterProcessLog(int16_t process, LogBuild* log);
LogBuild* GetProcessLog(int16_t process);
// Added to the running process's log; nothing when it has none.
void LogBuildMessage(int32_t code, int16_t type, int16_t target, const std::string& text, bool withTime);
