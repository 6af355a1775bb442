// DesignCommands: the menus and tool commands reach the editors here so that whatever they open runs in
// the design process, whose loop hands those windows their events.
#include "design/structure/DesignCommands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/connection/RecordLayout.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/methods/CompilerWindow.h"
#include "design/methods/GlobalSearchWindow.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/DesignToolbarMessages.h"
#include "design/structure/DesignWindowMenu.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/ExplorerItems.h"
#include "design/structure/StructurePrinting.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureWindow.h"
#include "language/commands/ToolkitCommandServices.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageSemaphores.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VQ9MenuBar.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/values/PStrings.h"

namespace {

// Carries out design commands, each a 32-bit number with the menu in its high word and the item in
// its low word. DoDesignMenuCommand runs one at once in the design process; from elsewhere it
// leaves it in the structure state, where RunPendingDesignCommand picks it up. Around this, the
// code keeps the design menu bar in step with the window in front, stores and reopens each user's
// window set, saves tables and editors, and runs a command file found beside the structure. The
// functions for the bar do nothing outside the design process, where DesignBar returns null.
constexpr size_t kCommandRecordBytes = 4;
constexpr std::uintmax_t kMostCommandFileBytes = 64 * 1024;  // a handful of records; more is no command file
constexpr int16_t kMostWindowSetEntries = 512;
constexpr int16_t kVersionTexts = 400, kVersionRefused = 12;
constexpr int16_t kOldestSilentVersion = 9;
// A client that never lets the save's semaphore go must not hold this one's designer for ever.
constexpr int32_t kSemaphoreTries = 600;
constexpr unsigned char kSaveSemaphore[] = "\x0E" "zzzzz_creform";
// The explorer's menu: items 1 to 8 open these pages.
constexpr int16_t kMenuPages[] = {kPageGroups,   kPageTables,   kPageForms,      kPageMethods,
                                  kPageCommands, kPageConstants, kPageComponents, kPageTrash};
constexpr int16_t kUserProcess = 1;

StructureState& State() { return CurrentStructureState(); }

int16_t UserNumber() { return Installed<ApplicationServices>().currentUserId(); }

void StructureToFront() {
  if (TbWindowPtr w = TheStructureView().window) {
    TbShowWindow(w);
    TbSelectWindow(w);
  }
}

MethodEditor* EditorOfWindow(TbWindowPtr window) {
  for (MethodEditor* editor : TheMethodEditorState().openEditors)
    if (editor->GetNativeWindow() == window) return editor;
  return nullptr;
}

// The design loop opens the explorer between its events. An open one only comes to the front on the
// page.
void OpenExplorerLater(int16_t page) {
  // The explorer object can exist while its window is closed, so both are checked.
  const bool open = TheExplorer() && TheExplorer()->IsOpen();
  if (RunningInDesignProcess() && !open) PostProcessMessage(CurrentProcessNumber(), kMessageExplorer, uint16_t(page));
  else OpenExplorer(page);
}

void CloseFrontWindow() {
  TbWindowPtr front = TbFrontWindow();
  if (!front) return;
  if (front == TheStructureView().window) {
    // The structure window is hidden rather than closed, which lets StructureToFront show it
    // again; the other kinds of window are really closed.
    TbHideWindow(front);
  } else if (TheExplorer() && front == TheExplorer()->GetNativeWindow()) {
    CloseExplorer();
  } else if (MethodEditor* editor = EditorOfWindow(front)) {
    editor->Close(true);
  } else if (IsLayoutWindow(front)) {
    CloseLayoutWindowOf(front);
  } else if (ACompilerWindow* compiler = OpenCompilerWindow(); compiler && front == compiler->GetNativeWindow()) {
    CloseCompilerWindow();
  }
}

bool ExplorerMenuCommand(int16_t item) {
  // Items 0 and 10 name no page and pass 0. Items 1 to 8 index the table from zero, so item 3
  // opens kMenuPages[2], the forms; item 9 and anything above 10 are refused.
  if (item == 0 || item == 10) {
    OpenExplorerLater(0);
    return true;
  }
  if (item < 1 || item > int16_t(std::size(kMenuPages))) return false;
  OpenExplorerLater(kMenuPages[item - 1]);
  return true;
}

}  // namespace

