// VDebugLogger: names are written as the program holds them (length-prefixed texts made
// zero-terminated, with no change of character set). What the web brings is different: a URL
// action's text may carry session data in its query and the web authentication's text holds the
// user's credentials, so the first is logged only up to its query and the second only by its
// length, control characters escaped, and the file is readable by its owner alone.
#include "toolbox/system/VDebugLogger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <memory>

#include "platform/host/HostClock.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/DebugLogServices.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/VText.h"

namespace {

constexpr const char* kLogFileName = "Q9DebugLog.txt";
constexpr int16_t kApplicationLocalFolder = 3;
constexpr int16_t kCommandNamesList = 8;
constexpr const char* kLineEnd = "\r\n";

struct PackMessage {
  int16_t selector;
  const char* name;
};

// The messages a plug-in is called with instead of a command; their selectors are negative, while
// commands count from 1.
constexpr PackMessage kPackMessages[] = {
    {-1, "PackMsgClientInit"},          {-2, "PackMsgClientDeInit"},      {-3, "PackMsgProcessInit"},
    {-4, "PackMsgProcessDeInit"},       {-200, "PackMsgServerInit"},      {-201, "PackMsgServerNewClient"},
    {-202, "PackMsgServerKillClient"},  {-205, "PackMsgServerReadData"},  {-206, "PackMsgServerWriteData"},
    {-207, "PackMsgServerDisposeData"}, {-220, "PackMsgServerDeInit"},
};

// A selector missing from the table, such as -203, is logged as "Unknown".
const char* PackMessageName(int16_t selector) {
  for (const PackMessage& m : kPackMessages)
    if (m.selector == selector) return m.name;
  return "Unknown";
}

// The first byte is the length: the bytes 3, 'a', 'b', 'c' give "abc". The length decides, so a
// zero byte inside the text does not end it.
std::string Text(const unsigned char* pascalText) {
  return std::string(reinterpret_cast<const char*>(pascalText + 1), pascalText[0]);
}

// The bytes of a handle with every control character written as an escape.
std::string Escaped(const char* bytes, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The backslash is doubled so that an escape in the log cannot be confused with the same
    // characters in the text. A line feed becomes \x0A, which keeps the text on one log line;
    // bytes above 0x7F pass unchanged.
    if (c < 0x20 || c == 0x7F || c == '\\') {
      // Room for the longest escape, four characters such as \x0A, and the closing zero.
      char escape[5];
      std::snprintf(escape, sizeof escape, c == '\\' ? "\\\\" : "\\x%02X", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Gives 0 for a null handle as well as for one whose block is gone, so callers can use the size as
// the test for having bytes.
int32_t HandleBytes(TbHandle text) { return text && *text ? TbGetHandleSize(text) : 0; }

const PluginEntry* ActivePlugIn(int16_t number) {
  const PluginEntry* entry = PluginTableAt(number);
  return entry && entry->active ? entry : nullptr;
}

}  // namespace

VDebugLogger::~VDebugLogger() { CloseFile(); }

void VDebugLogger::BuildLogPath() {
  // Cleared first: if the folder is not found the path stays empty, which Open takes as a sign not
  // to try.
  fPath.clear();
  std::unique_ptr<VPath> folder(FindApplicationFolder(kApplicationLocalFolder, 0));
  if (!folder) return;
  VText text;
  folder->GetFullPath(text);
  fPath = NativePathOf(text);
  if (!fPath.empty() && fPath.back() != '/') fPath += '/';
  fPath += kLogFileName;
}

void VDebugLogger::Open() {
  if (fFile) return;
  BuildLogPath();
  // Read before the flag is set, so that this opening sees what earlier ones left: the first in a
  // run empties the file, later ones add to it.
  const bool append = gDebugLog.openedBefore;
  gDebugLog.openedBefore = true;
  if (fPath.empty()) return;
  int fd = open(fPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
  if (fd < 0) return;
  // From here the stream owns the descriptor, and fclose closes both. If fdopen fails the
  // descriptor is still ours and must be closed by hand. The "w" mode does not empty the file;
  // O_TRUNC above has done so.
  fFile = fdopen(fd, append ? "a" : "w");
  if (!fFile) {
    close(fd);
    return;
  }
  if (append) Write(kLineEnd);
  Write("-- Startup on ");
  WriteTime(true);
  Write(" --");
  // Marks the start-up line as open, so the next BeginLine writes its line end.
  gDebugLog.lineOpen = true;
  Flush();
}

void VDebugLogger::CloseFile() {
  if (fFile) std::fclose(fFile);
  fFile = nullptr;
  // The flag is shared by the whole program, so it is reset with the file; otherwise the next
  // EndTrace would try to close a line that is no longer there.
  gDebugLog.lineOpen = false;
}

// Does nothing without a file, which lets the line functions call it unchecked.
void VDebugLogger::Write(const std::string& text) {
  if (fFile) std::fwrite(text.data(), 1, text.size(), fFile);
}

void VDebugLogger::Flush() {
  if (fFile) std::fflush(fFile);
}

void VDebugLogger::WriteTime(bool date) {
  if (date) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[512];
    std::strftime(text, sizeof text, "%A, %B %d, %Y %I:%M:%S %p", &local);
    Write(text);
    return;
  }
  // The unsigned difference stays right when the millisecond clock wraps: a base of 4294967000 and
  // a clock of 200 give 496.
  Write(std::to_string(int32_t(timeGetTime() - gDebugLog.timeBase)));
}

void VDebugLogger::WriteCallDepth() {
  const DebugLogServices& language = Installed<DebugLogServices>();
  int32_t depth = language.callDepth();
  // A negative depth, or compiled code, leaves the depth out of the line.
  if (depth >= 0 && !language.runsCompiledCode()) Write("(" + std::to_string(depth) + ") ");
}

void VDebugLogger::WriteEventName(int16_t event) {
  unsigned char name[256];
  GetFormEventName(event, name);
  Write("; event: " + Text(name));
}

// Ends whatever line is still open before starting its own. With plain false, process 4 at call
// depth 2 gets "1523 [4] ", a tab and "(2) "; with plain true the line stops after the process
// number and its space.
void VDebugLogger::BeginLine(bool plain) {
  if (!fFile) return;
  CloseOpenLine();
  gDebugLog.lineOpen = true;
  WriteTime(false);
  Write(" [" + std::to_string(CurrentProcessNumber()) + "] ");
  if (!plain) {
    Write("\t");
    WriteCallDepth();
  }
}

void VDebugLogger::CloseOpenLine() {
  if (!gDebugLog.lineOpen) return;
  Write(kLineEnd);
  Flush();
  gDebugLog.lineOpen = false;
}

void VDebugLogger::EndLine() {
  Write(kLineEnd);
  gDebugLog.lineOpen = false;
  Flush();
}

// The open flag tells whether anything was traced since the matching begin. If the line is still
// open, a dot completes it; if something nested has closed it, an "end_" line with the name shows
// which call has finished.
void VDebugLogger::EndTrace(const char* name) {
  if (gDebugLog.lineOpen) {
    Write(".");
    Write(kLineEnd);
  } else if (name && fFile) {
    BeginLine(true);
    Write(std::string("end_") + name);
    Write(kLineEnd);
  }
  gDebugLog.lineOpen = false;
  Flush();
}

void VDebugLogger::WriteLevel(int32_t level) {
  if (!fFile) return;
  BeginLine(true);
  Write("Log level: " + std::to_string(level));
  EndLine();
}

void VDebugLogger::WriteCommand(int16_t command) {
  if (!fFile) return;
  unsigned char name[256];
  GetIndStringOfType(kTbTypeStringList, kCommandNamesList, command, name);
  BeginLine(false);
  Write("cmd: " + Text(name));
  // No EndLine here: the line waits for EndTrace. The flush puts the command into the file before
  // it runs, so it can be read even if the command never returns.
  Flush();
}

void VDebugLogger::WriteMethod(int16_t method) {
  unsigned char name[256];
  // The file is tested first, so no name is looked up while the log is closed; without a name no
  // line is begun and an open line stays open.
  if (!fFile || !Installed<DebugLogServices>().methodName(method, name)) return;
  BeginLine(true);
  Write("meth: " + Text(name));
  EndLine();
}

void VDebugLogger::WriteMethodCall(const char* name) {
  if (!fFile || !name || !*name) return;
  BeginLine(true);
  Write("methCall");
  EndLine();
}

void VDebugLogger::WriteForm(const void* formContext, int16_t event) {
  if (!fFile) return;
  unsigned char name[256];
  Installed<DebugLogServices>().formName(formContext, name);
  BeginLine(true);
  Write("form: " + Text(name));
  WriteEventName(event);
  EndLine();
}

void VDebugLogger::WriteObject(const void* formObject, uint8_t event) {
  unsigned char name[256];
  if (!fFile || !Installed<DebugLogServices>().objectName(formObject, name)) return;
  BeginLine(true);
  Write("obj: " + Text(name));
  WriteEventName(event);
  EndLine();
}

void VDebugLogger::WriteTrigger(int16_t table) {
  unsigned char name[256];
  if (!fFile || !Installed<DebugLogServices>().tableName(table, name)) return;
  BeginLine(true);
  Write("trigger: " + Text(name));
  EndLine();
}

void VDebugLogger::WriteActionUrl(TbHandle text) {
  if (!fFile) return;
  const int32_t size = HandleBytes(text);
  // The pointer taken next is read until Escaped has copied the bytes, so the block must stay in
  // place until then. An empty text gives the saver nothing to hold.
  HandleStateSaver locked(size > 0 ? text : nullptr);
  const char* bytes = size > 0 ? *text : "";
  const void* query = std::memchr(bytes, '?', size_t(size));
  // For "/a?id=5" the question mark is at offset 2, so "/a" is logged, followed by the full size
  // of 7 bytes.
  const size_t shown = query ? size_t(static_cast<const char*>(query) - bytes) : size_t(size);
  BeginLine(true);
  Write("Q9ActionUrl: " + Escaped(bytes, shown) + " (" + std::to_string(size) + " bytes)");
  EndLine();
}

void VDebugLogger::WriteWebAuthentication(TbHandle text) {
  if (!fFile) return;
  BeginLine(true);
  Write("onWebAuthentificationCall: (" + std::to_string(HandleBytes(text)) + " bytes)");
  EndLine();
}

bool VDebugLogger::GetPlugInCommandName(const PluginEntry& entry, int16_t selector, unsigned char* name) {
  const int16_t previous = TbCurResFile();
  // The command list is read with the plug-in's own resource file current, unless it has none
  // (-1). The earlier file is made current again right after.
  if (entry.resFile != -1) TbUseResFile(entry.resFile);
  TbGetIndString(name, entry.commandList, selector);
  TbUseResFile(previous);
  const void* parenthesis = std::memchr(name + 1, '(', name[0]);
  // Cuts off the parameter part by shortening the length byte: "Add(x)" has its parenthesis at
  // offset 4, which leaves length 3 and "Add". A name that starts with the parenthesis is kept
  // whole.
  if (parenthesis && parenthesis != name + 1) name[0] = uint8_t(static_cast<const unsigned char*>(parenthesis) - name - 1);
  return name[0] > 0;
}

// An area command (a name beginning with "_") is an area event: written at level 2, with the
// event's code, and only when there is an event to tell.
void VDebugLogger::WritePlugInCommand(const PluginEntry& entry, const unsigned char* command, const void* parameters) {
  std::string line = "plugInName: " + Text(entry.name) + "; cmd: " + Text(command);
  if (command[1] == '_') {
    if (gDebugLog.level != kDebugLogPlugInLevel || !parameters) return;
    // The first parameter is a pointer to the event, whose first two bytes are its code. A null
    // pointer or code 0 means there is nothing to tell.
    const auto* event = static_cast<void* const*>(parameters)[0];
    if (!event) return;
    uint16_t code;
    std::memcpy(&code, event, 2);
    if (code == 0) return;
    line += "; eventCode: " + std::to_string(code);
  }
  // Begun after all the checks, so an area event that is passed over does not close the line left
  // open by an earlier call.
  BeginLine(false);
  Write(line);
}

void VDebugLogger::WritePlugInCall(int16_t plugIn, int16_t selector, const void* parameters) {
  const PluginEntry* entry = ActivePlugIn(plugIn);
  if (!fFile || !entry) return;
  // Commands are logged at whatever level keeps the file open; the messages, with selectors of 0
  // and below, need level 2.
  if (selector > 0) {
    unsigned char command[256];
    if (GetPlugInCommandName(*entry, selector, command)) WritePlugInCommand(*entry, command, parameters);
  } else if (gDebugLog.level == kDebugLogPlugInLevel) {
    // The message's own line end does not close the line: the end call that follows the plug-in
    // call still finds it open.
    BeginLine(false);
    // The dot that EndTrace adds later therefore stands on a line of its own.
    Write("plugInName: " + Text(entry->name) + "; packMsg: " + PackMessageName(selector) + kLineEnd);
  }
  Flush();
}

void VDebugLogger::WriteExternCall(int16_t selector) {
  const PluginEntry* entry = PluginTableAt(CurrentPlugInNumber);
  if (!fFile || !entry || gDebugLog.level != kDebugLogPlugInLevel) return;
  // Left open like a command's line, for the end of the call-back to close.
  BeginLine(false);
  Write("plugInName: " + Text(entry->name) + "; externCall: " + std::to_string(selector));
  Flush();
}
