/*
 * Builds a native menu bar from a list of menus and swaps it in and out of the main window.
 * Install saves the window's current menu and calls Show, which builds the native bar the first
 * time and reuses it afterwards; Uninstall takes the saved menu back off the stack. Show also
 * registers the bar with each menu's command, so CommandChanged can refresh the title. Commands,
 * shortcuts and choices pass through to the owner frame, and a choice from the native bar can be
 * parked and carried out later.
 */
#include "toolbox/views/VMenuBar.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/porting/TbNativeMenuBar.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr TbTypeCode kBarType = TbFourCC("XMBR");
constexpr int32_t kMenuCountAt = 64;

// The first bar creates the list and DeleteMenuBarList drops it, so users of the list check for
// null.
std::unique_ptr<std::vector<VMenuBar*>>& MenuBars() { return CurrentViewsState().menuBars; }

HWND MainWindow() { return gVSystem ? gVSystem->GetMainWindow() : nullptr; }

std::string AnsiText(const VString& text) {
  char buffer[1024] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetAnsi);
  return buffer;
}

}  // namespace

VMenuBar::VMenuBar(VFrame* owner, VResourceFile* file, int16_t number) : fOwner(owner) {
  if (!MenuBars()) MenuBars() = std::make_unique<std::vector<VMenuBar*>>();
  MenuBars()->push_back(this);
  ReadBarResource(file, number);
}

VMenuBar::~VMenuBar() {
  // Runs before any menu is deleted, as each is asked for its command. Menus the bar does not own
  // must therefore still be alive here.
  for (VMenu* menu : fMenus)
    if (menu->GetCommand()) menu->GetCommand()->RemoveMenuBar(this);
  if (MenuBars()) std::erase(*MenuBars(), this);
  HWND main = MainWindow();
  // Detaches the native bar before it is destroyed further down, but only if the window still
  // shows this one.
  if (fNativeMenu && main && TbGetMenu(main) == fNativeMenu) TbSetMenu(main, nullptr);
  for (VMenu* menu : fOwnedMenus) delete menu;
  if (fNativeMenu) TbDestroyNativeMenu(fNativeMenu);
  delete fMeasuringPainter;
}

// The resource comes from plug-ins and structures: the menus read are those the data holds.
void VMenuBar::ReadBarResource(VResourceFile* file, int16_t number) {
  if (!file) return;
  const ControlTemplate data(file, kBarType, number);
  if (!data.IsFound()) return;
  VComputingPainter painter;
  // The count sits at 64 and the two-byte menu numbers start at 66. Data of 70 bytes holds two, so
  // a stated count of 5 is cut to 2 and a negative one to 0.
  const int32_t present = std::max(0, (data.GetSize() - kMenuCountAt - 2) / 2);
  const int32_t count = std::clamp<int32_t>(data.GetShort(kMenuCountAt), 0, present);
  for (int32_t n = 0; n < count; ++n)
    AddMenu(new VTextMenu(this, &painter, 0, file, data.GetShort(kMenuCountAt + 2 + 2 * n)), true);
}

// Only the lists change here, so a menu needs to be added before the first Show to get a title in
// the native bar.
void VMenuBar::AddMenu(VMenu* menu, bool owned) {
  fMenus.push_back(menu);
  if (owned) fOwnedMenus.push_back(menu);
}

VMenu* VMenuBar::GetMenu(int32_t n) const { return n >= 1 && n <= CountMenus() ? fMenus[size_t(n - 1)] : nullptr; }

void VMenuBar::Install() {
  HWND main = MainWindow();
  // An entry is pushed even when there is no menu or window, so each Uninstall pops the one its
  // Install made.
  fPreviousMenus.push_back(main ? TbGetMenu(main) : nullptr);
  Show();
}

void VMenuBar::Show() {
  if (fShown) return;
  fShown = true;
  HWND main = MainWindow();
  if (fNativeMenu) {
    if (main) TbSetMenu(main, fNativeMenu);
    return;
  }
  fNativeMenu = TbCreateBarMenu();
  VComputingPainter painter;
  for (VMenu* menu : fMenus) {
    // The drop-down must be built first, because the title below takes its native handle.
    menu->BuildNativeMenu(&painter, false, true);
    TbNativeMenuItem title;
    title.submenu = menu->GetNativeMenu();
    VCommand* command = menu->GetCommand();
    title.enabled = command && command->IsEnabled();
    // Registers the bar so that the command can report changes to it; the destructor undoes this.
    if (command) command->AddMenuBar(this);
    VStr<255> text;
    menu->GetTitle(text);
    title.text = AnsiText(text);
    TbAppendNativeMenuItem(fNativeMenu, title);
  }
  if (main) TbSetMenu(main, fNativeMenu);
}

