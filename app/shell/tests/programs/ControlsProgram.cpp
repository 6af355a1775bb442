// ControlsProgram: a program for the controls' test on the SDL2 screen. It starts as the programs
// start (every folder's hooks, the looks drawing the controls), shows one window holding a control
// of each kind and a button that pops up a menu of owner-drawn items, with a menu bar whose
// "Format" menu opens a colour grid and a font menu, and reports on stdout, one line each: "shown"
// once the window is on the screen, then "command N VALUE" for each command a control or a menu
// sends (its number and the command's value as text), "bar open" when the bar's loop begins and
// "colours at X Y" (the grid's top-left corner on the screen) when the colour grid is first drawn. The Quit button (command 99) ends it; so does a long time without input, so that a
// failed test leaves no program behind.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ProgramStart.h"
#include "app/shell/tests/programs/ChooserControls.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNativeMenuBar.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMenuProc.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VColorMenu.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VIconControl.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/VMenuItemSubKinds.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VScrolledView.h"
#include "toolbox/views/VTextBox.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/views/WinMenuLine.h"

namespace {

constexpr int32_t kQuit = 99;
constexpr int32_t kStyleButton = 34;
constexpr int32_t kStyleMenu = 35;
constexpr int32_t kFormatMenu = 37;
constexpr int32_t kColour = 38;
constexpr int32_t kFont = 39;
constexpr int32_t kWindowX = 200;
constexpr int32_t kWindowY = 150;
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kIdleTicks = 60 * 20;
constexpr uint32_t kGiveUpTicks = 60 * 60;

VStr<255> Words(const char* text) {
  VStr<255> value;
  value.FromCString(text, kCharSetAnsi);
  return value;
}

// A menu whose items draw themselves: the native menu asks each to be measured and drawn.
class DrawnItemsMenu : public VMenu {
 public:
  using VMenu::VMenu;
  void Add(VMenuItem* item) { fItems.emplace_back(item); }
  void BuildNativeMenu(VPainter* painter, bool, bool) override {
    if (GetNativeMenu()) return;
    SetNativeMenu(TbCreatePopupMenu());
    fTextColumn = 0;
    int16_t number = 0;
    for (auto& item : fItems) {
      int32_t check = 0, text = 0, modifier = 0, key = 0;
      item->Measure(painter, kTbNativeItemHeight, &check, &text, &modifier, &key);
      fTextColumn = std::max(fTextColumn, text);
      TbNativeMenuItem native;
      native.ownerDrawn = true;
      native.data = static_cast<VMenuObject*>(item.get());
      native.separator = item->IsSeparator();
      if (!native.separator) native.identifier = (new WinMenuLine(this, ++number))->GetIdentifier();
      else ++number;
      TbAppendNativeMenuItem(GetNativeMenu(), native);
    }
  }
  int32_t GetContentWidth() const override { return kTbNativeCheckWidth + 3 + fTextColumn + 20; }
  void DrawItem(VPainter* painter, VMenuItem* item, int32_t width, bool selected) override {
    item->Draw(painter, selected, width, kTbNativeCheckWidth + 3, fTextColumn, 0, 0);
    // Told once, so that the test takes the menu's picture when it is there, not after a guess.
    if (!fToldDrawn) std::printf("menu drawn\n");
    fToldDrawn = true;
  }

 private:
  std::vector<std::unique_ptr<VMenuItem>> fItems;
  int32_t fTextColumn = 0;
  bool fToldDrawn = false;
};

// The colour grid tells where it lies the first time it is drawn, so that the test clicks a cell.
class PlacedColorMenu : public VColorMenu {
 public:
  using VColorMenu::VColorMenu;
  void DrawAll(VPainter* painter, int32_t width, int32_t height) override {
    VColorMenu::DrawAll(painter, width, height);
    TbPort* port = nullptr;
    TbRect global{}, local{};
    if (fTold || !TbTrackedOwnerDrawnPlace(GetFull(), &port, &global, &local)) return;
    std::printf("colours at %d %d\n", global.left, global.top);
    fTold = true;
  }

