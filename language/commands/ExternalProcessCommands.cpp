// ExternalProcessCommands: an outside program gets its words as an argument array (the command
// line cut by the launcher, never handed to a shell) and the program's environment with the
// variables the method declared since the last launch. Its input is written while both of its
// outputs are read, so a child that answers before it has read everything, or that fills its
// error output while the output is read, still runs to its end. Shortcuts are symbolic links
// here: a ".lnk" name holds the link to the target's full path.
#include "language/commands/ExternalProcessCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/VProcessLauncher.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VText.h"

namespace {

enum : int16_t {
  kCmdCreateShortcut = 694,
  kCmdResolveShortcut = 695,
  kCmdLaunchExternalProcess = 811,
  kCmdAddLaunchEnvironmentVariable = 812,
};

constexpr char kOptionCurrentFolder[] = "_Q9_OPTION_CURRENT_DIRECTORY";
constexpr char kOptionHideConsole[] = "_Q9_OPTION_HIDE_CONSOLE";
constexpr int32_t kReadPiece = 1023;
constexpr size_t kTextResultLimit = 32000;

using Bytes = std::vector<uint8_t>;

// ---- Launching ----------------------------------------------------------------------------------

Bytes TextBytesOf(const LangValue& v) {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
  if (v.tag == kLangFixedString) {
    bytes = v.fixed.string + 1;
    length = v.fixed.string[0];
  } else if (v.tag == kLangShortString) {
    bytes = v.string + 1;
    length = v.string[0];
  } else if (v.tag == kLangText && v.text.handle && v.text.length > 0) {
    bytes = reinterpret_cast<const uint8_t*>(*v.text.handle);
    length = size_t(std::min<int32_t>(v.text.length, TbGetHandleSize(v.text.handle)));
  }
  return bytes ? Bytes(bytes, bytes + length) : Bytes();
}

// A text in the host's character set.
Bytes HostTextBytes(const Bytes& macText) {
  const std::string utf8 = TbMacRomanToUtf8(std::string(macText.begin(), macText.end()));
  return Bytes(utf8.begin(), utf8.end());
}

// Text parameter n whole (not cut to 255 characters) in the host's character set.
std::string HostTextParam(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return {};
  const Bytes bytes = HostTextBytes(TextBytesOf(*v));
  return std::string(bytes.begin(), bytes.end());
}

// The child's input: a blob as it is, a text (value or variable) in the host's character set.
Bytes InputOf(CommandCall& call) {
  if (call.paramCount < 2) return {};
  if (const LangValue* v = ParamValueAt(call, 2)) return HostTextBytes(TextBytesOf(*v));
  LangValue value;
  if (TbHandle blob = GetParameterBlob(call, 2, value)) {
    if (!*blob) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(*blob);
    return Bytes(bytes, bytes + TbGetHandleSize(blob));
  }
  return HostTextBytes(TextBytesOf(value));
}

// What the child wrote, into the variable of parameter n: a blob variable takes the bytes, any
// other the text in the language's character set, cut to what a text result holds.
void StoreCapture(CommandCall& call, int16_t n, const std::string& captured) {
  if (GetParameterKind(call, n) == kLangBlob) {
    TbHandle h = NewMemHandleQuiet(int32_t(captured.size()));
    if (!h) return;
    if (!captured.empty()) std::memcpy(*h, captured.data(), captured.size());
    SetParameterBlob(call, n, h);
    return;
  }
  std::string text = TbUtf8ToMacRomanApproximately(captured);
  if (text.size() > kTextResultLimit) text.resize(kTextResultLimit);
  SetVariableParamBytes(call, n, text.data(), int32_t(text.size()));
}

// The value declared for the option (the first name equal to it), or null.
const std::string* DeclaredOption(const CommandProcessState& state, const char* option) {
  for (size_t i = 0; i < state.launchNames.size() && i < state.launchValues.size(); ++i) {
    VText name;
    name.FromCString(state.launchNames[i].c_str(), kCharSetUtf8);
    if (name.CompareCString(option, kCharSetUtf8) == 0) return &state.launchValues[i];
  }
  return nullptr;
}

// The declarations become the child's environment and its options; they apply to this launch only.
void TakeDeclarations(VProcessLauncher& launcher) {
  CommandProcessState& state = CommandState();
  if (!state.launchNames.empty()) {
    if (const std::string* folder = DeclaredOption(state, kOptionCurrentFolder)) {
      VText text;
      text.FromCString(folder->c_str(), kCharSetUtf8);
      launcher.SetCurrentFolder(text);
    }
    if (const std::string* hide = DeclaredOption(state, kOptionHideConsole)) {
      VText text;
      text.FromCString(hide->c_str(), kCharSetUtf8);
      launcher.fHideWindow = text.CompareCString("true", kCharSetUtf8) == 0;
    }
    VArrayString names, values;
    VText text;
    for (const std::string& n : state.launchNames) {
      text.FromCString(n.c_str(), kCharSetUtf8);
      names.AppendString(text, false);
    }
    for (const std::string& v : state.launchValues) {
      text.FromCString(v.c_str(), kCharSetUtf8);
      values.AppendString(text, false);
    }
    launcher.SetEnvironment(&names, &values);
  }
  state.launchNames.clear();
  state.launchValues.clear();
}

std::string ReadToEnd(VProcessLauncher& launcher, bool error) {
  std::string all;
  char piece[kReadPiece];
  for (;;) {
    const int32_t n = error ? launcher.ReadError(piece, kReadPiece) : launcher.ReadOutput(piece, kReadPiece);
    if (n < 0) return all;
    all.append(piece, size_t(n));
  }
}

void CmdLaunchExternalProcess(CommandCall& call) {
  SetOK(false);
  const std::string commandLine = HostTextParam(call, 1);
  const Bytes input = InputOf(call);
  const bool capture = call.paramCount >= 3;
  VProcessLauncher launcher;
  launcher.SetCommandLineText(commandLine.c_str());
  launcher.fRedirectInput = !input.empty();
  launcher.fRedirectOutput = capture;
  TakeDeclarations(launcher);
  std::string output, error;
  const bool started = !commandLine.empty() && launcher.Launch() == 0;
  if (started) {
    launcher.WriteInput(input.data(), int32_t(input.size()));
    if (capture) output = ReadToEnd(launcher, false);
    if (call.paramCount >= 4) error = ReadToEnd(launcher, true);
  }
  if (capture) StoreCapture(call, 3, output);
  if (call.paramCount >= 4) StoreCapture(call, 4, error);
  SetOK(started);
}

void CmdAddLaunchEnvironmentVariable(CommandCall& call) {
  CommandProcessState& state = CommandState();
  state.launchNames.push_back(HostTextParam(call, 1));
  state.launchValues.push_back(HostTextParam(call, 2));
}

// ---- Shortcuts ----------------------------------------------------------------------------------

constexpr char kShortcutExtension[] = ".lnk";
constexpr size_t kShortestShortcutName = 3;

// The shortcut's path with ".lnk" added unless it ends so in any case.
std::string ShortcutPath(const CommandCall& call, int16_t n) {
  std::string path = GetNativePathParam(call, n);
  const size_t length = std::strlen(kShortcutExtension);
  std::string tail = path.size() >= length ? path.substr(path.size() - length) : std::string();
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (tail != kShortcutExtension) path += kShortcutExtension;
  return path;
}

void CmdCreateShortcut(CommandCall& call) {
  SetOK(false);
  const std::string target = GetNativePathParam(call, 1);
  const std::string shortcut = ShortcutPath(call, 2);
  if (shortcut.size() <= kShortestShortcutName + std::strlen(kShortcutExtension)) return;
  struct stat item {};
  if (target.empty() || ::stat(target.c_str(), &item) != 0) return;
  char* absolute = ::realpath(target.c_str(), nullptr);
  if (!absolute) return;
  const bool made = ::symlink(absolute, shortcut.c_str()) == 0;
  std::free(absolute);
  SetOK(made);
}

void CmdResolveShortcut(CommandCall& call) {
  SetOK(false);
  SetVariableParamText(call, 2, reinterpret_cast<const unsigned char*>(""));
  std::string target;
  if (HostReadLink(ShortcutPath(call, 1), &target) != 0) return;
  unsigned char text[256];
  PathToLanguageText(target, text);
  SetVariableParamText(call, 2, text);
  SetOK(true);
}

}  // namespace

void RegisterExternalProcessCommands() {
  RegisterCommandRoutine(kCmdCreateShortcut, CmdCreateShortcut);
  RegisterCommandRoutine(kCmdResolveShortcut, CmdResolveShortcut);
  RegisterCommandRoutine(kCmdLaunchExternalProcess, CmdLaunchExternalProcess);
  RegisterCommandRoutine(kCmdAddLaunchEnvironmentVariable, CmdAddLaunchEnvironmentVariable);
}
