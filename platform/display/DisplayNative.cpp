// The choice of screen. SDL is started here only, once; when it cannot start, the headless screen
// serves, which needs nothing, so a program runs on either.
#include "platform/display/DisplayNative.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplaySplash.h"
#include "platform/display/DisplayState.h"

namespace {

DisplayStartedState& Started() { return CurrentDisplayState().started; }

// A variable that is set but empty counts as unset, so DISPLAY= alone does not bring up SDL.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Whether the environment asks for the SDL2 screen; an unknown choice is reported and refused.
bool SdlWanted(const char* programName) {
  // Only a missing or empty Q9_DISPLAY lets the desktop's variables decide. An explicit "sdl" is
  // taken even when neither is set, so that SDL's own start then succeeds or gives the reason
  // printed on stderr.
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
  // A title given before the start is kept; the program's name only fills an empty one.
  if (Started().title.empty() && programName) Started().title = programName;
  // Once SDL runs, a second call returns here and starts nothing. After a failed start the kind is
  // still headless, so a later call tries again.
  if (Started().kind != DisplayKind::kHeadless || !SdlWanted(programName)) return Started().kind;
  std::string reason;
  if (DisplaySdlStart(Started().title.c_str(), &reason))
    Started().kind = DisplayKind::kSdl;
  else
    std::fprintf(stderr, "%s: the SDL2 screen cannot start (%s): the headless screen is used\n", programName,
                 reason.c_str());
  return Started().kind;
}

void DisplayStopScreen() {
  DisplayCloseSplash();  // its native window goes with SDL
  DisplayCloseClipboard();
  // After a lost connection the kind is already headless, so SDL's stop is not called then.
  if (Started().kind == DisplayKind::kSdl) DisplaySdlStop();
  Started().kind = DisplayKind::kHeadless;
}

DisplayKind DisplayScreenKind() { return Started().kind; }

bool DisplayConnectionLost() { return Started().connectionLost; }

void DisplaySetNativeTitle(const char* title) {
  // Null becomes an empty title, which a later DisplayStartScreen replaces with the program's
  // name.
  Started().title = title ? title : "";
  if (Started().kind == DisplayKind::kSdl) DisplaySdlSetTitle(Started().title.c_str());
}

std::string DisplayNativeTitle() { return Started().title; }

void DisplayRestoreNativeWindow() {
  if (Started().kind == DisplayKind::kSdl) DisplaySdlRestore();
}

void DisplayRaiseNativeWindow() {
  if (Started().kind == DisplayKind::kSdl) DisplaySdlRaise();
}

// The kind is tested first, so on the headless screen SDL is not called and the answer is false.
bool DisplayPumpNativeEvents() { return Started().kind == DisplayKind::kSdl && DisplaySdlPump(); }

int DisplayNativeDescriptor() { return Started().kind == DisplayKind::kSdl ? DisplaySdlDescriptor() : -1; }

uint64_t DisplayNativeWaitLimit() { return Started().kind == DisplayKind::kSdl ? DisplaySdlWaitLimit() : UINT64_MAX; }
