// TableChooser: the window draws its rows and its scroll bar itself; the rows are the shared table list's
// lines after its hidden first item. The default table and the chosen forms are the owning process's
// own (its language state and its tables' command state), so another process keeps its own choice.
#include "design/structure/TableChooser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "design/formeditor/TableForms.h"
#include "design/structure/ExplorerItems.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureState.h"
#include "language/commands/CommandProcessState.h"
#include "language/callback/ModuleMgr.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/graphics/ShellHelperServices.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kWindowProc = 8;  // a document window with its close box and size box
constexpr int16_t kTitleStrip = 18;
constexpr int16_t kTextLimit = 31;
constexpr int16_t kRowMargin = 6, kIconGap = 4, kSecondIconAt = 8;
constexpr int16_t kDefaultInset = 150, kDefaultRight = 10, kDefaultTop = 50, kDefaultBottom = 230;
constexpr TbTypeCode kChooserPlaceType = TbFourCC("tcho");  // the user's place, numbered minus the user
constexpr int32_t kPlaceBytes = 8;
constexpr TbTypeCode kChooserFormType = TbFourCC("FOQ9");
constexpr int16_t kTableItemKind = 600;
constexpr TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF}, kBlack{0, 0, 0};
constexpr int32_t kLookHighlightText = 30, kLookHighlightBack = 28;
constexpr TbRGBColor kHighlightBack{0x0000, 0x0000, 0x8000}, kHighlightText{0xFFFF, 0xFFFF, 0xFFFF};
constexpr TbRGBColor kBarColour{0xDDDD, 0xDDDD, 0xDDDD}, kThumbColour{0x9999, 0x9999, 0x9999};
enum : int16_t { kChooserEvent = 1 };  // data: the event record

SharedTableList& Shared() { return CurrentStructureState().tableFields; }

std::unique_ptr<VTableChooser>& Chooser() { return CurrentStructureState().tableChooser; }

int16_t PlaceId() { return int16_t(-Installed<ApplicationServices>().currentUserId()); }

TbRect ReadPlace() {
  TbRect r{0, 0, -1, -1};
  TbHandle h = Get1PseudoResource(kChooserPlaceType, PlaceId());
  if (h && *h && TbGetHandleSize(h) >= kPlaceBytes) std::memcpy(&r, *h, kPlaceBytes);
  return r;
}

void WritePlace(const TbRect& r) {
  if (TbHandle h = Get1PseudoResource(kChooserPlaceType, PlaceId())) {
    TbSetHandleSize(h, kPlaceBytes);
    if (TbGetHandleSize(h) != kPlaceBytes) return;
    std::memcpy(*h, &r, kPlaceBytes);
    ChangedPseudoResource(h);
  } else {
    AddNewPseudoResource(&r, kPlaceBytes, kChooserPlaceType, PlaceId());
  }
}

bool Valid(const TbRect& r) { return r.bottom > r.top && r.right > r.left; }

// Whether the top strip of the rectangle lies on the screen (the main window's client area).
bool TopStripShown(const TbRect& r, const TbRect& screen) {
  return r.top >= screen.top && r.top + kTitleStrip <= screen.bottom && r.left < screen.right && r.right > screen.left;
}

TbRect PlaceToOpen() {
  TbRect client{};
  GetMainClientBounds(&client, true);
  const int16_t toolbar = Installed<ShellHelperServices>().toolBarHeight();
  TbRect r = ReadPlace();
  if (!Valid(r) || !TopStripShown(r, client)) {
    r = TbRect{int16_t(client.top + toolbar + kDefaultTop), int16_t(client.right - kDefaultInset),
               int16_t(client.top + toolbar + kDefaultBottom), int16_t(client.right - kDefaultRight)};
    WritePlace(r);
  }
  const int16_t highest = int16_t(client.top + toolbar + kDefaultTop);
  if (r.top < highest) {
    const int16_t height = int16_t(r.bottom - r.top);
    r.top = highest;
    r.bottom = int16_t(highest + height);
  }
  return r;
}

// The update is answered whole: a region left to update would bring it back at every wait.
void UpdateHandler(TbWindowPtr window, int32_t) {
  BeginWindowUpdate(window);
  if (VTableChooser* c = TheTableChooser(); c && c->Window() == window) c->Draw();
  EndWindowUpdate(window);
}