// Asking has an effect: the layout window in front becomes the current one, so that
// CurrentLayoutEditor below answers for it. The properties window also counts as the form editor
// being in front.
bool FormEditorInFront() {
  TbWindowPtr front = TbFrontWindow();
  // The form menus serve the editor in front, however it came there.
  MakeLayoutWindowCurrent(front);
  return front && CurrentLayoutEditor() && (IsLayoutWindow(front) || front == PropertiesWindow());
}

bool DoDesignCommand(int32_t command) {
  // The four named commands are first rewritten as menu and item, so that they take the same path
  // as a choice from the menus.
  switch (command) {
    case kCommandNewForm: command = DesignCommand(kDesignNewMenu, 4); break;
    case kCommandNewMethod: command = DesignCommand(kDesignNewMenu, 5); break;
    case kCommandOpenForm: command = DesignCommand(kDesignOpenMenu, 4); break;
    case kCommandOpenMethod: command = DesignCommand(kDesignOpenMenu, 5); break;
    default: break;
  }
  // For example 0x00050004 splits into menu 5 and item 4.
  const int16_t menu = int16_t(command >> 16), item = int16_t(command & 0xFFFF);
  switch (menu) {
    case kDesignFileMenu:
      switch (item) {
        case 4: CloseFrontWindow(); return true;
        case 5: CloseAllDesignWindows(); return true;
        case 6:
        case 7: SaveAllTables(true); return true;
        case 11: PrintStructureCommand(); return true;
        case 13:
          // The window set has to be saved before anything closes, since CurrentWindowSet lists
          // just the windows that are open at that moment, the explorer among them.
          SaveAllTables(false);
          SaveWindowSet();
          QuitDesign();
          CloseExplorer();
          return true;
        default: return false;
      }
    case kDesignEditMenu:
      // Undo and Redo: the form editor's steps while one of its windows is in front.
      if ((item == 1 || item == 2) && FormEditorInFront()) {
        if (!UndoLayoutEditing(item == 1)) TbSysBeep(5);
        UpdateDesignMenus();
        return true;
      }
      if (item == 10) {
        OpenGlobalSearch();
        return true;
      }
      if (item == 15) {
        // The service may be unset, and the structure is redrawn only when the preferences report
        // true.
        if (auto show = Installed<ApplicationServices>().showPreferencesPage; show && show(0)) InvalidateStructure();
        return true;
      }
      return false;
    case kDesignModeMenu:
      // The design mode is already on when this runs, so the command counts as done.
      if (item == 1) return true;
      if (item == 2 || item == 3) {
        // With Shift held the design is also quit; otherwise it keeps running behind the user
        // process.
        if (VSystem::IsShiftKeyDown()) QuitDesign();
        ShowUserProcess();
        return true;
      }
      return false;
    case kDesignToolsMenu:
      if (item != 3) return false;
      StructureToFront();
      return true;
    case kDesignNewMenu:
      if (item == 3) {
        StructureToFront();
        NewTable(nullptr, nullptr);
        return true;
      }
      if (item == 4) return CarryOutDesignMessage(kMessageNewForm, 0);
      if (item == 5) {
        NewProjectMethod(true);
        return true;
      }
      return false;
    // Without the choice dialogs the explorer offers the forms or the project methods to open.
    case kDesignOpenMenu:
      if (item == 1) return Installed<DesignToolbarServices>().carryOut(kMessageOpenDatabase, 0);
      if (item == 4 || item == 5) {
        OpenExplorerLater(item == 4 ? kPageForms : kPageMethods);
        return true;
      }
      return false;
    case kFormEditorMenu:
    case kPagesMenu:
    case kDisplayMenu: {
      // The three menus act on the current layout editor, so the window in front has to be made
      // current before the item is carried out.
      MakeLayoutWindowCurrent(TbFrontWindow());
      const bool done = menu == kFormEditorMenu ? DoFormMenuCommand(item)
                        : menu == kPagesMenu    ? DoPagesMenuCommand(item)
                                                : DoDisplayMenuItem(item);
      if (done) UpdateDesignMenus();
      return done;
    }
    case kExplorerMenu: return ExplorerMenuCommand(item);
    case kDesignWindowMenu: return ActivateWindowsMenuItem(item);
    default: return false;
  }
}

