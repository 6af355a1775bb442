// ToolbarProgram: a program for the icon toolbar's test on the SDL2 screen. It starts as the client
// starts and, in a language process, puts two menus of two items each in the menu bar, gives every
// item a toolbar button and shows the toolbar under the menu bar. It tells on stdout, one line each,
// "shown" once the strip is drawn, then "choice MENU ITEM" for each item chosen by its button, and
// "floating" or "docked" when the strip was dragged off or back; the second menu's second item ends
// it, as does a long time without a choice.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/ProgramStart.h"
#include "app/shell/ToolBarManager.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "tests/DesktopProgram.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int16_t kFirstMenu = 3101, kSecondMenu = 3102;
bool gDone = false;

void AddMenu(int16_t id, const char* title) {
  unsigned char text[32];
  text[0] = uint8_t(std::strlen(title));
  std::memcpy(text + 1, title, text[0]);
  TbMenuHandle menu = TbNewMenu(id, text);
  TbAppendMenu(menu, reinterpret_cast<const unsigned char*>("\x03One"));
  TbAppendMenu(menu, reinterpret_cast<const unsigned char*>("\x03Two"));
  TbInsertMenu(menu, 0);
  const int16_t words[] = {2, 1, 0, 2, 0};
  TbHandle icons = TbNewHandle(sizeof words);
  std::memcpy(*icons, words, sizeof words);
  SetMenuIcons(id, icons);
  TbDisposeHandle(icons);
}

void RunToolbar() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  AddMenu(kFirstMenu, "First");
  AddMenu(kSecondMenu, "Second");
  TbDrawMenuBar();
  ToolBar().SetOwnerProcess(CurrentProcessNumber());
  ToolBar().SetShowInApplication(true, false);
  ToolBar().ChooseMode();
  ProgramLine(GetToolBarWindow() ? "shown" : "no toolbar");
  TbEventRecord event{};
  bool floating = false;
  while (!gDone && GetToolBarWindow()) {
    if (ToolBar().IsFloating() != floating) {
      floating = ToolBar().IsFloating();
      ProgramLine(floating ? "floating" : "docked");
    }
    if (!WaitNextProcessEvent(kTbEveryEvent, &event, 2)) {
      ToolBar().Idle();
      continue;
    }
    if (ToolBar().HandleEvent(event)) continue;
    if (const int32_t choice = MenuChoiceFromEvent(&event)) {
      ProgramLine("choice " + std::to_string(choice >> 16) + " " + std::to_string(choice & 0xFFFF));
      gDone = choice == ((int32_t(kSecondMenu) << 16) | 2);
    }
  }
  ToolBar().CloseToolBar();
  for (const int16_t id : {kFirstMenu, kSecondMenu}) {
    TbMenuHandle menu = TbGetMenuHandle(id);
    TbDeleteMenu(id);
    TbDisposeMenu(menu);
  }
  gDone = true;
}

int ShowToolbar() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  static const unsigned char kName[] = "\x07" "Toolbar";
  return RunInLanguageProcessUntilDone(RunToolbar, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 toolbar test", "1", false}, ShowToolbar);
}
