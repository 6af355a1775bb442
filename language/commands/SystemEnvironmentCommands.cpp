// SystemEnvironmentCommands: on Linux the system folders are the XDG ones (the data, config and
// desktop folders of the XDG base-directory and user-directory rules); the Windows folder and its
// system folders and the favourites have no counterpart and answer an empty text. The event log
// is the system log, the method's text passed as data, never as a format.
#include "language/commands/SystemEnvironmentCommands.h"

#include <pwd.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbGestalt.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/MachineState.h"
#include "toolbox/system/MachineFiles.h"
#include "toolbox/system/VSystrayNotify.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

enum : int16_t {
  kCmdBeep = 151,
  kCmdGetComputerName = 483,
  kCmdGetSystemUserName = 484,
  kCmdGetApplicationFolderPath = 485,
  kCmdGetTempFolderPath = 486,
  kCmdGetSystemFolderPath = 487,
  kCmdGestalt = 488,
  kCmdGetStructureFileName = 489,
  kCmdGetApplicationFilePath = 491,
  kCmdIsCompiledDatabase = 492,
  kCmdGetVersionText = 493,
  kCmdGetPlatform = 494,
  kCmdIsShiftDown = 543,
  kCmdIsControlDown = 544,
  kCmdIsOptionDown = 545,
  kCmdIsCommandDown = 546,
  kCmdIsCommandDownToo = 562,
  kCmdIsOptionDownToo = 563,
  kCmdIsCapsLockOn = 547,
  kCmdLogEvent = 667,
  kCmdShowTrayNotification = 910,
};

constexpr int32_t kDefaultNotificationSeconds = 999999;

constexpr int16_t kDefaultBeepTicks = 30;
constexpr int32_t kPlatformCode = 4;
enum : uint8_t {
  kKeyCommand = 55,
  kKeyShift = 56,
  kKeyOption = 58,
  kKeyControl = 59,
};
enum : int32_t {
  kLogWarning = 1,
  kLogError = 2,
};

// The system folders a method may ask for.
enum : int32_t {
  kFolderFonts = 1,
  kFolderCommonDataParent = 2,
  kFolderUserDataParent = 3,
  kFolderCommonStartUp = 4,
  kFolderUserStartUp = 5,
  kFolderCommonStartMenu = 8,
  kFolderUserStartMenu = 9,
  kFolderDesktop = 15,
  kFolderPrograms = 16,
};

void SetResultPath(CommandCall& call, const std::string& path) {
  unsigned char text[256];
  PathToLanguageText(path, text);
  SetResultText(call, text);
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return "/";
}

// An XDG folder: the variable's absolute path, else the default below the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return Home() + "/" + fallback;
}

std::string FirstDataDir() {
  std::string dirs = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
  std::string first = dirs.substr(0, dirs.find(':'));
  return first.empty() || first[0] != '/' ? "/usr/local/share" : first;
}