// True means carried out or, from another process, left for the design process to run. In that
// second case the design is started first if need be. The state has room for one command, so a
// later one takes the place of one still waiting.
bool DoDesignMenuCommand(int32_t command) {
  if (RunningInDesignProcess()) return DoDesignCommand(command);
  if (!DesignProcessRunning()) {
    const auto& app = Installed<ApplicationServices>();
    // An access service that is not installed refuses nobody.
    if (app.hasDesignAccess && !app.hasDesignAccess()) return false;
    if (!EnterDesign() || !DesignProcessRunning()) return false;
  }
  State().pendingCommand = command;
  return true;
}

void RunPendingDesignCommand() {
  if (!RunningInDesignProcess()) return;
  // The slot is cleared before the command runs, so a command that lets other code run in the
  // meantime is not carried out a second time.
  if (const int32_t command = std::exchange(State().pendingCommand, 0)) DoDesignCommand(command);
}

// The buttons send four-character codes, most of which are turned into the matching menu command.
// The value matters to TOOL alone.
bool DoDesignToolCommand(uint32_t code, uint16_t value) {
  switch (code) {
    case TbFourCC("CLEX"): CloseExplorer(); return true;
    case TbFourCC("DSMD"): return DoDesignCommand(DesignCommand(kDesignModeMenu, 1));
    case TbFourCC("USMD"): return DoDesignCommand(DesignCommand(kDesignModeMenu, 2));
    case TbFourCC("MCMD"): return DoDesignCommand(DesignCommand(kDesignModeMenu, 3));
    case TbFourCC("MAGC"): return DoDesignCommand(kCommandOpenMethod);
    // The toolkit at the page the button asks (0 the page used last).
    case TbFourCC("TOOL"): RunToolkitHoldingUsers(int16_t(value)); return true;
    case TbFourCC("QUIT"): return DoDesignCommand(DesignCommand(kDesignFileMenu, 13));
    case TbFourCC("cALL"): CloseAllDesignWindows(); return true;
    case TbFourCC("sALL"):
      SaveAllTables(true);
      SaveWindowSet();
      return true;
    case TbFourCC("PRNT"):
      // Printing needs the explorer or the structure window in front; with any other window the
      // command is refused.
      if (ExplorerInFront()) return DoDesignCommand(DesignCommand(kDesignFileMenu, 11));
      if (TbFrontWindow() != TheStructureView().window) return false;
      PrintStructureCommand();
      return true;
    default: (void)value; return false;
  }
}

// The design menu bar

// The design process's own bar object: its menus show whenever one of its windows is in front.
VQ9MenuBar* DesignBar() { return RunningInDesignProcess() ? GetProcessMenuBar(CurrentProcessNumber()) : nullptr; }

void InstallDesignMenuBar() {
  VQ9MenuBar* own = DesignBar();
  if (!own) return;
  // The program's own menus, whatever file the process has current.
  const int16_t kept = TbCurResFile();
  if (const int16_t program = TbOpenModuleResFile(); program >= 0) TbUseResFile(program);
  TbHandle bar = FindMenuBarResource(kDesignMenuBar);
  for (int16_t number : MenuNumbers(bar)) {
    // A menu already in the bar is kept, so installing again adds no duplicates.
    if (own->GetMenuHandle(number)) continue;
    if (TbMenuHandle menu = MenuFromResource(number)) own->InsertMenu(menu, 0);
  }
  if (bar) TbReleaseResource(bar);
  TbUseResFile(kept);
  // The items get their states before the bar is installed and drawn, so it does not first appear
  // with the states from the resources.
  UpdateDesignMenus();
  own->Install();
  TbDrawMenuBar();
}

