// FormObjectsProgram: a program for the form objects' test on the SDL2 screen. It starts the
// toolbox as the forms runtime's tests do and shows a form window with a pop-up menu over a text
// array, a bevel check button and a tab control that goes to the page of its tab (a button on each
// page), drawn in the 2000 look. It reports on stdout "places" with the screen points the test
// presses (the pop-up, its third row once open, the bevel, the second tab), then a "state" line each
// time what the user changed differs (the pop-up's element, the bevel's value, the tab and the
// page). A long time without input ends it, so that a failed test leaves no program behind.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime/FormsRuntimeHooks.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_ChoiceList.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/VQ9Variables.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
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
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

constexpr int32_t kWindowX = 200, kWindowY = 150;
// Both limits count ticks, 60 to the second: the loop waits up to 2 ticks for an event, and 60 *
// 30 = 1800 ticks without input are 30 seconds.
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;

class QuietTask : public PlainTask {
 public:
  intptr_t HandleMessage(VObject*, int32_t, intptr_t) override { return 1; }
};

class ProgramContext : public VFormContext {
 public:
  // The argument is ignored, so whatever scope is asked for gets this one set, the same one
  // SetTexts and Value use directly. The field is mutable because this const method hands out a
  // pointer through which it can be changed.
  VQ9Variables* GetObjectVariables(uint8_t) const override { return &variables; }
  mutable VQ9Variables variables;
};

TbHandle LoadProgramIcon(int16_t number) {
  TbHandle copy = TbGetResource(kTbTypeColorIcon, number);
  // TbHandToHand puts a new handle with the same bytes in place of the resource's own, so the
  // caller never holds the resource itself. A missing icon and a failed copy both give null.
  if (!copy || TbHandToHand(&copy) != 0) return nullptr;
  return copy;
}

std::unique_ptr<RuntimeObjectRecord> Object(uint8_t kind, ObjectRect rect, const char* variable, const char* name,
                                            const char* format) {
  auto r = ActiveRecord(kind, rect, variable, name, format);
  r->size = 12;
  r->flags = kRecordFlagFocusable | kRecordFlagTab;
  return r;
}

// The name is turned into a length byte followed by its characters. The length isn't checked
// against the 32-byte buffer, so a name may have at most 31 characters.
void SetTexts(ProgramContext& context, const char* name, const std::vector<std::string>& items) {
  LangValue array = TextArray(items, 1);
  unsigned char p[32];
  p[0] = uint8_t(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
  context.variables.SetVariableConverting(p, array, true, true);
  DisposeValue(array);
}

// With current set, the selected element is read without a look at the value's tag, so the name
// must be that of an array. Otherwise the number is returned with its fraction cut off. -1 stands
// for both a missing variable and a value that is no number.
int32_t Value(ProgramContext& context, const char* name, bool current) {
  unsigned char p[32];
  p[0] = uint8_t(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
  LangValue value;
  double number = 0;
  if (!context.variables.GetVariable(p, value)) return -1;
  if (current) return value.array.current;
  return LangValueNumber(value, &number) ? int32_t(number) : -1;
}

// With element 3, bevel 1 and the second tab this gives "state popup=3 bevel=1 tab=2 page=2". The
// tab comes from the variable and the page from the context, so the line shows whether the page
// followed the tab.
std::string State(ProgramContext& context) {
  return "state popup=" + std::to_string(Value(context, "aColors", true)) +
         " bevel=" + std::to_string(Value(context, "bBold", false)) +
         " tab=" + std::to_string(Value(context, "aPages", true)) + " page=" + std::to_string(context.GetCurrentPage());
}

int ShowForm() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  ProgramContext context;
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 2;
  // Two pages need three entries: index 0 holds the objects shared by both pages, 1 and 2 each
  // page's own button.
  form->pages.resize(3);
  form->pages[0].push_back(Object(kActivePopUp, ObjectRect{10, 10, 30, 150}, "aColors", "colors", ""));
  form->pages[0].push_back(Object(kActiveBevelCheck, ObjectRect{10, 170, 34, 260}, "bBold", "bold",
                                  "Bold;;;0;1;0;8;10;10;0;0"));
  // Kept in a local so that its action can be set before the record moves into the page.
  auto tabs = Object(kActiveTabControl, ObjectRect{120, 10, 220, 300}, "aPages", "pages", "");
  tabs->action = kActionGoToPage;
  form->pages[0].push_back(std::move(tabs));
  form->pages[1].push_back(Object(kActiveButton, ObjectRect{160, 30, 182, 120}, "bFirst", "first", "First"));
  form->pages[2].push_back(Object(kActiveButton, ObjectRect{160, 160, 182, 250}, "bSecond", "second", "Second"));
  form->width = 320;
  form->height = 240;
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  context.SetFormLook(kLook2000);
  SetTexts(context, "aColors", {"Red", "Green", "Blue", "Black"});
  SetTexts(context, "aPages", {"First", "Second"});
  LangValue zero;
  zero.tag = kLangLong;
  zero.longValue = 0;
  // The literal is split because b and B are hex digits: in one piece, the escape would run on
  // into the name.
  context.variables.SetVariableConverting(reinterpret_cast<const unsigned char*>("\x05" "bBold"), zero, true, true);

  QuietTask task;
  auto* window = new VFormWindow(&task, &context, kWindowX, kWindowY, "Q9 form objects test");
  context.OpenForm();
  window->GetView()->Invalidate(kRedrawNow);
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  auto* popUp = dynamic_cast<VFormObject_ChoiceList*>(context.FindFormObjectByName("colors"));
  auto* control = dynamic_cast<VFormObject_TabControl*>(context.FindFormObjectByName("pages"));
  if (!popUp || !control) return 1;
  const ObjectRect list = popUp->ListRect();
  // The middle of the third row: two full rows down and half of another. With a top of 10 and rows
  // 16 high, 10 + 32 + 8 = 50.
  const int32_t rowV = list.top + 2 * popUp->GetItemRowHeight() + popUp->GetItemRowHeight() / 2;
  int32_t tabH = -1;
  // Walks right along height 130, inside the control, to the first point that hits tab 2, then
  // goes 6 further to press clear of its edge: a first hit at 80 gives 86.
  for (int16_t h = 12; h < 300 && tabH < 0; ++h)
    if (control->TabAt(130, h) == 2) tabH = h + 6;
  std::printf("places %d %d %d %d %d %d %d %d\n", sx + 60, sy + 20, sx + 60, sy + rowV, sx + 215, sy + 22,
              sx + tabH, sy + 130);

  std::string reported;
  uint32_t lastInput = TbTickCount();
  while (TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      DeliverTaskEvent(&task, event);
      // Only presses of the mouse or a key restart the countdown; other events are delivered
      // without extending it.
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    // Reached only when no event is waiting, so a run of events gives one line with its final
    // state. The first pass differs from the empty string and thus reports the starting state.
    const std::string now = State(context);
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  context.CloseForm();
  delete window;
  return 0;
}

}  // namespace

int main() {
  // Line buffering sends each line on at once even when stdout is a pipe; it has to be set before
  // the first output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  InstallHook<DialogIconServices>({.loadIcon = LoadProgramIcon});
  InstallTextHooks();
  InstallFormsRuntimeHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  RefreshSystemColors();
  CreateLookManager();
  // Must precede ShowForm, which asks for the screen's kind first. The shutdown below runs in the
  // reverse order of the start: screen, look manager, toolbox.
  DisplayStartScreen("Q9 form objects test");
  const int answer = ShowForm();
  DisplayStopScreen();
  DisposeLookManager();
  StopToolbox();
  return answer;
}