// The forms menus list no form in the trash nor one a component keeps out of the lists.
bool FormListed(const TableFormEntry& form) {
  if (form.InTrash()) return false;
  ModuleMgr* modules = TheModuleMgr();
  return !modules || modules->IsObjectListed(kChooserFormType, form.formNumber);
}

// Whether the form's usage fits the icon's menu (1 the input form's, 2 the output form's): usage 1 or
// 3 the input form's, 2 or 4 the output form's; 0 and the other kind words fit both.
bool FormFitsIcon(const TableFormEntry& form, int16_t icon) {
  switch (form.formKind) {
    case 1: case 3: return icon == 1;
    case 2: case 4: return icon == 2;
    default: return true;
  }
}

TableCommandState* TableStateOf(int16_t table) {
  CommandProcessState* state = CurrentLanguageTask() ? CommandStateOf(CurrentLanguageTask()) : nullptr;
  if (!state || table < 1) return nullptr;
  return &state->Table(table);
}

}  // namespace

template <>
const TableChooserServices ServiceHook<TableChooserServices>::kStandard = {
    .entryWindowOpen = [](int16_t, bool* displayMode) {
      *displayMode = false;
      return false;
    },
    .switchEntryTable = [](int16_t, int16_t) { return false; },
};

namespace {

void FillTableFields(HierList* list) {
  ClearHierList(list);
  unsigned char hidden[32];
  ToPString(kHiddenFirstItemText, hidden);
  AppendHierListTopItem(list, hidden, 0);
  // The tables this program knows, named as the structure names them.
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    unsigned char name[256];
    StructureTableName(t, name);
    if (name[0] == 0) TableNameOf(t, name);
    if (HierItem item = AppendHierListTopItem(list, name, kTableItemKind)) SetHierListItemReference(item, t);
  }
  UpdateHierListLines(list);
}

}  // namespace

HierList* AcquireTableFields() {
  SharedTableList& s = Shared();
  if (s.uses++ > 0 && s.list) return s.list;
  s.list = new HierList;
  InitHierList(s.list, false, kTextLimit);
  s.list->displayMode = 1;
  FillTableFields(s.list);
  return s.list;
}

void RefreshTableFields() {
  SharedTableList& s = Shared();
  if (!s.list || CountHierListItems(s.list) == DescriptorTableCount() + 1) return;
  FillTableFields(s.list);
}

void ReleaseTableFields() {
  SharedTableList& s = Shared();
  if (s.uses <= 0 || --s.uses > 0) return;
  DisposeHierList(s.list);
  delete s.list;
  s.list = nullptr;
}

VTableChooser::VTableChooser() : fList(AcquireTableFields()) {}

VTableChooser::~VTableChooser() {
  if (WindowAlive()) {
    SaveRect();
    UnregisterWindow(fWindow);
    TbDisposeWindow(fWindow);
  }
  ReleaseTableFields();
}

bool VTableChooser::WindowAlive() const {
  // The window goes with its process's windows when that process ends: once unregistered it is gone.
  // A registered window at its address is read safely; the only one of the chooser's kind is its own.
  const WindowEntry* entry = fWindow ? FindEntry(fWindow) : nullptr;
  return entry && entry->owner == fOwner && fWindow->windowKind == kTableChooserWindowKind;
}

bool VTableChooser::Open() {
  const TbRect place = PlaceToOpen();
  unsigned char title[256];
  GetIndexedString(title, kChooserTitleList, kChooserTitleItem);
  fFrontBefore = TbFrontWindow();
  fOwner = CurrentProcessNumber();
  fWindow = TbNewCWindow(nullptr, &place, title, true, kWindowProc, reinterpret_cast<TbWindowPtr>(-1), true, 0);
  if (!fWindow) return false;
  fWindow->windowKind = kTableChooserWindowKind;
  RegisterWindow(kLayerFloating, fWindow, fOwner, false);
  GetWindowEntryPtr(fWindow, true);  // also where no window trap registered it
  RegisterWindowKind(fWindow, kTableChooserKindCode);
  SetWindowHandlerPair(fWindow, UpdateHandler, 0, nullptr, nullptr);
  Layout();
  TbInvalWindowRect(fWindow, &fWindow->port.portRect);
  return true;
}

int32_t VTableChooser::RowCount() const {
  if (!fList) return 0;
  UpdateHierListLines(fList);
  return std::max<int32_t>(fList->lineCount - 1, 0);
}