void RemoveDesignMenuBar() {
  VQ9MenuBar* own = DesignBar();
  if (!own) return;
  // Counting down keeps the positions of the menus still to be removed unchanged.
  for (int16_t n = own->CountMenus(); n >= 1; --n) own->DisposeMenu(TbGetMenuID(own->GetNthMenu(n)));
}

namespace {

// What the band shows of the bar's menus: their items' texts, enabled states and marks.
std::string ShownStates(VQ9MenuBar& bar) {
  // The result is used only for comparing two moments, never shown or parsed.
  std::string states;
  for (int16_t n = 1; n <= bar.CountMenus(); ++n) {
    TbMenuHandle menu = bar.GetNthMenu(n);
    if (!menu) continue;
    states += std::to_string(TbGetMenuID(menu)) + (TbIsMenuEnabled(menu) ? "+" : "-");
    for (int16_t item = 1; item <= TbCountMenuItems(menu); ++item) {
      unsigned char text[256];
      TbGetMenuItemText(menu, item, text);
      // The length byte goes in with the text, so the end of one item cannot be taken for the
      // start of the next. A disabled "Cut" adds the byte 3, the three letters, a minus and its
      // mark.
      states.append(reinterpret_cast<const char*>(text), size_t(text[0]) + 1);
      states += TbIsMenuItemEnabled(menu, item) ? '+' : '-';
      states += char(TbGetMenuItemMark(menu, item));
    }
  }
  return states;
}

}  // namespace

