/*
 * Starts and ends a program around the work function that its main passes in. WinMain installs the
 * hooks and reads the command line, and only then lets StartProgram bring up the resources, the
 * toolbox, the globals, the templates and the screen. After the work it releases the stop signals,
 * the screen and, through StopProgram, the toolbox, and answers with the work's exit code. The
 * steps share global state such as ProgramColourTable and gShellResourceFiles, so their order
 * matters. A start that fails is reported on the standard error and ends with 1.
 */
#include "app/shell/MainFrame.h"
#include "app/shell/ProgramStart.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "language/callback/CallBackHooks.h"
#include "language/callback/EngineCallBack.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/ResourceCommands.h"
#include "design/formeditor/FormEditorHooks.h"
#include "design/methods/MethodsHooks.h"
#include "platform/display/DisplayNative.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "app/connection/ConnectionHooks.h"
#include "app/dataentry/DataEntryHooks.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "services/web/WebHooks.h"
#include "services/xml/XmlHooks.h"
#include "services/debugger/DebuggerHooks.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "forms/printing/FormsPrintingHooks.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LowMemoryHandler.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "app/shell/ApplicationWindowKinds.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/LayerSettings.h"
#include "app/shell/ApplicationQuit.h"
#include "app/shell/StartupConstants.h"
#include "app/shell/ExtensionResourceFiles.h"
#include "app/shell/RuntimeMenuBars.h"
#include "platform/host/HostStopSignals.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbLaunchFiles.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemHooks.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "toolbox/views/VShortcut.h"
#include "platform/porting/TbPalettes.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/grids/GridsHooks.h"
#include "services/importexport/ImportExportHooks.h"
#include "services/charts/ChartsHooks.h"
#include "services/quickreport/QuickReportHooks.h"
#include "toolbox/system/SystemColors.h"

void InstallProgramHooks() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  InstallTextHooks();
  InstallGridsHooks();
  InstallDialogsHooks();
  InstallLanguageCoreHooks();
  InstallConnectionHooks();
  InstallCommandsHooks();
  InstallCallBackHooks();
  InstallMethodsHooks();
  InstallFormEditorHooks();
  InstallFormsRuntimeHooks();
  InstallFormsPrintingHooks();
  InstallDataEntryHooks();
  InstallDebuggerHooks();
  InstallWebHooks();
  InstallXmlHooks();
  InstallImportExportHooks();
  InstallQuickReportHooks();
  InstallChartsHooks();
  InstallShellHooks();
}

namespace {

constexpr int16_t kInitializationCaption = 2048;
constexpr int16_t kInitializationMemoryText = 2054;
constexpr int16_t kInitializationProblemText = 2056;

// A text of the program's resources with ^0 replaced by the program's name; the fallback when the
// resources themselves cannot be read, which is one of the reasons a start fails.
std::string InitializationText(int16_t id, const char* fallback, const char* program) {
  std::string text = fallback;
  // The fallback stands when the handle is null, points to nothing or has size 0; the last test
  // also keeps the size minus 1 below from wrapping round.
  if (TbHandle h = TbGetString(id); h && *h && TbGetHandleSize(h) > 0) {
    const auto* p = reinterpret_cast<const unsigned char*>(*h);
    // The resource is a length byte and then the text. The length is cut to what the handle holds:
    // a length byte of 40 in a handle of 21 bytes gives 20 characters.
    text.assign(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], size_t(TbGetHandleSize(h)) - 1));
  }
  if (const size_t at = text.find("^0"); at != std::string::npos) text.replace(at, 2, program);
  return text;
}

// Nobody may be at a screen yet: the failure goes to the standard error, with its cause.
void ReportInitializationError(const char* program, int16_t id, const std::string& cause) {
  const char* fallback = id == kInitializationMemoryText ? "Not enough free memory to run \"^0\"."
                                                         : "Problem during initialization. \"^0\" cannot be run.";
  std::fprintf(stderr, "%s: %s%s%s\n", InitializationText(kInitializationCaption, "Initialization Error", program).c_str(),
               InitializationText(id, fallback, program).c_str(), cause.empty() ? "" : " ", cause.c_str());
}

// StopToolbox comes last, after the window framework, the look manager and the colour table, which
// InitApplicationGlobals made once the toolbox ran. StartProgram also calls this when the
// templates cannot be read, before the extension files and the constants are loaded, so their
// release must accept that nothing was set up.
void StopProgram() {
  FreeUserMenuTables();  // the menus built from the structure's bars are the shell's to dispose of
  ReleaseConstants();
  CloseExtensionResourceFiles();
  CloseLanguageResourceFiles();
  StopWindowFramework();
  DisposeLookManager();
  TbDisposePalette(ProgramColourTable);
  ProgramColourTable = nullptr;
  StopToolbox();
}

}  // namespace

void SetTwoModifierShortcutFormat() {
  constexpr int16_t kShiftKeyName = 4;
  unsigned char name[256] = {0};
  TbGetIndString(name, kKeyNamesList, kShiftKeyName);
  if (name[0] == 0) return;  // without the name the layer names the modifiers itself
  char format[300];
  // The last argument puts a literal %s into the result as the place for the key: the name "Shift"
  // gives a tab and then Ctrl+Shift+%s. The precision comes from the length byte, and a name of
  // 255 characters still fits, needing 265 of the 300 bytes.
  std::snprintf(format, sizeof format, "\tCtrl+%.*s+%s", int(name[0]), reinterpret_cast<const char*>(name + 1), "%s");
  TbLayerTextOption(kTbOptionTwoModifierShortcut, format);
}