int16_t VTableChooser::TableOfRow(int32_t row) const {
  if (row < 0 || row >= RowCount()) return 0;
  HierItem item = GetHierListLineItem(fList, row + 2);  // line 1 is the hidden item
  return item ? int16_t(GetHierListItemReference(item)) : 0;
}

int32_t VTableChooser::ScrollMaximum() const { return std::max<int32_t>(RowCount() - fVisibleRows, 0); }

TbRect VTableChooser::ListRect() const {
  const TbRect port = fWindow ? fWindow->port.portRect : TbRect{};
  return TbRect{int16_t(port.top + kChooserListTop), int16_t(port.left + kChooserListLeft), port.bottom,
                int16_t(port.right - kChooserScrollBarWidth)};
}

TbRect VTableChooser::BarRect() const {
  const TbRect port = fWindow ? fWindow->port.portRect : TbRect{};
  return TbRect{port.top, int16_t(port.right - kChooserScrollBarWidth), port.bottom, port.right};
}

void VTableChooser::Layout() {
  if (!fWindow) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  TbFontInfo font{};
  TbGetFontInfo(&font);
  TbSetPort(saved);
  const int16_t text = int16_t(font.ascent + font.descent + font.leading);
  fRowHeight = int16_t(std::max<int16_t>(int16_t(fIconHeight + 2), text) + kRowMargin);
  const TbRect list = ListRect();
  fVisibleRows = std::max<int32_t>((list.bottom - list.top) / fRowHeight, 0);
  fFirstRow = std::clamp<int32_t>(fFirstRow, 0, ScrollMaximum());
}

TbRect VTableChooser::RowRect(int32_t row) const {
  if (row < fFirstRow || row >= fFirstRow + fVisibleRows || row >= RowCount()) return TbRect{};
  const TbRect list = ListRect();
  const int16_t top = int16_t(list.top + (row - fFirstRow) * fRowHeight);
  return TbRect{top, list.left, int16_t(top + fRowHeight), list.right};
}

void VTableChooser::DrawRow(int32_t row, bool highlighted) {
  const TbRect r = RowRect(row);
  const int16_t table = TableOfRow(row);
  if (r.bottom <= r.top || table == 0) return;
  // The look's highlight colours for the default table's row (without a look, the plain ones).
  if (highlighted) {
    TbRGBBackColor(&kHighlightBack);
    TbRGBForeColor(&kHighlightText);
    // Indexes of the look's colour table (not colours of their own: read as such they are black).
    if (VI_Handler* look = gLookManager ? gLookManager->GetHandler(0) : nullptr) {
      look->SetForeColorFromTable(kLookHighlightText);
      look->SetBackColorFromTable(kLookHighlightBack);
    }
  } else {
    TbRGBBackColor(&kWhite);
    TbRGBForeColor(&kBlack);
  }
  TbEraseRect(&r);
  // The two icons, the input form's and the output form's, centred in the row.
  const int16_t iconTop = int16_t(r.top + (r.bottom - r.top - fIconHeight) / 2);
  const TbRect first{iconTop, int16_t(r.left + kIconGap), int16_t(iconTop + fIconHeight),
                     int16_t(r.left + kIconGap + fIconWidth)};
  const TbRect second{iconTop, int16_t(first.right + kSecondIconAt - kIconGap), int16_t(iconTop + fIconHeight),
                      int16_t(first.right + kSecondIconAt - kIconGap + fIconWidth)};
  TbFrameRect(&first);
  TbFrameRect(&second);
  TbMoveTo(int16_t(first.left + 3), int16_t(first.top + 5));
  TbLineTo(int16_t(first.right - 4), int16_t(first.top + 5));
  for (int16_t y = int16_t(second.top + 4); y < second.bottom - 3; y = int16_t(y + 3)) {
    TbMoveTo(int16_t(second.left + 3), y);
    TbLineTo(int16_t(second.right - 4), y);
  }
  // The name, cut at its end to the room left.
  unsigned char name[256];
  HierItem item = GetHierListLineItem(fList, row + 2);
  GetHierListItemText(item, name);
  const int16_t left = int16_t(second.right + kIconGap), room = int16_t(r.right - left - 2);
  while (name[0] > 0 && TbStringWidth(name) > room) --name[0];
  TbFontInfo font{};
  TbGetFontInfo(&font);
  TbMoveTo(left, int16_t(r.top + (r.bottom - r.top + font.ascent - font.descent) / 2));
  TbDrawString(name);
  TbRGBBackColor(&kWhite);
  TbRGBForeColor(&kBlack);
}

