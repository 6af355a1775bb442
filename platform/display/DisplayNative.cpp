// The choice of screen. SDL is started here only, once; when it cannot start, the headless screen
// serves, which needs nothing, so a program runs on either.
#include "platform/display/DisplayNative.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/DisplaySdlScreen.h"

namespace {

DisplayKind gKind = DisplayKind::kHeadless;
std::string gTitle;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether the environment asks for the SDL2 screen; an unknown choice is reported and refused.
bool SdlWanted(const char* programName) {
  const char* asked = std::getenv("Q9_DISPLAY");
  if (!asked || !*asked) return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
  if (std::strcmp(asked, "sdl") == 0) return true;
  if (std::strcmp(asked, "headless") != 0)
    std::fprintf(stderr, "%s: Q9_DISPLAY=%s is neither headless nor sdl: the headless screen is used\n",
                 programName, asked);
  return false;
}

}  // namespace

DisplayKind DisplayStartScreen(const char* programName) {
  if (gTitle.empty() && programName) gTitle = programName;
  if (gKind != DisplayKind::kHeadless || !SdlWanted(programName)) return gKind;
  std::string reason;
  if (DisplaySdlStart(gTitle.c_str(), &reason))
    gKind = DisplayKind::kSdl;
  else
    std::fprintf(stderr, "%s: the SDL2 screen cannot start (%s): the headless screen is used\n", programName,
                 reason.c_str());
  return gKind;
}

void DisplayStopScreen() {
  if (gKind == DisplayKind::kSdl) DisplaySdlStop();
  gKind = DisplayKind::kHeadless;
}

DisplayKind DisplayScreenKind() { return gKind; }

void DisplaySetNativeTitle(const char* title) {
  gTitle = title ? title : "";
  if (gKind == DisplayKind::kSdl) DisplaySdlSetTitle(gTitle.c_str());
}

std::string DisplayNativeTitle() { return gTitle; }

void DisplayRaiseNativeWindow() {
  if (gKind == DisplayKind::kSdl) DisplaySdlRaise();
}

bool DisplayPumpNativeEvents() { return gKind == DisplayKind::kSdl && DisplaySdlPump(); }

int DisplayNativeDescriptor() { return gKind == DisplayKind::kSdl ? DisplaySdlDescriptor() : -1; }

uint64_t DisplayNativeWaitLimit() { return gKind == DisplayKind::kSdl ? DisplaySdlWaitLimit() : UINT64_MAX; }