// The desktop of the user-directory rules: XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop.
std::string DesktopFolder() {
  std::ifstream dirs(XdgFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
  const std::string key = "XDG_DESKTOP_DIR=\"";
  for (std::string line; std::getline(dirs, line);) {
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return Home() + "/Desktop";
}

std::string ParentWithSeparator(const std::string& path) {
  const std::string parent = std::filesystem::path(path).lexically_normal().parent_path().string();
  return parent.empty() || parent.back() == '/' ? parent : parent + "/";
}

std::string SystemFolder(int32_t kind) {
  switch (kind) {
    case kFolderFonts: return XdgFolder("XDG_DATA_HOME", ".local/share") + "/fonts";
    case kFolderCommonDataParent: return ParentWithSeparator(FirstDataDir());
    case kFolderUserDataParent: return ParentWithSeparator(XdgFolder("XDG_DATA_HOME", ".local/share"));
    case kFolderCommonStartUp: return "/etc/xdg/autostart";
    case kFolderUserStartUp: return XdgFolder("XDG_CONFIG_HOME", ".config") + "/autostart";
    case kFolderCommonStartMenu: return FirstDataDir() + "/applications";
    case kFolderUserStartMenu: return XdgFolder("XDG_DATA_HOME", ".local/share") + "/applications";
    case kFolderDesktop: return DesktopFolder();
    case kFolderPrograms: return "/usr/bin";
    default: return "";
  }
}

void CmdBeep(CommandCall& call) {
  int32_t ticks = kDefaultBeepTicks;
  if (call.paramCount >= 1) GetOptionalParamLong(call, 1, &ticks);
  if (ticks >= 1) TbSysBeep(int16_t(std::min<int32_t>(ticks, INT16_MAX)));
}

void SetResultFrom(CommandCall& call, void (*get)(unsigned char*)) {
  unsigned char text[256];
  get(text);
  SetResultText(call, text);
}

void CmdGetComputerName(CommandCall& call) { SetResultFrom(call, GetComputerNameText); }

void CmdGetSystemUserName(CommandCall& call) { SetResultFrom(call, GetUserNameText); }

// The path of the application folder of that kind, ending with the separator, as a language text;
// empty when the folder cannot be had or its path is longer than a language text.
void GetApplicationFolderPathText(unsigned char* text, int16_t kind, int16_t create) {
  text[0] = 0;
  std::unique_ptr<VPath> folder(FindApplicationFolder(kind, create));
  if (!folder) return;
  std::string path = folder->GetNativePath();
  if (!path.empty() && path.back() != '/') path += '/';
  const std::string language = TbUtf8ToMacRomanApproximately(path);
  if (language.size() > 255) return;
  text[0] = uint8_t(language.size());
  language.copy(reinterpret_cast<char*>(text + 1), language.size());
}

// The application folders a method may ask for, by selector: the program's data, the folder shared
// by its users (none on this system), the upgraded client's files, the client-local folder.
constexpr int16_t kApplicationSharedFolder = 27;
constexpr int16_t kApplicationFolderOfSelector[] = {kApplicationDataFolder, kApplicationSharedFolder,
                                                    kApplicationUpgradeFolder, kApplicationClientLocalFolder};

void CmdGetApplicationFolderPath(CommandCall& call) {
  int32_t selector = 0;
  if (call.paramCount >= 1) GetOptionalParamLong(call, 1, &selector);
  unsigned char text[256] = {0};
  if (selector >= 0 && selector < int32_t(std::size(kApplicationFolderOfSelector)))
    GetApplicationFolderPathText(text, kApplicationFolderOfSelector[selector], 0);
  SetResultText(call, text);
  SetOK(text[0] != 0);
}

void CmdGetTempFolderPath(CommandCall& call) { SetResultFrom(call, GetTempFolderText); }

void CmdGetSystemFolderPath(CommandCall& call) {
  int32_t kind = 0;
  if (call.paramCount >= 1) GetOptionalParamLong(call, 1, &kind);
  SetResultPath(call, SystemFolder(kind));
}

void CmdGetApplicationFilePath(CommandCall& call) { SetResultFrom(call, GetProgramPathText); }

void CmdGetStructureFileName(CommandCall& call) {
  VStr<255> name;
  VEngine::GetStructureName(name);
  unsigned char text[256];
  name.ToPString(text, 255, kCharSetMac);
  SetResultText(call, text);
}

// The interpreter runs every method: the compiler library is absent on this system.
void CmdIsCompiledDatabase(CommandCall& call) { SetResultBoolean(call, VEngine::RunsCompiledCode()); }

// The version's two bytes in hexadecimal; with "*" the stage and build word before them.
void CmdGetVersionText(CommandCall& call) {
  char digits[9];
  const bool whole = call.paramCount >= 1 && IsStarParameter(call, 1);
  if (whole) std::snprintf(digits, sizeof digits, "%08X", unsigned(kProgramVersionWord));
  else std::snprintf(digits, sizeof digits, "%04X", unsigned(kProgramVersionWord & 0xFFFF));
  SetResultPath(call, digits);
}

void CmdIsCapsLockOn(CommandCall& call) { SetResultBoolean(call, GetCapsLockState() != 0); }

void CmdGetPlatform(CommandCall& call) { SetResultLong(call, kPlatformCode); }

// The system's answer to a four-character selector: 0 with the value in the variable, or the
// refusal with the variable left as it was.
void CmdGestalt(CommandCall& call) {
  unsigned char selector[256];
  GetParamText(call, 1, selector);
  if (selector[0] < 4) {
    SetResultLong(call, -1);
    return;
  }
  const uint32_t code = uint32_t(selector[1]) << 24 | uint32_t(selector[2]) << 16 | uint32_t(selector[3]) << 8 | selector[4];
  int32_t value = 0;
  const int16_t error = TbGestalt(code, &value);
  if (error == 0 && call.paramCount >= 2) SetVariableParamLong(call, 2, value);
  SetResultLong(call, error);
}

bool KeyDown(uint8_t code) {
  uint8_t keys[16] = {0};
  TbGetKeys(keys);
  return (keys[code / 8] >> (code & 7)) & 1;
}

void CmdIsShiftDown(CommandCall& call) { SetResultBoolean(call, KeyDown(kKeyShift)); }
void CmdIsControlDown(CommandCall& call) { SetResultBoolean(call, KeyDown(kKeyControl)); }
void CmdIsOptionDown(CommandCall& call) { SetResultBoolean(call, KeyDown(kKeyOption)); }
void CmdIsCommandDown(CommandCall& call) { SetResultBoolean(call, KeyDown(kKeyCommand)); }

void CmdLogEvent(CommandCall& call) {
  unsigned char text[256];
  GetParamText(call, 1, text);
  int32_t kind = 0;
  if (call.paramCount >= 2) GetOptionalParamLong(call, 2, &kind);
  const int priority = kind == kLogWarning ? LOG_WARNING : kind == kLogError ? LOG_ERR : LOG_INFO;
  syslog(LOG_USER | priority, "%s", NativePathOfText(text).c_str());
}

// A language text (Macintosh characters) as UTF-16; false when the parameter gives no text.
bool NotificationText(const CommandCall& call, int16_t n, std::u16string* out) {
  TbHandle text = GetParamTextHandle(call, n);
  if (!text) return false;
  VText converted;
  converted.FromChars(*text, 0, TbGetHandleSize(text), kCharSetMac);
  DisposeMemHandle(text);
  std::vector<char> bytes(size_t(converted.GetLength()) * 4 + 1);
  converted.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  *out = TbUtf8ToUtf16(bytes.data());
  return true;
}

// The notice shows for the seconds given (999,999 when none), through the program's notifier.
void CmdShowTrayNotification(CommandCall& call) {
  SetOK(false);
  std::u16string title, text;
  if (!NotificationText(call, 1, &title) || !NotificationText(call, 2, &text)) return;
  int32_t seconds = kDefaultNotificationSeconds;
  if (call.paramCount >= 3) GetOptionalParamLong(call, 3, &seconds);
  ShowProgramNotice(title, text, int32_t(std::clamp<int64_t>(int64_t(seconds) * 1000, 0, INT32_MAX)));
  SetOK(true);
}

}  // namespace

void RegisterSystemEnvironmentCommands() {
  RegisterCommandRoutine(kCmdBeep, CmdBeep);
  RegisterCommandRoutine(kCmdGetComputerName, CmdGetComputerName);
  RegisterCommandRoutine(kCmdGetSystemUserName, CmdGetSystemUserName);
  RegisterCommandRoutine(kCmdGetApplicationFolderPath, CmdGetApplicationFolderPath);
  RegisterCommandRoutine(kCmdGetTempFolderPath, CmdGetTempFolderPath);
  RegisterCommandRoutine(kCmdGetSystemFolderPath, CmdGetSystemFolderPath);
  RegisterCommandRoutine(kCmdGetApplicationFilePath, CmdGetApplicationFilePath);
  RegisterCommandRoutine(kCmdGetPlatform, CmdGetPlatform);
  RegisterCommandRoutine(kCmdGestalt, CmdGestalt);
  RegisterCommandRoutine(kCmdGetStructureFileName, CmdGetStructureFileName);
  RegisterCommandRoutine(kCmdIsCompiledDatabase, CmdIsCompiledDatabase);
  RegisterCommandRoutine(kCmdGetVersionText, CmdGetVersionText);
  RegisterCommandRoutine(kCmdIsCapsLockOn, CmdIsCapsLockOn);
  RegisterCommandRoutine(kCmdIsShiftDown, CmdIsShiftDown);
  RegisterCommandRoutine(kCmdIsControlDown, CmdIsControlDown);
  for (int16_t n : {kCmdIsOptionDown, kCmdIsOptionDownToo}) RegisterCommandRoutine(n, CmdIsOptionDown);
  for (int16_t n : {kCmdIsCommandDown, kCmdIsCommandDownToo}) RegisterCommandRoutine(n, CmdIsCommandDown);
  RegisterCommandRoutine(kCmdLogEvent, CmdLogEvent);
  RegisterCommandRoutine(kCmdShowTrayNotification, CmdShowTrayNotification);
}
