#include "app/shell/ProgramStart.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "language/callback/CallBackHooks.h"
#include "language/callback/EngineCallBack.h"
#include "platform/display/DisplayNative.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "app/connection/ConnectionHooks.h"
#include "app/dataentry/DataEntryHooks.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "services/debugger/DebuggerHooks.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/LowMemoryHandler.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "app/shell/ShellHooks.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemHooks.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbPalettes.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/ViewsHooks.h"
#include "toolbox/looks/LooksHooks.h"

void InstallProgramHooks() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  InstallTextHooks();
  InstallDialogsHooks();
  InstallLanguageCoreHooks();
  InstallConnectionHooks();
  InstallCallBackHooks();
  InstallFormsRuntimeHooks();
  InstallDataEntryHooks();
  InstallDebuggerHooks();
  InstallShellHooks();
}

namespace {

void StopProgram() {
  TbDisposePalette(ProgramColourTable);
  ProgramColourTable = nullptr;
  StopToolbox();
}

}  // namespace

int HandleProgramOptions(int argc, char** argv, const ProgramIdentity& program) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "usage: %s [options]\n"
          "  --help      show this help and stop\n"
          "  --version   show the version and stop\n",
          program.name);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", program.name, program.version);
      return 0;
    }
    std::fprintf(stderr, "%s: unknown option %s (try --help)\n", program.name, argv[i]);
    return 2;
  }
  return -1;
}

int RunProgram(int argc, char** argv, const ProgramIdentity& program, int (*work)()) {
  InstallProgramHooks();
  if (int exitCode = HandleProgramOptions(argc, argv, program); exitCode >= 0) return exitCode;

  InstallResourceTypeConversion();
  TbOpenModuleResFile();  // the program's own resources: the first resource file, and current
  InstallLowMemoryHandler();
  StartToolbox(DispatchEngineCallBack, kIntlUserDefaultLocale);
  ProgramColourTable = TbGetNewPalette(kProgramColourTableId);
  MeasureTitleBarHeight();
  if (program.onServer) PseudoResOnServer = true;
  InitPseudoResources();
  if (int16_t error = LoadByteSwapTemplates()) {
    std::fprintf(stderr, "%s: the byte-order templates (ByteSwap.txt in the extensions folder) cannot be read: %d\n",
                 argv[0], error);
    StopProgram();
    return 1;
  }
  DisplayStartScreen(program.name);
  int exitCode = work();
  DisplayStopScreen();
  StopProgram();
  return exitCode;
}
