// The structure window on the SDL2 screen, for the screen test under Xvfb: a local structure of two
// tables of a long integer field each, the window's events handed to it as the design loop does. It
// prints where the test is to press ("places": the first table's title, the second table's field and the
// first table's field, in screen coordinates), then a "state" line whenever the first table's box moves,
// the second table's relation or the first table's field colour changes, or the window is minimised or
// restored by the window menu's keys (Command-M minimise, Command-R restore all); it ends after 30 s without
// input or when it is killed.
#include <cstdio>
#include <filesystem>
#include <string>

#include <signal.h>
#include <unistd.h>

#include "design/structure/DesignWindowMenu.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/tests/programs/ScreenProgram.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;

// The test's kill ends the loop, so that the structure's folder goes with the program.

const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

TbPoint Global(TbPoint local) {
  TbSetPort(&TheStructureView().window->port);
  TbLocalToGlobal(&local);
  return local;
}
TbPoint Centre(const TbRect& r) { return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; }

std::string State() {
  TbHandle many = GetTableDescriptor(2);
  const TbRect box = DescriptorBox(GetTableDescriptor(1));
  return "state box=" + std::to_string(box.left) + "," + std::to_string(box.top) + " relation=" +
         std::to_string(FieldWord(many, 1, kFieldEntryRelatedTable)) + ":" +
         std::to_string(FieldWord(many, 1, kFieldEntryRelatedField)) +
         " colour=" + std::to_string(FieldWord(GetTableDescriptor(1), 1, kFieldEntryColour)) +
         " minimized=" + std::to_string(TbIsWindowMinimized(TheStructureView().window) ? 1 : 0);
}

// The design window menu's items the test's keys reach, in the bar as the design bar holds them.
void InstallWindowMenu() {
  TbMenuHandle menu = TbNewMenu(1601, P("\x06" "Window"));
  for (const char* item : {"\x0aMinimize/M", "\x0cMinimize All", "\x02(-", "\x0dRestore All/R", "\x07" "Cascade", "\x02(-"})
    TbAppendMenu(menu, P(item));
  TbInsertMenu(menu, 0);
}

int ShowStructure(const std::filesystem::path& folder) {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  SetProgramIsServer(true);  // a local structure: nothing is sent
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "Screen.q9b").c_str(), &spec);
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(file);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  AddTableResources(0, P("\x09" "Customers"), false, true, 40, 40, &table);
  AddFieldToTable(0, table, 0, P("\x03" "Key"), kFieldLong, 0, kNewFieldFlags, &field);
  AddTableResources(0, P("\x06" "Orders"), false, true, 400, 60, &table);
  AddFieldToTable(0, table, 0, P("\x08" "Customer"), kFieldLong, 0, kNewFieldFlags, &field);
  OpenStructureWindow(TbRect{80, 60, 560, 860}, P("\x09" "Structure"));
  InstallWindowMenu();
  DrawStructure();
  const TbPoint title = Global(Centre(FieldRowRect(*BoxOfTable(1), 0)));
  const TbPoint source = Global(Centre(FieldRowRect(*BoxOfTable(2), 1)));
  const TbPoint target = Global(Centre(FieldRowRect(*BoxOfTable(1), 1)));
  std::printf("places %d %d %d %d %d %d\n", title.h, title.v, source.h, source.v, target.h, target.v);

  std::string reported;
  uint32_t lastInput = TbTickCount();
  while (!gScreenProgramStop && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      if (event.what == kTbKeyDown && (event.modifiers & kTbCmdKey)) {
        const int32_t chosen = TbMenuKeyWithModifiers(int16_t(event.message & 0xFF), false, false);
        if ((chosen >> 16) == 1601) ActivateWindowsMenuItem(int16_t(chosen & 0xFFFF));
        lastInput = TbTickCount();
        continue;
      }
      StructureWindowEvent(event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    if (IsWindowUpdatePending(TheStructureView().window)) DrawStructure();
    const std::string now = State();
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  CloseStructureWindow();
  ClosePseudoResFile(file, false);
  return 0;
}

}  // namespace

int main() { return RunScreenProgram("Q9 structure test", "q9structscreen", ShowStructure); }