void UpdateDesignMenus() {
  VQ9MenuBar* own = DesignBar();
  if (!own) return;
  // The band shows the menus as they stood when it was last drawn: drawn again when they changed.
  const std::string before = ShownStates(*own);
  TbWindowPtr front = TbFrontWindow();
  const bool structure = front && front == TheStructureView().window;
  if (TbMenuHandle file = own->GetMenuHandle(kDesignFileMenu)) {
    // The structure prints; the other windows print from their own menus.
    if (structure) TbEnableMenuItem(file, 11);
    else TbDisableMenuItem(file, 11);
  }
  if (TbMenuHandle tools = own->GetMenuHandle(kDesignToolsMenu)) TbCheckMenuItem(tools, 3, structure);
  BuildWindowsMenu(own->GetMenuHandle(kDesignWindowMenu));
  // The form menu shows while a form editor's windows are in front, and the edit menu undoes its steps.
  const bool formEditor = FormEditorInFront();
  if (TbMenuHandle edit = own->GetMenuHandle(kDesignEditMenu)) {
    // Without a form editor in front this stays null, which disables both items below.
    LayoutEditor* layout = formEditor ? CurrentLayoutEditor() : nullptr;
    // The items name the step they take back or do again ("Undo Left").
    for (int16_t item : {int16_t(1), int16_t(2)}) {
      const bool undo = item == 1;
      const bool can = layout && (undo ? layout->CanUndo() : layout->CanRedo());
      const std::string title = UndoMenuText(layout, undo);
      unsigned char text[256];
      text[0] = uint8_t(std::min<size_t>(title.size(), 255));
      std::memcpy(text + 1, title.data(), text[0]);
      unsigned char shown[256];
      TbGetMenuItemText(edit, item, shown);
      // The comparison includes the length byte, so texts of different lengths differ at once, and
      // the item is rewritten only when its title has really changed.
      if (std::memcmp(shown, text, size_t(text[0]) + 1) != 0) TbSetMenuItemText(edit, item, text);
      if (can) TbEnableMenuItem(edit, item);
      else TbDisableMenuItem(edit, item);
    }
  }
  // A method editor in front enables the file and edit items its document carries out; without one
  // they stand as the menus' resources give them (Save on, Revert and the edit items off).
  MethodEditor* methodEditor = EditorOfWindow(front);
  const ME_EditorView* view = methodEditor ? methodEditor->ActiveView() : nullptr;
  // One item that a method editor decides on, with the state it takes when no method editor is in
  // front.
  struct DocumentItem {
    int16_t menu, item;
    bool otherwise;
  };
  static constexpr DocumentItem kDocumentItems[] = {
      {kDesignFileMenu, 6, true},   {kDesignFileMenu, 8, false}, {kDesignEditMenu, 4, false},
      {kDesignEditMenu, 5, false},  {kDesignEditMenu, 6, false}, {kDesignEditMenu, 7, false},
      {kDesignEditMenu, 8, false},  {kDesignEditMenu, 1, false}, {kDesignEditMenu, 2, false},
      {kDesignFileMenu, 11, false}};
  for (const DocumentItem& entry : kDocumentItems) {
    TbMenuHandle handle = own->GetMenuHandle(entry.menu);
    // Undo, Redo and Print are the form editor's and the structure's when no method editor is in front.
    const bool others = entry.menu == kDesignFileMenu ? entry.item == 11 : entry.item <= 2;
    if (!handle || (!view && others)) continue;
    const bool on = view ? view->CommandEnabled(MenuCommand(entry.menu, entry.item)) : entry.otherwise;
    if (on) TbEnableMenuItem(handle, entry.item);
    else TbDisableMenuItem(handle, entry.item);
  }
  // The form menu, the pages menu and the display menu, before the windows menu.
  for (int16_t number : {int16_t(kFormEditorMenu), kPagesMenu, kDisplayMenu}) {
    TbMenuHandle menu = own->GetMenuHandle(number);
    if (formEditor && !menu) {
      const int16_t kept = TbCurResFile();
      if (const int16_t program = TbOpenModuleResFile(); program >= 0) TbUseResFile(program);
      menu = MenuFromResource(number);
      TbUseResFile(kept);
      if (menu) {
        own->InsertMenu(menu, kDesignWindowMenu);
        TbDrawMenuBar();
      }
    } else if (!formEditor && menu) {
      own->DisposeMenu(number);
      // The handle is no longer valid after the disposal, and null keeps the updates below away
      // from it.
      menu = nullptr;
      TbDrawMenuBar();
    }
    if (menu && number == kFormEditorMenu) UpdateFormMenu(menu);
    else if (menu && number == kPagesMenu) UpdatePagesMenu(menu);
    else if (menu) UpdateDisplayMenu(menu);
  }
  // Redrawing only on a difference spares the band a redraw on each call that changes nothing.
  if (ShownStates(*own) != before) TbDrawMenuBar();
}

// Window sets

std::vector<WindowSetEntry> CurrentWindowSet() {
  std::vector<WindowSetEntry> set;
  // The walk goes from the front window to the back, and RestoreWindowSet relies on that order.
  // Hidden windows are left out, as are forms without a positive resource number, which could not
  // be reopened by number.
  for (TbWindowPtr w = TbFrontWindow(); w; w = TbGetNextWindow(w)) {
    if (!TbIsWindowVisible(w)) continue;
    if (MethodEditor* editor = EditorOfWindow(w)) {
      set.push_back({kSetMethodEditor, editor->Document().MethodNumber()});
    } else if (LayoutEditor* layout = LayoutEditorOfWindow(w); layout && layout->ResourceNumber() > 0) {
      set.push_back({kSetFormEditor, layout->ResourceNumber()});
    }
  }
  // The explorer has no object number, so -1 stands in its place; its entry comes last whatever
  // its position among the windows.
  if (TheExplorer() && TheExplorer()->IsOpen()) set.push_back({kSetExplorer, -1});
  return set;
}