void VTableChooser::Draw() {
  if (!fWindow) return;
  // A table made meanwhile (here or by another designer) gets its row.
  RefreshTableFields();
  Layout();
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  TbRGBBackColor(&kWhite);
  TbEraseRect(&fWindow->port.portRect);
  const int16_t current = CurrentLanguageTask() ? CurrentLanguageTask()->defaultTable : 0;
  for (int32_t row = fFirstRow; row < fFirstRow + fVisibleRows && row < RowCount(); ++row)
    DrawRow(row, TableOfRow(row) == current);
  // The bar: its track, and the thumb at the first row's place, when the rows do not all fit.
  const TbRect bar = BarRect();
  TbRGBForeColor(&kBarColour);
  TbPaintRect(&bar);
  if (const TbRect thumb = ThumbRect(); thumb.bottom > thumb.top) {
    TbRGBForeColor(&kThumbColour);
    TbPaintRect(&thumb);
  }
  TbRGBForeColor(&kBlack);
  TbSetPort(saved);
}

void VTableChooser::ScrollTo(int32_t first) {
  const int32_t clamped = std::clamp<int32_t>(first, 0, ScrollMaximum());
  if (clamped == fFirstRow) return;
  fFirstRow = clamped;
  Draw();
}

TbRect VTableChooser::ThumbRect() const {
  const TbRect bar = BarRect();
  const int32_t track = bar.bottom - bar.top - 2 * kChooserScrollBarWidth;
  if (ScrollMaximum() <= 0 || track <= 0) return TbRect{};
  const int16_t at = int16_t(bar.top + kChooserScrollBarWidth + track * fFirstRow / (ScrollMaximum() + 1));
  return TbRect{at, int16_t(bar.left + 2), int16_t(at + std::max<int32_t>(track / (ScrollMaximum() + 1), 8)),
                int16_t(bar.right - 2)};
}

int32_t VTableChooser::RowAtThumbTop(int16_t top) const {
  const TbRect bar = BarRect();
  const int32_t track = bar.bottom - bar.top - 2 * kChooserScrollBarWidth;
  if (track <= 0) return fFirstRow;
  // The inverse of the thumb's place, to the nearest row.
  const int32_t from = top - (bar.top + kChooserScrollBarWidth);
  return (from * (ScrollMaximum() + 1) + track / 2) / track;
}

void VTableChooser::DragThumb(TbPoint press) {
  const int16_t grip = int16_t(press.v - ThumbRect().top);
  TbPort* saved = TbGetPort();
  for (;;) {
    const bool down = TbStillDown();
    TbSetPort(&fWindow->port);
    TbPoint p{};
    TbGetMouse(&p);
    ScrollTo(RowAtThumbTop(int16_t(p.v - grip)));
    TbSetPort(saved);
    if (!down) return;
    YieldToScheduler();
  }
}

void VTableChooser::ClickBar(TbPoint local) {
  const TbRect bar = BarRect(), thumb = ThumbRect();
  const int32_t track = bar.bottom - bar.top - 2 * kChooserScrollBarWidth;
  if (thumb.bottom > thumb.top && local.v >= thumb.top && local.v < thumb.bottom) DragThumb(local);
  else if (local.v < bar.top + kChooserScrollBarWidth) ScrollTo(fFirstRow - 1);
  else if (local.v >= bar.bottom - kChooserScrollBarWidth) ScrollTo(fFirstRow + 1);
  else if (track > 0) {
    // The track: a page towards the press, the thumb's place the row it stands for.
    const int32_t at = (local.v - bar.top - kChooserScrollBarWidth) * (ScrollMaximum() + 1) / track;
    if (at < fFirstRow) ScrollTo(fFirstRow - fVisibleRows);
    else if (at > fFirstRow) ScrollTo(fFirstRow + fVisibleRows);
  }
}