void VMenuBar::Uninstall() {
  fShown = false;
  TbNativeMenu previous = nullptr;
  if (!fPreviousMenus.empty()) {
    previous = fPreviousMenus.back();
    fPreviousMenus.pop_back();
  }
  // The saved menu returns only if TbIsBarMenu accepts it; otherwise the window is left without
  // one. The bar's own native menu is kept for the next Show.
  if (HWND main = MainWindow()) TbSetMenu(main, TbIsBarMenu(previous) ? previous : nullptr);
}

void VMenuBar::RefreshTitle(int32_t position) {
  // Positions count from 0 but native items and GetMenu from 1, so position 0 refreshes item 1.
  // The item is copied first so that its text and submenu survive the change of state.
  const TbNativeMenuItem* current = TbGetNativeMenuItem(fNativeMenu, int16_t(position + 1));
  VMenu* menu = GetMenu(position + 1);
  if (!current || !menu) return;
  TbNativeMenuItem title = *current;
  title.enabled = menu->GetCommand() && menu->GetCommand()->IsEnabled();
  TbSetNativeMenuItem(fNativeMenu, int16_t(position + 1), title);
  if (HWND main = MainWindow()) TbDrawNativeMenuBar(main);
}

void VMenuBar::CommandChanged(VCommand* command) {
  // Before the first Show there are no titles to refresh.
  if (!fNativeMenu) return;
  auto found = std::find_if(fMenus.begin(), fMenus.end(), [command](VMenu* menu) { return menu->GetCommand() == command; });
  if (found == fMenus.end()) return;
  RefreshTitle(int32_t(found - fMenus.begin()));
  (*found)->CommandChanged(command);
}

// The menu is not a frame: the owner stands as the sender.
bool VMenuBar::SendChoice(VMenu*, int32_t commandNumber, intptr_t parameter) {
  if (!fOwner) return false;
  fOwner->SendMessage(fOwner, commandNumber, parameter);
  return true;
}

VCommand* VMenuBar::FindCommand(int32_t number) const { return fOwner ? fOwner->GetCommand(number) : nullptr; }

VShortcut* VMenuBar::FindShortcut(int32_t number) const { return fOwner ? fOwner->GetShortcut(number) : nullptr; }

VPainter* VMenuBar::GetMeasuringPainter() {
  // Created on first request and shared by later ones until it is released, so pointers handed out
  // earlier end with the release.
  if (!fMeasuringPainter) fMeasuringPainter = new VComputingPainter;
  return fMeasuringPainter;
}

void VMenuBar::ReleaseMeasuringPainter() {
  delete fMeasuringPainter;
  fMeasuringPainter = nullptr;
}

void VMenuBar::SetPendingChoice(VMenu* menu, int16_t item) {
  fPendingMenu = menu;
  fPendingItem = item;
}

void VMenuBar::CarryOutPendingChoice() {
  VMenu* menu = fPendingMenu;
  const int16_t item = fPendingItem;
  // Cleared before the choice runs, so a nested call does not repeat it and a choice parked
  // meanwhile is not wiped out. Item 0 means nothing was chosen.
  fPendingMenu = nullptr;
  fPendingItem = 0;
  if (menu && item != 0) menu->ChooseItem(item);
}

VMenuBar* FindMenuBarOfNativeMenu(TbNativeMenu menu) {
  // A bar not yet shown has a null native menu, so a null argument would otherwise match it.
  if (!MenuBars() || !menu) return nullptr;
  for (VMenuBar* bar : *MenuBars())
    if (bar->GetNativeMenu() == menu) return bar;
  return nullptr;
}

int32_t CountMenuBars() { return MenuBars() ? int32_t(MenuBars()->size()) : 0; }

// Frees the list only, not the bars; a bar destroyed later finds no list and skips its removal.
void DeleteMenuBarList() { MenuBars().reset(); }