std::vector<WindowSetEntry> ReadWindowSet() {
  std::vector<WindowSetEntry> set;
  // The resource is a two-byte count followed by four bytes for each entry: the kind, one byte
  // that is skipped, and a two-byte number. Each user has a set under the user's own number.
  TbHandle h = Get1PseudoResource(kWindowSetType, UserNumber());
  if (!h || !*h || TbGetHandleSize(h) < 2) return set;
  int16_t count = 0;
  std::memcpy(&count, *h, 2);
  // The count is the file's: never more entries than the bytes hold.
  const int32_t held = (TbGetHandleSize(h) - 2) / 4;
  count = int16_t(std::clamp<int32_t>(count, 0, std::min<int32_t>(held, kMostWindowSetEntries)));
  for (int16_t i = 0; i < count; ++i) {
    const char* at = *h + 2 + 4 * i;
    WindowSetEntry entry;
    entry.kind = uint8_t(at[0]);
    std::memcpy(&entry.number, at + 2, 2);
    set.push_back(entry);
  }
  return set;
}

void SaveWindowSet() {
  if (TbWindowPtr w = TheStructureView().window) {
    TbRect r{};
    TbGetWindowContentRect(w, &r);
    const int16_t words[4] = {r.top, r.left, r.bottom, r.right};
    // A stored place of exactly 8 bytes is overwritten where it is; one of another size is removed
    // and added anew.
    if (TbHandle old = Get1PseudoResource(kStructureWindowPlaceType, UserNumber()); old && TbGetHandleSize(old) == 8) {
      std::memcpy(*old, words, sizeof words);
      ChangedPseudoResource(old);
    } else {
      if (old) RemovePseudoResourceById(kStructureWindowPlaceType, UserNumber(), true);
      AddNewPseudoResource(words, sizeof words, kStructureWindowPlaceType, UserNumber());
    }
  }
  // The old set goes before the option is looked at, so a structure that keeps no window sets is
  // not left with a stale one. The structure window's place above is saved in either case.
  RemovePseudoResourceById(kWindowSetType, UserNumber(), true);
  uint16_t options = 0;
  if (TbHandle head = StructureHead(); head && *head && TbGetHandleSize(head) >= kHeadOptions + 2)
    std::memcpy(&options, *head + kHeadOptions, 2);
  if (options & kOptionNoWindowSet) return;
  std::vector<WindowSetEntry> set = CurrentWindowSet();
  // This is the same limit that ReadWindowSet applies, so a set that was written is read back
  // whole.
  if (set.size() > size_t(kMostWindowSetEntries)) set.resize(size_t(kMostWindowSetEntries));
  // Filling with zeros gives the skipped byte of each entry a fixed value. Three entries take 2 +
  // 4 * 3 = 14 bytes.
  std::vector<char> bytes(2 + 4 * set.size(), 0);
  const int16_t count = int16_t(set.size());
  std::memcpy(bytes.data(), &count, 2);
  for (size_t i = 0; i < set.size(); ++i) {
    bytes[2 + 4 * i] = char(set[i].kind);
    std::memcpy(bytes.data() + 2 + 4 * i + 2, &set[i].number, 2);
  }
  AddNewPseudoResource(bytes.data(), int32_t(bytes.size()), kWindowSetType, UserNumber());
}

void RestoreWindowSet() {
  StructureState& s = State();
  // The flag stays on across the yields below, so other code can ask RestoringWindowSet whether
  // windows are opening because of the restore.
  s.restoringWindows = true;
  const std::vector<WindowSetEntry> set = ReadWindowSet();
  // The set runs from front to back, so it is opened from its end: the window that was in front is
  // opened last and comes out on top.
  for (auto entry = set.rbegin(); entry != set.rend(); ++entry) {
    // The other processes get turns between two windows.
    YieldToScheduler();
    YieldToScheduler();
    switch (entry->kind) {
      case kSetFlowchart:
      case kSetMethodEditor: OpenMethodByNumber(entry->number, entry->kind); break;
      case kSetFormEditor: OpenFormByNumber(entry->number); break;
      case kSetExplorer: OpenExplorerLater(0); break;
      default: break;  // the toolkit and the list editor are not part of this program
    }
  }
  s.restoringWindows = false;
}

