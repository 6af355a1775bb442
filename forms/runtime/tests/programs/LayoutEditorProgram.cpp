// The layout editor's window on the SDL2 screen, for the screen test under Xvfb: a local structure
// whose one table has the demo's Customers input form, opened in the layout editor with the runtime
// drawing it, the windows' events handed over as the design process does. It prints where the test
// is to press ("places": the Name field's centre and the palette's Save button, in screen
// coordinates), then a "state" line whenever the field's top or the saved form changes; it ends
// after 30 s without input or when it is killed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "tests/StoredTableForms.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;
constexpr int16_t kListNumber = 31, kFormNumber = 5;

volatile sig_atomic_t gStop = 0;

TbPoint Global(TbWindowPtr window, TbPoint local) {
  TbSetPort(&window->port);
  TbLocalToGlobal(&local);
  return local;
}

void MakeStructure() {
  TbHandle d = NewTableDescriptor(1, 6);
  SetFieldType(d, 1, kFieldLong);
  SetFieldType(d, 2, kFieldAlpha);
  SetFieldType(d, 3, kFieldAlpha);
  SetFieldType(d, 4, kFieldDate);
  SetFieldType(d, 5, kFieldBoolean);
  SetFieldType(d, 6, kFieldLong);
  const int16_t list = kListNumber;
  std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
  SetTableDescriptor(1, d);
  StoreTableFormList(kListNumber, {FormEntry("Customers Input", kFormNumber)});
  if (TbHandle demo = TbGetResource(TbFourCC("FOQ9"), 1101))
    StoreForm(kFormNumber, std::vector<uint8_t>(*demo, *demo + TbGetHandleSize(demo)));
}

// The Name field's top as the structure now holds the form.
std::string State() {
  LayoutEditor saved(kFormNumber);
  int16_t top = -1;
  if (saved.LoadForm())
    for (LayoutObject* o = saved.GetLayoutObjectAt(1); o; o = o->next)
      if (o->IsField() && static_cast<FieldObject*>(o)->fieldNumber == 2) top = o->bounds.top;
  int16_t editing = -1;
  if (LayoutEditor* e = CurrentLayoutEditor())
    for (LayoutObject* o = e->GetLayoutObjectAt(1); o; o = o->next)
      if (o->IsField() && static_cast<FieldObject*>(o)->fieldNumber == 2) editing = o->bounds.top;
  return "state top=" + std::to_string(editing) + " saved=" + std::to_string(top);
}

int ShowEditor(const std::filesystem::path& folder) {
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
  MakeStructure();
  if (!OpenLayoutWindow(1, kFormNumber)) {
    std::printf("no editor\n");
    return 1;
  }
  const TbPoint field = Global(LayoutEditorWindow(), TbPoint{52, 150});
  const TbPoint save = Global(LayoutPaletteWindow(),
                              TbPoint{int16_t(kPaletteHeight / 2), int16_t(7 * kPaletteButtonWidth + kPaletteButtonWidth / 2)});
  std::printf("places %d %d %d %d\n", field.h, field.v, save.h, save.v);
  std::string reported;
  uint32_t lastInput = TbTickCount();
  while (!gStop && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      LayoutWindowEvent(event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    const std::string now = State();
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  CloseLayoutWindow();
  DisposeMemHandle(GetTableDescriptor(1));
  ForgetTableDescriptors();
  ClosePseudoResFile(file, false);
  return 0;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  signal(SIGTERM, [](int) { gStop = 1; });
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  InstallTextHooks();
  InstallFormsRuntimeHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  RefreshSystemColors();
  CreateLookManager();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("q9layoutscreen." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  DisplayStartScreen("Q9 layout editor test");
  const int answer = ShowEditor(folder);
  DisplayStopScreen();
  DisposeLookManager();
  StopToolbox();
  std::filesystem::remove_all(folder);
  return answer;
}