bool VTableChooser::ChooseForm(int32_t row, int16_t icon) {
  const int16_t table = TableOfRow(row);
  TableCommandState* state = TableStateOf(table);
  if (!state) return false;
  int32_t input = -1, output = -1;
  const std::vector<TableFormEntry> forms = TableForms(table, &input, &output);
  FormReference& chosen = icon == 1 ? state->inputForm : state->outputForm;
  const int32_t listed = icon == 1 ? input : output;
  TbMenuHandle menu = TbNewMenu(kChooserFormsMenu, reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return false;
  std::vector<size_t> items;
  for (size_t n = 0; n < forms.size(); ++n) {
    const bool current = chosen.formNumber != 0 ? chosen.formNumber == forms[n].formNumber : int32_t(n) == listed;
    if (!FormListed(forms[n]) || (!current && !FormFitsIcon(forms[n], icon))) continue;
    unsigned char text[256];
    text[0] = uint8_t(std::min<size_t>(forms[n].name.size(), 255));
    std::memcpy(text + 1, forms[n].name.data(), text[0]);
    if (text[0] == 0) std::memcpy(text, "\x01 ", 2);
    TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01x"));
    TbSetMenuItemText(menu, int16_t(items.size() + 1), text);
    TbCheckMenuItem(menu, int16_t(items.size() + 1), current);
    items.push_back(n);
  }
  const TbRect r = RowRect(row);
  TbPoint at{r.top, r.left};
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  TbLocalToGlobal(&at);
  TbSetPort(saved);
  const int32_t picked = items.empty() ? 0 : TbPopUpMenuSelect(menu, at.v, at.h, 0);
  TbDisposeMenu(menu);
  const int16_t item = int16_t(picked & 0xFFFF);
  if (item < 1 || size_t(item) > items.size()) return false;
  const TableFormEntry& form = forms[items[size_t(item) - 1]];
  chosen.table = table;
  chosen.formNumber = form.formNumber;
  chosen.name = form.name.substr(0, kLongestFormName);
  ++chosen.useCount;
  // A designer's choice is also the table's own, in the structure, and the explorer shows it. The
  // server refuses a structure change from anyone else: their choice stays their process's.
  const ApplicationServices& app = Installed<ApplicationServices>();
  if (!app.hasDesignAccess || app.hasDesignAccess())
    SetTableFormRole(table, int16_t(items[size_t(item) - 1] + 1), icon == 1);
  return true;
}

void VTableChooser::ClickRow(int32_t row, TbPoint local, const TbEventRecord&) {
  const int16_t table = TableOfRow(row);
  if (table == 0) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  for (int32_t r = fFirstRow; r < fFirstRow + fVisibleRows && r < RowCount(); ++r) DrawRow(r, r == row);
  TbSetPort(saved);
  const TbRect rect = RowRect(row);
  const int16_t iconsEnd = int16_t(rect.left + 2 * fIconWidth + kSecondIconAt);
  bool formsChanged = false;
  if (local.h < iconsEnd) {
    formsChanged = ChooseForm(row, local.h > rect.left + fIconWidth + kIconGap ? 2 : 1);
  } else {
    const uint32_t pressed = TbTickCount();
    while (TbStillDown() && TbTickCount() - pressed < kChooserNameHoldTicks) YieldToScheduler();
    // Held on the name: the input forms while a data-entry window shows a record, else the output forms.
    bool displayMode = false;
    const bool entryOpen = Installed<TableChooserServices>().entryWindowOpen(fOwner, &displayMode);
    if (TbStillDown()) formsChanged = ChooseForm(row, entryOpen && displayMode ? 1 : 2);
  }
  if (LanguageTask* task = CurrentLanguageTask(); task && (task->defaultTable != table || formsChanged))
    ChangeDefaultTable(table);
  Draw();
}

void VTableChooser::ChangeDefaultTable(int16_t table) {
  if (RecordsOnClient() && !ClientHoldsSelection(table)) ClientTakeServerSelection(table);
  const TableChooserServices& entry = Installed<TableChooserServices>();
  bool displayMode = false;
  if (entry.entryWindowOpen(fOwner, &displayMode) && !entry.switchEntryTable(fOwner, table)) return;
  // The window's switch may have run another process meanwhile: the owner's task is asked again.
  if (LanguageTask* task = CurrentLanguageTask()) task->defaultTable = table;
}

void VTableChooser::MouseDown(const TbEventRecord& event) {
  TbWindowPtr under = nullptr;
  const int16_t part = TbFindWindow(event.where, &under);
  if (under != fWindow) return;
  if (TbFrontWindow() != fWindow) TbSelectWindow(fWindow);
  if (part == kTbInGoAway) {
    if (TbTrackGoAway(fWindow, event.where)) CloseTableChooser();
    return;
  }
  if (part == kTbInDrag) {
    TbRect limits{};
    GetMainClientBounds(&limits, true);
    TbDragWindow(fWindow, event.where, &limits);
    return;
  }
  if (part == kTbInGrow) {
    const TbRect limits{int16_t(kChooserMinimumHeight), int16_t(2 * fIconWidth + kChooserListLeft + 13), 32767, 32767};
    const int32_t size = TbGrowWindow(fWindow, event.where, &limits);
    if (size != 0) {
      TbSizeWindow(fWindow, int16_t(size & 0xFFFF), int16_t(size >> 16), true);
      Layout();
      Draw();
    }
    return;
  }
  if (part != kTbInContent) return;
  TbPoint local = event.where;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  TbGlobalToLocal(&local);
  TbSetPort(saved);
  const TbRect bar = BarRect(), list = ListRect();
  if (local.h >= bar.left) return ClickBar(local);
  if (local.v < list.top || fRowHeight <= 0) return;
  const int32_t row = fFirstRow + (local.v - list.top) / fRowHeight;
  if (row < RowCount() && row < fFirstRow + fVisibleRows) ClickRow(row, local, event);
}

void VTableChooser::KeyDown(const TbEventRecord& event) {
  if ((event.message & 0xFF) != ' ' || !(event.modifiers & kTbCmdKey)) return;
  if (fFrontBefore && FindEntry(fFrontBefore)) {
    if (TbIsWindowMinimized(fFrontBefore)) TbRestoreWindow(fFrontBefore);
    TbShowWindow(fFrontBefore);
    TbSelectWindow(fFrontBefore);
  }
}

void VTableChooser::SaveRect() const {
  if (!fWindow) return;
  TbRect r{};
  TbGetWindowContentRect(fWindow, &r);
  WritePlace(r);
}

VTableChooser* TheTableChooser() {
  std::unique_ptr<VTableChooser>& chooser = Chooser();
  // A chooser whose window closed with its process is dropped without touching the window.
  if (chooser && !chooser->WindowAlive()) chooser.reset();
  return chooser.get();
}

void CloseTableChooser() {
  TheTableChooser();
  Chooser().reset();
}

void ToggleChooser() {
  if (TheTableChooser()) {
    // A minimised chooser is brought back rather than closed.
    if (TbWindowPtr w = Chooser()->Window(); w && TbIsWindowMinimized(w)) {
      TbRestoreWindow(w);
      return;
    }
    CloseTableChooser();
    return;
  }
  auto chooser = std::make_unique<VTableChooser>();
  if (chooser->Open()) Chooser() = std::move(chooser);
}

bool TakeTableChooserEvent(const TbEventRecord& event) {
  VTableChooser* chooser = TheTableChooser();
  if (!chooser || !chooser->Window()) return false;
  if (event.what == kTbMouseDown) {
    TbWindowPtr under = nullptr;
    TbFindWindow(event.where, &under);
    if (under != chooser->Window()) return false;
  } else if (event.what == kTbKeyDown || event.what == kTbAutoKey) {
    // Only its one key: the others go on to the process's form, which the user types into.
    if (TbFrontWindow() != chooser->Window() || (event.message & 0xFF) != ' ' || !(event.modifiers & kTbCmdKey))
      return false;
  } else {
    return false;
  }
  return SendWindowEvent(kChooserEvent, chooser->Window(), nullptr, reinterpret_cast<intptr_t>(&event)) != 0;
}

int16_t TableChooserWindowKindHook(TbWindowPtr window, int32_t, int16_t event, const unsigned char*, intptr_t data) {
  VTableChooser* chooser = TheTableChooser();
  if (!chooser || window != chooser->Window()) return 0;
  if (event == kWindowKindEventClose) {
    CloseTableChooser();
    return 1;
  }
  const auto* record = reinterpret_cast<const TbEventRecord*>(data);
  if (!record) return 0;
  if (event == kChooserEvent && record->what == kTbMouseDown) chooser->MouseDown(*record);
  else if (event == kChooserEvent && (record->what == kTbKeyDown || record->what == kTbAutoKey)) chooser->KeyDown(*record);
  else if (event == kWindowKindEventUpdate) chooser->Draw();
  else return 0;
  return 1;
}
