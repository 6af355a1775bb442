// ScreenProgram: the start and end the structure folder's screen programs share: the toolbox started
// on the SDL2 screen under the title, a scratch folder of the program's own for its files, and what
// the program's window loop answers; SIGTERM asks the loop to stop.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/display/DisplayNative.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/values/VEngine.h"

inline volatile sig_atomic_t gScreenProgramStop = 0;

inline int RunScreenProgram(const char* title, const char* folderStem, int (*show)(const std::filesystem::path&)) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  signal(SIGTERM, [](int) { gScreenProgramStop = 1; });
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (std::string(folderStem) + "." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  DisplayStartScreen(title);
  const int answer = show(folder);
  DisplayStopScreen();
  StopToolbox();
  std::filesystem::remove_all(folder);
  return answer;
}