 private:
  bool fTold = false;
};

class PlacedColorItem : public VMenuItemSub {
 public:
  using VMenuItemSub::VMenuItemSub;
  VMenu* GetSubmenu(VPainter*) override {
    if (!Submenu() && GetCommand()) SetSubmenu(new PlacedColorMenu(GetMenu(), GetCommand()->GetNumber()));
    return Submenu();
  }
};

// The frame's own procedure for its menu messages: it tells when the bar's loop begins.
intptr_t FrameProc(HWND, uint16_t message, uintptr_t, intptr_t) {
  if (message == kTbMsgEnterMenuLoop) std::printf("bar open\n");
  return 0;
}

// The task that owns the window: it reports the commands that reach it.
class ReportingTask : public PlainTask {
 public:
  intptr_t HandleMessage(VObject*, int32_t code, intptr_t) override {
    if (code <= 0) return 0;
    VStr<255> text;
    if (VCommand* command = GetCommand(code)) command->GetValueText(text);
    char value[256] = {};
    text.ToCString(value, sizeof value, kCharSetAnsi);
    std::snprintf(fLine, sizeof fLine, "command %d %s", code, value);
    if (code == kQuit) done = true;
    if (code == kStyleButton && menu) menu->PopUp(menuX, menuY, false);
    return 1;
  }
  VCommand* GetCommand(int32_t number) override {
    auto found = fCommands.find(number);
    return found == fCommands.end() ? nullptr : found->second.get();
  }
  void Add(int32_t number, const char* name) { fCommands[number] = std::make_unique<VCommand>(number, Words(name), false); }
  // The line of the last command, once; empty when none came.
  std::string TakeLine() {
    std::string line = fLine;
    fLine[0] = 0;
    return line;
  }
  bool done = false;
  DrawnItemsMenu* menu = nullptr;
  std::unique_ptr<VMenuBar> bar;
  int32_t menuX = 0;
  int32_t menuY = 0;

