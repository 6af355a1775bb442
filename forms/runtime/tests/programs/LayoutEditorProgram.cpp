// The layout editor's window on the SDL2 screen, for the screen test under Xvfb: a local structure
// whose one table has the demo's Customers input form, opened in the layout editor with the runtime
// drawing it, the windows' events handed over as the design process does. It prints where the test
// is to press ("places": the Name field's centre and the palette's Save button, in screen
// coordinates), then a "state" line whenever the field's top or the saved form changes; it ends
// after 30 s without input or when it is killed. With the argument "styled" the structure holds a
// style sheet (number 5, "Title": Courier, 24 points, bold) and the form a static text; the program
// prints the text's place ("text", screen coordinates), and each line "style" on its input gives
// the text that style sheet as the properties window's row does, then prints "styled".
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/ObjectProperties.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/toolkit/StyleSheetTable.h"
#include "design/toolkit/ToolkitHooks.h"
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

// The structure's style table: one style, "Title" number 5, Courier 24 bold on every platform.
void StoreStyleSheet() {
  std::vector<uint8_t> table(kStyleTableHead + kStyleEntrySize, 0);
  const int16_t count = 1, size = int16_t(kStyleEntrySize), number = 5, blocks = kStyleBlocks;
  std::memcpy(table.data(), &count, 2);
  std::memcpy(table.data() + 2, &size, 2);
  uint8_t* entry = table.data() + kStyleTableHead;
  entry[0] = 5;
  std::memcpy(entry + 1, "Title", 5);
  std::memcpy(entry + kStyleNumberAt, &number, 2);
  std::memcpy(entry + kStyleBlockCountAt, &blocks, 2);
  for (int16_t k = 0; k < kStyleBlocks; ++k) {
    uint8_t* block = entry + kStyleFirstBlockAt + k * kStyleBlockSize;
    block[0] = 7;
    std::memcpy(block + 1, "Courier", 7);
    block[kBlockSizeAt] = 24;
    block[kBlockFaceAt] = 1;
  }
  WriteNewPseudoResource(table.data(), int32_t(table.size()), kStyleTableType, kStyleTableId, 0);
}

// A line waiting on the input, without waiting for one.
std::string InputLine() {
  pollfd in{0, POLLIN, 0};
  if (poll(&in, 1, 0) <= 0 || !(in.revents & POLLIN)) return {};
  std::string line;
  char c = 0;
  while (read(0, &c, 1) == 1 && c != '\n') line += c;
  return line;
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

int ShowEditor(const std::filesystem::path& folder, bool styled) {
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
  if (styled) StoreStyleSheet();
  // The field lands where the mouse takes it: no pull onto the other objects' lines.
  SetAutoMagnetism(false);
  // The form alone in the window, at its corner: no form area, rulers or page limits over the text.
  for (int16_t option = 1; option <= 3; ++option) SetDefaultDisplayOption(option, false);
  if (!OpenLayoutWindow(1, kFormNumber)) {
    std::printf("no editor\n");
    return 1;
  }
  LayoutObject* text = nullptr;
  if (styled) {
    LayoutEditor* editor = CurrentLayoutEditor();
    // Under the buttons, its two styled lines above the window's scroll bar.
    text = editor->CreateObject(kToolText, TbRect{302, 20, 334, 260});
    if (!text) return 1;
    static_cast<TextObject*>(text)->text = "Styled";
    editor->SelectOnly(nullptr);  // no selection marks over the text
    RefreshLayoutWindow();
    const TbRect shown = editor->FormToWindowRect(text->bounds);
    const TbPoint from = Global(LayoutEditorWindow(), TbPoint{shown.top, shown.left});
    const TbPoint to = Global(LayoutEditorWindow(), TbPoint{shown.bottom, shown.right});
    std::printf("text %d %d %d %d\n", from.h, from.v, to.h, to.v);
  }
  const TbPoint field = Global(LayoutEditorWindow(), CurrentLayoutEditor()->FormToWindowPoint(TbPoint{52, 150}));
  const TbPoint save = Global(LayoutPaletteWindow(),
                              TbPoint{int16_t(kPaletteHeight / 2), int16_t(kPaletteSaveButton * kPaletteButtonWidth + kPaletteButtonWidth / 2)});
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
    if (styled && InputLine() == "style") {
      LayoutEditor* editor = CurrentLayoutEditor();
      editor->SelectOnly(text);
      editor->SetPropertyOfSelection(kPropStyleSheet, PropertyValue::Number(1));
      editor->SelectOnly(nullptr);
      RefreshLayoutWindow();
      std::printf("styled %d\n", static_cast<TextObject*>(text)->font.size);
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

int main(int argc, char** argv) {
  const bool styled = argc > 1 && std::strcmp(argv[1], "styled") == 0;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  signal(SIGTERM, [](int) { gStop = 1; });
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  InstallTextHooks();
  InstallFormsRuntimeHooks();
  InstallToolkitHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  RefreshSystemColors();
  CreateLookManager();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("q9layoutscreen." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  DisplayStartScreen("Q9 layout editor test");
  const int answer = ShowEditor(folder, styled);
  DisplayStopScreen();
  DisposeLookManager();
  StopToolbox();
  std::filesystem::remove_all(folder);
  return answer;
}