bool RestoringWindowSet() { return State().restoringWindows; }

std::vector<WindowSetEntry> RunCommandFile(const std::string& structurePath) {
  std::vector<WindowSetEntry> opened;
  // An empty path means the one remembered from an earlier call.
  if (!structurePath.empty()) State().commandFilePath = structurePath;
  const std::filesystem::path path = State().commandFilePath + ".cmd";
  std::error_code error;
  if (State().commandFilePath.empty() || !std::filesystem::is_regular_file(path, error)) return opened;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::vector<char> bytes;
  // A file over the limit is not read, which leaves no records to run, but it is still removed
  // below.
  if (!error && size <= kMostCommandFileBytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The file goes before the access check and before the first command, so a refused file does not
  // wait for the next call, and a command that leads back here does not find it again.
  std::filesystem::remove(path, error);
  const auto& app = Installed<ApplicationServices>();
  if (app.hasDesignAccess && !app.hasDesignAccess()) return opened;
  // Each record is a two-byte command and a two-byte number; 1 opens a method, 0 a form, and other
  // values are passed over. A rest shorter than four bytes is ignored, so 10 bytes give two
  // records. The result lists the objects that did open.
  for (size_t at = 0; at + kCommandRecordBytes <= bytes.size(); at += kCommandRecordBytes) {
    int16_t command = 0, number = 0;
    std::memcpy(&command, bytes.data() + at, 2);
    std::memcpy(&number, bytes.data() + at + 2, 2);
    if (command == 1 && OpenMethodByNumber(number, kSetMethodEditor)) opened.push_back({kSetMethodEditor, number});
    if (command == 0 && OpenFormByNumber(number)) opened.push_back({kSetFormEditor, number});
  }
  return opened;
}

// Saving

void SaveTableDescriptor(TbHandle descriptor) {
  // A descriptor shorter than its fixed head is left alone, because the fields read below lie in
  // that head.
  if (!descriptor || !*descriptor || TbGetHandleSize(descriptor) < kTableDescriptorHeadSize) return;
  char before[3] = {(*descriptor)[kDescriptorHasTexts], (*descriptor)[kDescriptorHasSubtables], 0};
  int16_t size = 0;
  std::memcpy(&size, *descriptor + kDescriptorFixedSize, 2);
  // The layout is computed in place, so the two flags and the fixed size are copied beforehand and
  // read again through the handle afterwards. The descriptor is marked as changed only if one of
  // them differs, and an unaffected table causes no write.
  ComputeRecordLayout(descriptor);
  int16_t after = 0;
  std::memcpy(&after, *descriptor + kDescriptorFixedSize, 2);
  if (before[0] != (*descriptor)[kDescriptorHasTexts] || before[1] != (*descriptor)[kDescriptorHasSubtables] ||
      size != after)
    MarkDescriptorChanged(descriptor);
}

void SaveAllTables(bool) {
  // The semaphore is tried up to kSemaphoreTries times, with a turn for the other processes
  // between tries. If it never comes free, the save goes ahead without it.
  int32_t tries = 0;
  bool held = false;
  while (!(held = !TestAndSetSemaphore(kSaveSemaphore, 0)) && ++tries < kSemaphoreTries) YieldToScheduler();
  for (int16_t table = 1; table <= DescriptorTableCount(); ++table) SaveTableDescriptor(TableDescriptor(table));
  // Only a semaphore taken here is released; after giving up it still belongs to someone else.
  if (held) ClearSemaphore(kSaveSemaphore);
  SaveOpenMethodEditors();
  for (LayoutEditor* layout : OpenLayoutEditors()) layout->SaveForm();
  if (TheExplorer() && TheExplorer()->IsOpen()) SaveExplorerState();
  // The file is updated last so that it takes in what the tables, the editors and the explorer
  // have just stored.
  UpdatePseudoResFile(CurPseudoResFile());
}

void CloseAllDesignWindows() {
  if (TheExplorer() && TheExplorer()->IsOpen()) CloseExplorer();
  CloseAllLayoutWindows();
  // Each editor's own process ends its window once its save is through.
  const std::vector<MethodEditor*> editors = TheMethodEditorState().openEditors;
  for (MethodEditor* editor : editors) editor->Close(true);
  // The wait ends after 20 turns, so an editor whose save takes longer does not hold up the
  // command.
  for (int pass = 0; pass < 20 && !TheMethodEditorState().openEditors.empty(); ++pass) YieldToScheduler();
  StructureToFront();
}

// Accepts kStructureVersion and nothing else. A missing or too short head and versions up to 9 are
// refused without a word, leaving any message to the caller; for the remaining versions an alert
// is shown first.
bool CheckStructureVersion(TbHandle head) {
  if (!head || !*head || TbGetHandleSize(head) <= kHeadVersion) return false;
  const uint8_t version = uint8_t((*head)[kHeadVersion]);
  if (version == kStructureVersion) return true;
  if (version <= kOldestSilentVersion) return false;
  unsigned char text[256];
  GetIndexedString(text, kVersionTexts, kVersionRefused);
  // The built-in sentence serves when the text resource is missing or empty, so the alert is never
  // blank.
  if (text[0] == 0) ToPString("This structure was made by another version of the program and cannot be opened.", text);
  ShowAttentionAlert(text);
  return false;
}

// A counter that is missing or shorter than four bytes reads as 0.
int32_t StructureCounter() {
  TbHandle h = Get1PseudoResource(kStructureCounterType, 0);
  int32_t value = 0;
  if (h && *h && TbGetHandleSize(h) >= 4) std::memcpy(&value, *h, 4);
  return value;
}

void BumpStructureCounter() {
  TbHandle h = Get1PseudoResource(kStructureCounterType, 0);
  // A missing or short counter is replaced by 1, which is one more than the 0 that
  // StructureCounter returns for it, so callers see a normal step.
  if (!h || !*h || TbGetHandleSize(h) < 4) {
    if (h) RemovePseudoResourceById(kStructureCounterType, 0, true);
    const int32_t first = 1;
    AddNewPseudoResource(&first, 4, kStructureCounterType, 0);
    return;
  }
  int32_t value = 0;
  std::memcpy(&value, *h, 4);
  ++value;
  std::memcpy(*h, &value, 4);
  // The bytes were changed directly in the handle, so the file has to be told, or the new value
  // would not be written.
  ChangedPseudoResource(h);
}

// Ends a running design once the current user has no access to it; without an access service the
// design stays open.
void CloseDesignWithoutAccess() {
  if (!DesignProcessRunning()) return;
  const auto& app = Installed<ApplicationServices>();
  if (app.hasDesignAccess && !app.hasDesignAccess()) QuitDesign();
}

void ShowUserProcess() {
  // The process may already have ended, so it is checked before being brought to the front.
  if (ProcessIsAlive(kUserProcess)) BringProcessToFront(kUserProcess);
}

void CloseObjectEditors(int16_t codeNumber) {
  // Zero means that the object has no method, so there is no editor to look for.
  if (codeNumber == 0) return;
  if (MethodEditor* editor = FindMethodEditor(codeNumber)) editor->Close(true);
}

// Goes through the objects and, by calling itself, through their members to any depth. An object
// without a method is passed over by CloseObjectEditors, but its members are still visited.
void CloseContainedObjectEditors(const std::vector<StoredObject>& objects) {
  for (const StoredObject& object : objects) {
    CloseObjectEditors(object.objectMethod);
    CloseContainedObjectEditors(object.members);
  }
}