 private:
  std::map<int32_t, std::unique_ptr<VCommand>> fCommands;
  char fLine[300] = {};
};

template <class Control>
Control* Place(Control* control, int32_t x, int32_t y, int32_t width, int32_t height) {
  control->SetPosition(x, y, kRedrawNone);
  control->SetSize(width, height, kRedrawNone);
  return control;
}

void Build(VWindow& window, ReportingTask& task) {
  task.Add(31, "OK");
  task.Add(32, "Bold");
  task.Add(70, "Remember me");
  task.Add(71, "Choice");
  task.Add(80, "Status");
  task.Add(33, "Name");
  task.Add(kQuit, "Quit");
  const VRect whole(0, 0, window.GetWidth(), window.GetHeight());
  auto* host = new VView(&window, &whole);
  auto* ok = Place(new VPushButton(host), 20, 20, 80, 24);
  ok->SetText(Words("OK"));
  ok->BindCommand(31);
  auto* bold = Place(new VPushButton(host), 110, 20, 80, 24);
  bold->SetText(Words("Bold"));
  bold->SetToggle(true);
  bold->BindCommand(32);
  auto* box = Place(new VCheckBox(host), 20, 60, 160, 20);
  box->SetText(Words("Remember me"));
  box->BindCommand(70);
  auto* radio = Place(new VRadioButton(host), 20, 90, 160, 20);
  radio->SetText(Words("Choice"));
  radio->BindCommand(71);
  Place(new VDragArea(host), 200, 20, 8, 60);
  auto* scroller = new VViewScroller(host, true, true, false);
  scroller->SetPosition(230, 20, kRedrawNone);
  auto* view = new VScrolledView(scroller, nullptr);
  view->SetContentSize(400, 600);
  scroller->SetScrolledView(view, false);
  scroller->SetSize(140, 120, kRedrawNone);
  auto* status = Place(new VTextBox(host, nullptr, nullptr, 0, 80), 20, 160, 350, 22);
  status->SetColumnWidth(120);
  task.GetCommand(80)->SetText(nullptr, Words("Ready\tLine 1\tCol 1"), kRedrawNone);
  auto* name = Place(new VEditBox(host, nullptr, nullptr, 0, 33), 20, 200, 200, 22);
  name->SetText(Words("Name"));
  auto* quit = Place(new VPushButton(host), 290, 200, 80, 24);
  quit->SetText(Words("Quit"));
  quit->BindCommand(kQuit);
  // The style button pops its menu up below itself: a plain item, a line and the toggle
  // button's command, checked while the button is held in.
  task.Add(kStyleButton, "Style");
  task.Add(kStyleMenu, "Style menu");
  task.Add(36, "Plain");
  auto* style = Place(new VPushButton(host), 20, 240, 80, 24);
  style->SetText(Words("Style"));
  style->BindCommand(kStyleButton);
  auto* menu = new DrawnItemsMenu(style, kStyleMenu);
  menu->Add(new VMenuItemText(menu, 36, Words("Plain"), nullptr, false));
  menu->Add(new VMenuItemLine(menu));
  menu->Add(new VMenuItemText(menu, 32, Words("Bold"), nullptr, true));
  task.menu = menu;
  task.menuX = kWindowX + 20;
  task.menuY = kWindowY + 264;
  // The menu bar: "Format" with the colour grid and the font menu, reporting to the view.
  task.Add(kFormatMenu, "Format");
  task.Add(kColour, "Colour");
  task.Add(kFont, "Font");
  task.bar = std::make_unique<VMenuBar>(host, nullptr, 0);
  auto* format = new VTextMenu(task.bar.get(), nullptr, kFormatMenu, nullptr, 0);
  format->SetTitle(Words("Format"));
  new PlacedColorItem(format, kColour, Words("Colour"), nullptr);
  new VMenuItemSubFont(format, kFont, Words("Font"), nullptr, 0);
  task.bar->AddMenu(format, true);
}

}  // namespace

int ShowControls() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  ReportingTask task;
  auto* window = new VWindow(&task, kWindowDocument, true, true, true);
  window->SetPosition(kWindowX, kWindowY, kRedrawLater);
  window->SetSize(600, 280, kRedrawLater);
  Build(*window, task);
  // At the right of the others: the text drop-down, the choosers and the menu button.
  VPainter* painter = window->GetPainter();
  ChooserControls choosers(window, painter, 410, 20, [&task](int32_t number, const char* name) {
    task.Add(number, name);
    return task.GetCommand(number);
  });
  if (painter) window->ReleasePainter();
  window->SetVisible(true);
  // The frame is the window: its menu procedure is the views' from now on, over the program's own.
  TbSetMenuMessageProc(gVSystem->GetMainWindow(), FrameProc);
  InstallFrameMenuProc();
  task.bar->Install();
  std::string report = "shown";  // written at the next wait that finds nothing
  uint32_t lastInput = TbTickCount();
  while (!task.done && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    const bool got = TbWaitNextEvent(kTbEveryEvent, &event, report.empty() ? kIdleTicks : kWaitTicks, nullptr);
    if (got) {
      DeliverTaskEvent(&task, event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
    }
    // A menu bar's choice is carried out while the program waits for its next event.
    const std::string line = task.TakeLine();
    if (!line.empty()) report = line;
    if (!got) {
      if (!report.empty()) std::printf("%s\n", report.c_str());
      report.clear();
    }
  }
  if (task.done) std::printf("%s\n", report.c_str());
  task.bar->Uninstall();
  task.bar.reset();
  delete task.menu;
  delete window;
  return task.done ? 0 : 2;
}

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 controls test", "1", false}, ShowControls);
}
