// ListBoxProgram: a program for the list box's test on the SDL2 screen. It starts the toolbox as the
// forms tests do and shows the form "List Box Demo" of its resources: a list box whose columns its
// stored grid gives, over two arrays (three keys out of order and their names, its row selection in
// a Boolean array) and, below it, a hierarchical list area whose first item has two children. It reports on stdout "places" with the screen points the test presses
// (the first header, the name cell of row 2, the node box of the list's first item), then a "state"
// line each time what the user changed differs: the keys in row order, the name of the row whose key
// is 2, the selected rows and the list's line count. A long time without input ends it.
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/FormsRuntimeHooks.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

constexpr int32_t kWindowX = 200;
constexpr int32_t kWindowY = 150;
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;

class QuietTask : public PlainTask {
 public:
  intptr_t HandleMessage(VObject*, int32_t, intptr_t) override { return 1; }
};

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

std::string Plain(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

constexpr int16_t kListBoxForm = 1400;  // "List Box Demo" of resources/common/ListBoxForms.rdef

// The form as the program's resources keep it, in the form editor's chunked layout.
std::unique_ptr<FormRecord> LoadDemoForm() {
  TbHandle resource = TbGetResource(kFormResourceType, kListBoxForm);
  if (!resource) return nullptr;
  std::unique_ptr<FormRecord> form;
  HandleStateSaver lock(resource);
  if (ReadFormResource(reinterpret_cast<const uint8_t*>(*resource), TbGetHandleSize(resource), 0, &form) != 0)
    return nullptr;
  return form;
}

struct PString {
  unsigned char bytes[256];
  explicit PString(const char* s) {
    bytes[0] = uint8_t(std::strlen(s));
    std::memcpy(bytes + 1, s, bytes[0]);
  }
};

std::string State(VFormGridView& grid, HierList& list) {
  std::string keys, name;
  for (int32_t row = 1; row <= grid.GetRowCount(); ++row) {
    VStr<255> key;
    grid.GetColumn(1)->GetData()->GetElementText(row, VGridFormat(), key);
    keys += Plain(key);
    if (Plain(key) == "2") {
      VStr<255> text;
      grid.GetColumn(2)->GetData()->GetElementText(row, VGridFormat(), text);
      name = Plain(text);
    }
  }
  std::string rows;
  for (int32_t row = 1; row <= grid.GetRowCount(); ++row)
    if (grid.IsRowSelected(row)) rows += (rows.empty() ? "" : ",") + std::to_string(row);
  UpdateHierListLines(&list);
  return "state keys=" + keys + " name2=" + name + " rows=" + rows + " lines=" + std::to_string(list.lineCount);
}

int ShowForm() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  GridTestEngine engine;
  LangValue& keys = engine.Array("keys", kLangLongArray, 3);
  LangValue& names = engine.Array("names", kLangTextArray, 3);
  const int32_t order[] = {3, 1, 2};
  for (int32_t i = 1; i <= 3; ++i) {
    VEngine::SetArrayLong(keys, i, order[i - 1]);
    VEngine::SetArrayText(names, i, Text(("name " + std::to_string(order[i - 1])).c_str()));
  }
  HierList list;
  InitHierList(&list, false, 80);
  HierItem fruit = AppendHierListTopItem(&list, PString("fruit").bytes, 1);
  AppendHierListChild(&list, fruit, PString("apple").bytes, 1);
  AppendHierListChild(&list, fruit, PString("pear").bytes, 1);
  AppendHierListTopItem(&list, PString("stone").bytes, 1);

  QuietTask task;
  std::unique_ptr<FormRecord> form = LoadDemoForm();
  if (!form || form->pages.size() < 2 || form->pages[1].size() < 2) {
    std::printf("no form %d\n", kListBoxForm);
    return 1;
  }
  VFormContext context;
  context.SetForm(std::move(form), 1);
  auto* window = new VFormWindow(&task, &context, kWindowX, kWindowY, "Q9 list box test");
  context.OpenForm();
  auto* listBox = dynamic_cast<VFormGrid*>(context.GetForm()->pages[1][0]->runtime);
  auto* outline = dynamic_cast<VFormObject_List*>(context.GetForm()->pages[1][1]->runtime);
  outline->SetLongValue(int32_t(HierListReference(&list)));
  VFormGridView* grid = listBox ? listBox->GetGrid() : nullptr;
  if (!grid) return 1;
  window->GetView()->Invalidate(kRedrawNow);

  int32_t hx = 0, hy = 0, cx = 0, cy = 0, wx = 0, wy = 0;
  grid->GetColumnHeaderPane()->GetScreenPosition(&hx, &hy);
  grid->GetCellsPane()->GetScreenPosition(&cx, &cy);
  window->GetView()->GetScreenPosition(&wx, &wy);
  const int32_t headerX = hx + grid->GetColumnWidth(1, true) / 2, headerY = hy + grid->GetColumnHeaderHeight(true) / 2;
  const int32_t cellX = cx + grid->GetColumnLeft(2, true) + 30, cellY = cy + grid->GetRowTop(2, true) + 8;
  // The node box of the first item: the first indent's column, at the middle of line 1.
  const int32_t nodeX = wx + 10 + 1 + 4 + 4, nodeY = wy + 180 + 1 + 8;
  std::printf("places %d %d %d %d %d %d\n", headerX, headerY, cellX, cellY, nodeX, nodeY);

  std::string reported;
  uint32_t lastInput = TbTickCount();
  while (TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      DeliverTaskEvent(&task, event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    // No event: the idle pass, which starts a delayed entry once its time has come.
    TbEventRecord idle{};
    DeliverTaskEvent(&task, idle);
    const std::string now = State(*grid, list);
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  delete window;
  DisposeHierList(&list);
  return 0;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallTextHooks();
  InstallFormsRuntimeHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  RefreshSystemColors();
  LoadByteSwapTemplates();
  DisplayStartScreen("Q9 list box test");
  const int answer = ShowForm();
  DisplayStopScreen();
  StopToolbox();
  return answer;
}
