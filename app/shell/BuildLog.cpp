/*
 * Collects the messages of a build in memory and writes them as a list of XML elements. AddMessage
 * turns numeric codes into the names the log shows and stores them; WriteLog makes one
 * VXmlLogComplex per stored message and saves the file through VXmlPrefsFile. A map in the shell's
 * state ties process numbers to logs, and LogBuildMessage uses it to find where a message goes.
 */
#include "app/shell/BuildLog.h"

#include <ctime>
#include <cstdio>

#include "app/shell/AppShellState.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/VXmlPrefsFile.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kLogPath[] = "/BuildApplicationLog";
constexpr char kElementName[] = "Log";
// In the same order as the fFields initializer of VXmlLogComplex: field n takes its name and its
// value from index n - 1 of both arrays, so a change to one needs the same change in the other.
constexpr const char* kFieldNames[] = {"MessageType", "Target", "CodeDesc", "CodeId", "Message"};

// The code is what the builder reports, the id what the log carries as CodeId; the two differ, as
// with 33, "INVALID_APP_NAME", whose id is 8.
struct ErrorName {
  int32_t code;
  const char* name;
  int32_t id;
};
constexpr ErrorName kErrorNames[] = {
    {0, "NO_ERR", 0},
    {16, "ENGINE_NOT_FOUND", 2},
    {26, "INCOMPATIBALE_ENGINE_VERSION", 3},
    {27, "NOT_ENGINE_PACKAGE", 4},
    {33, "INVALID_APP_NAME", 8},
    {34, "CREATE_PACKAGE_ERROR", 9},
    {40, "INVALID_FOLDER", 10},
    {44, "INVALID_VOLUME", 11},
    {46, "INVALID_PERM", 12},
    {47, "INVALID_UNKOWN", 13},
    {64, "NOT_CLIENT_PACKAGE", 14},
    {65, "CLIENTWIN_NOT_FOUND", 15},
    {66, "CLIENTMAC_NOT_FOUND", 16},
    {67, "SERVER_NOT_FOUND", 17},
    {68, "NOT_SERVER_PACKAGE", 18},
    {69, "BAD_TARGET", 19},
    {70, "PROJECTXML_NOT_FOUND", 20},
    {71, "COMPRESSION_FAILED", 21},
    {72, "COULDNT_OPEN_RESSOURCEFILE", 22},
    {73, "INFOPLIST_NOT_FOUND", 23},
    {74, "COPY_FILE_ERROR", 24},
    {75, "COMPILED_TARGET_FAILED", 25},
    {77, "APPLICATION_TARGET_FAILED", 27},
    {78, "CLIENTSERVER_TARGET_FAILED", 28},
    {79, "CANT_DELETE_FOLDER", 29},
    {80, "MODIFY_CLIENT_ERROR", 30},
    {101, "INVALID_XML", 33},
};

const char* TypeName(int16_t type) {
  switch (type) {
    case kBuildError: return "Error";
    case kBuildWarning: return "Warning";
    case kBuildComment: return "Comment";
    default: return "Unknown Type";
  }
}

// The target numbers have a gap: 2 is not a target and gives "Unknown Target".
const char* TargetName(int16_t target) {
  switch (target) {
    case kBuildTargetCompilation: return "Compilation";
    case kBuildTargetApplication: return "Application";
    case kBuildTargetClientServer: return "ClientServer";
    case kBuildTargetCommon: return "Common";
    default: return "Unknown Target";
  }
}

}  // namespace

int32_t BuildErrorName(int32_t code, std::string* name) {
  for (const ErrorName& e : kErrorNames)
    if (e.code == code) {
      *name = e.name;
      return e.id;
    }
  *name = "UNKNOWN_ERROR";
  // The id 13 is also that of code 47, so the name alone tells an unknown code from that one. Code
  // 76, missing from the table, ends here.
  return 13;
}

std::string FormatLogTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == std::time_t(-1) || !localtime_r(&now, &local)) return {};
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0: 124 and 2 are written as "2024-03".
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

VXmlLogComplex::VXmlLogComplex(const std::string& type, const std::string& target, const std::string& codeName,
                               int32_t codeId, const std::string& text)
    : VXmlComplexNode(kElementName, 5), fFields{type, target, codeName, std::to_string(codeId), text} {}

// Fields are numbered from 1. Outside 1 to 5 the name is left as it was, whereas GetFieldValue
// empties its value first.
bool VXmlLogComplex::GetFieldName(int16_t field, VString& name) const {
  if (field < 1 || field > 5) return false;
  name.FromCString(kFieldNames[field - 1], 0);
  return true;
}

bool VXmlLogComplex::GetFieldValue(int16_t field, VString& value) const {
  value.Empty();
  if (field < 1 || field > 5) return false;
  value.FromCString(fFields[field - 1].c_str(), kCharSetUtf8);
  return true;
}

// fPrefs works on fFile's raw pointer, so fFile must stay declared before fPrefs: members are
// built in that order and destroyed in reverse.
LogBuild::LogBuild(const std::string& path)
    : fPath(path), fFile(new VFile(path.c_str(), kCharSetUtf8, 0, 0, 0)), fPrefs(new VXmlPrefsFile(fFile.get(), nullptr)) {}

LogBuild::~LogBuild() {
  // A process whose log is gone logs nothing.
  auto& logs = CurrentAppShellState().buildLogs;
  // The whole map is searched, since one log may be registered for several processes. erase gives
  // the next position, because an erased iterator cannot be advanced.
  for (auto it = logs.begin(); it != logs.end();) it = it->second == this ? logs.erase(it) : std::next(it);
}

// The five vectors run in parallel: index i is the same message in all of them, so each call must
// add to every one. Code 40, type 0 and target 1 store id 10, "Application", "INVALID_FOLDER" and
// "Error". If the time cannot be read, the text ends in " []".
void LogBuild::AddMessage(int32_t code, int16_t type, int16_t target, const std::string& text, bool withTime) {
  std::string codeName;
  fCodeIds.push_back(BuildErrorName(code, &codeName));
  fTargets.push_back(TargetName(target));
  fCodeNames.push_back(codeName);
  fTypes.push_back(TypeName(type));
  fTexts.push_back(withTime ? text + " [" + FormatLogTime() + "]" : text);
}

// The file is saved even without messages. The messages are kept afterwards, so a second call
// writes the earlier ones again with any new ones.
bool LogBuild::WriteLog() {
  if (!fTexts.empty()) {
    VXmlComplexList list;
    for (size_t i = 0; i < fTexts.size(); ++i)
      list.Add(new VXmlLogComplex(fTypes[i], fTargets[i], fCodeNames[i], fCodeIds[i], fTexts[i]));
    fPrefs->WriteComplexList(Utf8Text(kLogPath), list);
  }
  return fPrefs->Save();
}

// The map holds plain pointers and owns no log. A second log for the same process replaces the
// first one's entry, and a null log removes it.
void RegisterProcessLog(int16_t process, LogBuild* log) {
  auto& logs = CurrentAppShellState().buildLogs;
  if (log) logs[process] = log;
  else logs.erase(process);
}

LogBuild* GetProcessLog(int16_t process) {
  const auto& logs = CurrentAppShellState().buildLogs;
  // find is used, not [], so that asking about a process without a log adds no entry.
  const auto it = logs.find(process);
  return it == logs.end() ? nullptr : it->second;
}

void LogBuildMessage(int32_t code, int16_t type, int16_t target, const std::string& text, bool withTime) {
  if (LogBuild* log = GetProcessLog(CurrentProcessNumber())) log->AddMessage(code, type, target, text, withTime);
}