// Runs after StartToolbox and before InitPseudoResources, so PseudoResOnServer is set by the time
// the pseudo-resources are set up. The flag is only raised here; a client's start leaves it as it
// was.
void InitApplicationGlobals(bool onServer) {
  CreateLookManager();
  StartWindowFramework();
  SetTwoModifierShortcutFormat();
  ProgramColourTable = TbGetNewPalette(kProgramColourTableId);
  MeasureTitleBarHeight();
  SetProgramIsServer(onServer);
  if (onServer) PseudoResOnServer = true;
  BuildWindowKindTable(onServer);
}

// Reads the arguments from left to right and returns at the first one that settles the outcome, so
// --help before an unknown option gives 0 and after it gives 2. The launch files are set only when
// no argument did so.
int HandleProgramOptions(int argc, char** argv, const ProgramIdentity& program) {
  std::vector<std::string> documents;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    // A lone "-" is no option and counts as a document argument; after "--" so does everything
    // else, such as "-x" or a second "--".
    const bool option = !optionsEnded && argv[i][0] == '-' && argv[i][1] != '\0';
    if (option && std::strcmp(argv[i], "--") == 0) {
      optionsEnded = true;
    } else if (option && std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: %s [options]%s%s\n", program.name, program.documents ? " " : "",
                  program.documents ? program.documents : "");
      std::printf(
          "  --help      show this help and stop\n"
          "  --version   show the version and stop\n");
      if (program.documentHelp) std::printf("%s", program.documentHelp);
      return 0;
    } else if (option && std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", program.name, program.version);
      return 0;
    } else if (option) {
      std::fprintf(stderr, "%s: unknown option %s (try --help)\n", program.name, argv[i]);
      return 2;
    } else if (!program.documents) {
      std::fprintf(stderr, "%s: %s is not an option and the program takes no document (try --help)\n",
                   program.name, argv[i]);
      return 2;
    } else {
      documents.push_back(argv[i]);
    }
  }
  TbSetLaunchFiles(documents);
  return -1;
}

// UseLocaleDateSettings copies the system object's date order straight into the layer's setting,
// which works only while both number the three orders alike.
static_assert(kTbMonthDayYear == kDateMonthDayYear && kTbDayMonthYear == kDateDayMonthYear &&
              kTbYearMonthDay == kDateYearMonthDay);

// Starts from the layer's current settings and writes the whole record back, so fields not set
// here keep their values. Without a system object nothing changes.
void UseLocaleDateSettings() {
  if (!gVSystem) return;
  TbIntlDateSettings settings = TbGetIntlDateSettings();
  settings.dateOrder = gVSystem->GetDateOrder();
  const auto ascii = [](char16_t c, unsigned char fallback) {
    // Takes printable ASCII above the space: '/' (0x2F) is used, while a space, 0x7F or a no-break
    // space (0xA0) gives the fallback. The cast to one byte therefore loses nothing.
    return c > u' ' && c < 0x7F ? static_cast<unsigned char>(c) : fallback;
  };
  settings.dateSeparator = ascii(gVSystem->GetDateSeparator(), settings.dateSeparator);
  settings.timeSeparator = ascii(gVSystem->GetTimeSeparator(), settings.timeSeparator);
  TbSetIntlDateSettings(settings);
}

namespace {

// The steps before the program's work, up to its screen; false (said) when the program cannot run.
bool StartProgram(const ProgramIdentity& program) {
  ReadDebugSettings();
  if (gDebugSettings.checkHeaps) TbCheckHeaps(1);
  InstallResourceTypeConversion();
  TbOpenModuleResFile();  // the program's own resources: the first resource file, and current
  InstallLowMemoryHandler();
  RefreshSystemColors();
  StartToolbox(DispatchEngineCallBack, kIntlUserDefaultLocale);
  UseLocaleDateSettings();
  InitApplicationGlobals(program.onServer);
  InitPseudoResources();
  // An answer other than 0 is an error number and ends the start. This branch undoes the start
  // itself, since WinMain returns 1 on false without calling StopProgram.
  if (int16_t error = LoadByteSwapTemplates()) {
    ReportInitializationError(program.name, kInitializationProblemText,
                              "(the byte-order templates, ByteSwap.txt in the extensions folder, cannot be read: " +
                                  std::to_string(error) + ")");
    StopProgram();
    return false;
  }
  // Noted before the extension files are opened, so that opening them cannot change which file is
  // recorded as the application's.
  gShellResourceFiles.application = TbCurResFile();
  InitSortOrder();
  OpenExtensionResourceFiles();
  LoadConstantsResources();
  DisplayStartScreen(program.name);
  TbSetScreenResizeHandler(FollowScreenResize);
  return true;
}

}  // namespace

int WinMain(int argc, char** argv, const ProgramIdentity& program, int (*work)()) {
  InstallProgramHooks();
  if (int exitCode = HandleProgramOptions(argc, argv, program); exitCode >= 0) return exitCode;
  try {
    if (!StartProgram(program)) return 1;
  } catch (const std::bad_alloc&) {
    ReportInitializationError(program.name, kInitializationMemoryText, "");
    return 1;
  }
  // The request is also kept, for a receiver that is not there yet.
  HostCatchStopSignals([](int) {
    RequestApplicationQuit();
    PostQuitRequest();
  });
  int exitCode = work();
  // The signals are released before the teardown, so a quit request is not posted by them while
  // the screen and the toolbox are being taken down.
  HostReleaseStopSignals();
  DisplayStopScreen();
  StopProgram();
  return exitCode;
}
