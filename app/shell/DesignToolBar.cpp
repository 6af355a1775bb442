// DesignToolBar: the strip's window is the form's own plain window, made by the dialog layer at the
// strip's place, so that one window is both the toolbar window and the dialog's. The form's buttons
// carry their action in their names; the action goes through the page's variable ("vActionDV",
// "vActionUD") as the form's own buttons would set it, and is cleared after every event.
#include "app/shell/DesignToolBar.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/shell/AnotherDatabase.h"
#include "app/shell/CompilerCommands.h"
#include "app/shell/ExecuteMethodDialog.h"
#include "app/shell/PreferencesDialog.h"
#include "design/methods/GlobalSearch.h"
#include "design/methods/ME_Find.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignToolbarMessages.h"
#include "design/structure/ExplorerWindow.h"
#include "language/core/CompilerBinding.h"
#include "platform/porting/TbFileNames.h"
#include "services/xml/SoapWizard.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr const char* kFormName = "ToolBar";
constexpr int16_t kPlainWindowType = 2;
constexpr uint32_t kUpdateTicks = 6;
constexpr int16_t kFirstProcess = 1;
constexpr int16_t kLibrariesList = 600, kLibrariesFailed = 9;

constexpr const char* kDesignAction = "vActionDV";
constexpr const char* kUserAction = "vActionUD";
constexpr const char* kSearchField = "SearchField";
constexpr const char* kSearchButton = "BtnTBsearch";
constexpr const char* kSearchKey = "BtnTBSearch_key13";
constexpr const char* kSearchPopup = "BtnTBsearchPopup";
constexpr const char* kSearchArray = "_TB_pup_Search";

constexpr TbTypeCode kMethodWindow = TbFourCC("PROC"), kFormWindow = TbFourCC("FORM"),
                     kStructureWindow = TbFourCC("STRU");

// Pairs the number at the end of a button's name with the message it posts. The same number can
// mean different things on the two pages (6 posts 'USMD' on the design page and 'DSMD' on the user
// page), so each page has its own table.
struct ActionRow {
  int32_t action;
  uint32_t message;
};

// Action 1 has no row because DesignToolbarMessage settles it from the front window before it
// looks here. 102 has none either: OnObjectEvent answers it with an error message and posts
// nothing.
const ActionRow kDesignActions[] = {
    {101, kMessageNewDatabase}, {2, kMessageOpenDatabase}, {3, TbFourCC("PRNT")},  {4, TbFourCC("UNDO")},
    {5, TbFourCC("REDO")},      {6, TbFourCC("USMD")}, {7, kMessageStructure}, {8, kMessageExplorer},
    {9, TbFourCC("TOOL")},      {10, TbFourCC("COMP")}, {11, TbFourCC("PREF")}, {104, kMessageNewTable},
    {105, kMessageNewForm},     {106, kMessageNewMethod}, {601, TbFourCC("DSMD")}, {602, TbFourCC("USMD")},
    {603, TbFourCC("MCMD")},
};

const ActionRow kUserActions[] = {
    {1, kMessageNewDatabase},  {101, kMessageNewDatabase}, {2, kMessageOpenDatabase},  {3, TbFourCC("PRNT")},
    {4, TbFourCC("UNDO")},     {5, TbFourCC("REDO")},      {6, TbFourCC("DSMD")},  {601, TbFourCC("DSMD")},
    {7, TbFourCC("QURY")},     {701, TbFourCC("QURY")},    {8, TbFourCC("SALL")},  {801, TbFourCC("SALL")},
    {9, TbFourCC("ORDR")},     {10, TbFourCC("LBLS")},     {11, TbFourCC("RPRT")}, {12, TbFourCC("CHRT")},
    {13, TbFourCC("EXEM")},    {103, TbFourCC("NREC")},    {602, TbFourCC("USMD")}, {603, TbFourCC("MCMD")},
    {702, TbFourCC("QYBE")},   {703, TbFourCC("QYMD")},    {704, TbFourCC("QYBF")}, {802, TbFourCC("SUBT")},
};

// Linear search in which the first matching row wins; callers take 0 as nothing to post.
uint32_t Lookup(const ActionRow* rows, size_t count, int32_t action) {
  for (size_t n = 0; n < count; ++n)
    if (rows[n].action == action) return rows[n].message;
  return 0;
}

std::u16string FromMac(const std::string& text) { return TbUtf8ToUtf16(TbMacRomanToUtf8(text)); }

// A history entry as the pop-up's element: at most 255 Macintosh characters.
void ToPascalMac(const std::u16string& text, unsigned char out[256]) {
  const std::string mac = TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(text));
  // The cut is made after the conversion to one-byte Macintosh text, so it cannot split a
  // character, and the length fits the count byte in front.
  const size_t length = std::min<size_t>(mac.size(), 255);
  out[0] = uint8_t(length);
  std::copy(mac.begin(), mac.begin() + std::ptrdiff_t(length), out + 1);
}

}  // namespace

// Walks the window list from its head and takes the first visible window that is neither the strip
// nor a palette. With a null strip only the visibility and palette tests remain.
TbWindowPtr FrontDocumentBeside(TbWindowPtr strip) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (w != strip && TbIsWindowVisible(w) && GetWindowKindOf(w) != kWindowKindPalette) return w;
  return nullptr;
}

// Scans the digits back from the end, then checks the prefix: "btnTBDV104" gives 104 and
// "btnTBUD13" gives 13, while "BtnTBSearch_key13" fails the prefix and gives 0. More than four
// digits also give 0, which keeps the number well inside the range of stoi.
int32_t ToolbarButtonAction(const std::string& name) {
  size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  if (digits == name.size() || name.size() - digits > 4) return 0;
  if (name.compare(0, 7, "btnTBDV") != 0 && name.compare(0, 7, "btnTBUD") != 0) return 0;
  return std::stoi(name.substr(digits));
}

uint32_t DesignToolbarMessage(int32_t action, TbWindowPtr front) {
  if (action != 1) return Lookup(kDesignActions, std::size(kDesignActions), action);
  // Action 1 creates something that suits the front window, so without a front document there is
  // nothing to post.
  if (!front) return 0;
  // The explorer is recognised by its window before the window kinds are tried, because its page
  // and not its kind decides what is created. With the methods page in front action 1 becomes a
  // new method; a page that is not listed gives a new database.
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->GetNativeWindow() == front) {
    switch (explorer->Page()) {
      case kPageTables: return kMessageNewTable;
      case kPageForms: return kMessageNewForm;
      case kPageMethods: return kMessageNewMethod;
      default: return kMessageNewDatabase;
    }
  }
  const TbTypeCode kind = WindowKindCode(front);
  if (kind == kMethodWindow) return kMessageNewMethod;
  if (kind == kFormWindow) return kMessageNewForm;
  if (kind == kStructureWindow) return kMessageNewTable;
  return kMessageNewDatabase;
}

// Answers whether the message was taken. RunMethodMessage has the first try, so a message it
// accepts does not reach the branches below.
bool CarryOutShellToolbarMessage(uint32_t message, uint16_t value) {
  if (RunMethodMessage(message, value)) return true;
  // The toolbar's compile button (value 1) and the compiler's own reports.
  if (message == kCompilerProcessMessage) {
    CompilerProcessMessage(value);
    return true;
  }
  if (message == TbFourCC("PREF")) {
    ShowPreferences(0);
    return true;
  }
  if (message == kMessageNewDatabase || message == kMessageOpenDatabase) {
    OpenOrCreateDatabase(message == kMessageNewDatabase ? kNewDatabase : kOpenDatabase);
    return true;
  }
  if (message == kMessageWebServicesWizard) {
    OpenSoapWizard();
    return true;
  }
  return false;
}

uint32_t UserToolbarMessage(int32_t action) { return Lookup(kUserActions, std::size(kUserActions), action); }

DialQ9ToolBar::DialQ9ToolBar() : ADialQ9(kFormName) { SetWindowKind(kPlainWindowType); }

bool DialQ9ToolBar::Show(const TbRect& place) {
  // The registration below needs the context of the opened form, so a failed opening has to return
  // before it.
  if (!Open(kFormName, place, false, GetWindowKind(), true)) return false;
  // Events of the strip reach the form through the dialog chain, like any modeless dialog's; the strip
  // is not activated, so the document windows keep the keyboard.
  RegisterDialog(GetContext(), ModelessEventCallback);
  return true;
}

TbWindowPtr DialQ9ToolBar::Window() const { return GetContext() ? DialogWindow(GetContext()) : nullptr; }

int16_t DialQ9ToolBar::Page() { return GetContext() ? GetDialogPage(GetContext()) : 0; }

// The array starts empty, in step with the empty fHistoryShown; the first history that is not
// empty therefore differs from it, and UpdateButtons fills the array.
void DialQ9ToolBar::BeforeOpen() { NewDialogTextArray(GetContext(), kSearchArray); }

void DialQ9ToolBar::AfterOpen() {
  DialogContext* context = GetContext();
  // Button variables of the design page are numbered 1 to 11 with 6 left out; those of the user
  // page run from 1 to 13 without a gap.
  for (int n = 1; n <= 11; ++n)
    if (n != 6) SetDialogVariableLong(context, ("btnTBDV" + std::to_string(n)).c_str(), 0);
  for (int n = 1; n <= 13; ++n) SetDialogVariableLong(context, ("btnTBUD" + std::to_string(n)).c_str(), 0);
  SetDialogVariableLong(context, kSearchButton, 0);
  SetDialogVariableLong(context, kSearchPopup, 0);
  SetDialogVariableString(context, kSearchField, std::string());
  // Disabled to match the empty array; UpdateButtons enables it as soon as there is a find
  // history.
  EnableObject(kSearchPopup, false);
}

// Copies the state of the menu item to the button. A menu that has no handle at the moment counts
// as disabled. The answer is whether the button changed, not whether it is enabled now.
bool DialQ9ToolBar::EnableByMenuItem(const char* object, int16_t menu, int16_t item) {
  TbMenuHandle handle = TbGetMenuHandle(menu);
  return SetButtonEnabled(object, handle && TbIsMenuItemEnabled(handle, item));
}

bool DialQ9ToolBar::SetButtonEnabled(const char* object, bool enabled) {
  unsigned char name[256];
  CopyCStringToPascal(object, name);
  // Leaving an object alone when its state is already right lets UpdateButtons gather the answers
  // and skip the redraw when nothing differs.
  if (IsDialogObjectEnabled(GetContext(), name) == enabled) return false;
  EnableObject(object, enabled);
  return true;
}

// The refresh runs outside the form's events, so nothing else shows what it changed; the strip is
// drawn again only when a button's state or the history did change.
void DialQ9ToolBar::ShowChangedButtons(bool changed) {
  if (!changed || !GetContext()) return;
  // The two calls belong together; with one of them removed the dialog would no longer be released
  // as often as it is retained.
  RetainDialog(GetContext());
  ReleaseDialog(GetContext());
}

// Works in three steps: the time limit, the page (on a full update), then the buttons of the
// environment that the front window belongs to. The buttons follow the front window and not the
// page shown, so for a front window of the design environment the design buttons are set even when
// the page is left alone.
void DialQ9ToolBar::UpdateButtons(bool full) {
  const uint32_t now = TbTickCount();
  // The distance is taken in either direction, so a tick count that has wrapped round does not
  // block the refresh: with fLastUpdate 0xFFFFFFFE and now 3 it is 4294967291, far above the
  // limit.
  const uint32_t since = now > fLastUpdate ? now - fLastUpdate : fLastUpdate - now;
  // fUpdatedOnce lets the first call through even when the tick count is still below 6 and
  // fLastUpdate is 0.
  if (fUpdatedOnce && since < kUpdateTicks) return;
  fUpdatedOnce = true;
  fLastUpdate = now;
  DialogContext* context = GetContext();
  if (!context) return;
  TbWindowPtr front = FrontDocumentBeside(Window());
  const int16_t owner = front ? GetWindowOwner(front) : 0;
  // Owner 0 means that there is no front window, so it must not match a DesignProcessNumber of 0,
  // which means no design process. A method editor window counts as design whichever process owns
  // it.
  const bool design = (owner != 0 && owner == DesignProcessNumber()) || IsMethodEditorWindow(front);
  if (full) {
    // A front window of some other process gives 0 and leaves the page as it is. Comparing with
    // the page shown avoids going to the same page again at each refresh.
    const int16_t wanted = design ? kDesignToolbarPage : owner == kFirstProcess ? kUserToolbarPage : 0;
    if (wanted != 0 && GetDialogPage(context) != wanted) GotoDialogPage(context, wanted);
  }
  if (!design) {
    // Outside the design environment the buttons are set on a full update only.
    if (!full) return;
    bool changed = EnableByMenuItem("btnTBUD4", 1701, 1);
    // Joined with |= and not with ||, because each call sets its own button; a short circuit would
    // leave the later buttons stale after the first change.
    changed |= EnableByMenuItem("btnTBUD5", 1701, 2);
    changed |= EnableByMenuItem("btnTBUD9", 1800, 9);
    changed |= EnableByMenuItem("btnTBUD11", 1801, 1);
    changed |= EnableByMenuItem("btnTBUD10", 1801, 2);
    changed |= EnableByMenuItem("btnTBUD12", 1801, 3);
    changed |= EnableByMenuItem("btnTBUD13", 1703, 3);
    ShowChangedButtons(changed);
    return;
  }
  bool changed = EnableByMenuItem("btnTBDV10", 1600, 7);
  changed |= EnableByMenuItem("btnTBDV4", 1500, 1);
  changed |= EnableByMenuItem("btnTBDV5", 1500, 2);
  changed |= EnableByMenuItem("btnTBDV3", 1400, 11);
  const std::vector<std::u16string>& history = TheMethodEditorState().findHistory;
  changed |= SetButtonEnabled(kSearchPopup, !history.empty());
  // The pop-up is rebuilt only when the history differs from the copy kept of what it shows. Array
  // elements count from 1, so history[0] goes to element 1.
  if (history != fHistoryShown) {
    NewDialogTextArray(context, kSearchArray);
    unsigned char text[256];
    for (size_t n = 0; n < history.size(); ++n) {
      ToPascalMac(history[n], text);
      SetDialogArrayElementText(context, kSearchArray, int32_t(n + 1), text);
    }
    fHistoryShown = history;
    changed = true;
  }
  ShowChangedButtons(changed);
}

bool DialQ9ToolBar::RunSearch() {
  // The field's text as typed, also while it is still being edited.
  unsigned char typed[256] = {0};
  GetObjectText(kSearchField, typed);
  const std::string text(reinterpret_cast<const char*>(typed + 1), typed[0]);
  if (text.empty()) return false;
  // The text goes to two places in two encodings: as UTF-16 to the find text of the method
  // editors, and as the field's Macintosh bytes to the settings of the global search.
  SetFindText(FromMac(text));
  TheGlobalSearchSettings().text = text;
  return true;
}

// Turns a press into a message posted to another process, so the work is not done here. The search
// objects are matched by name first, then the numbered buttons of the page shown; a name without
// an action number comes out as 0 and posts nothing on the user page.
void DialQ9ToolBar::OnObjectEvent(const std::string& name) {
  DialogContext* context = GetContext();
  const int16_t page = Page();
  const int16_t design = DesignProcessNumber();
  if (page == kDesignToolbarPage && name == kSearchButton) {
    // The search button posts its message without copying the field's text; only the Return key,
    // the field and the pop-up's array go through RunSearch.
    if (design) PostProcessMessage(design, kMessageGlobalSearch, 0);
  } else if (page == kDesignToolbarPage && (name == kSearchKey || name == kSearchField || name == kSearchArray)) {
    // RunSearch stands first so that the typed text is kept even when no design process is there
    // to receive the message.
    if (RunSearch() && design) PostProcessMessage(design, kMessageSearch, 0);
  } else if (name == kSearchPopup) {
  } else if (page == kDesignToolbarPage) {
    SetDialogVariableLong(context, kDesignAction, ToolbarButtonAction(name));
    const int32_t action = GetDialogVariableLong(context, kDesignAction);
    if (action == 102) {
      // The object libraries are not part of this program: the failure message is all there is.
      ShowListMessage(kLibrariesList, kLibrariesFailed);
    } else if (const uint32_t message = DesignToolbarMessage(action, FrontDocumentBeside(Window())); message && design) {
      // Only action 10, the compile button, sends the value 1, which CarryOutShellToolbarMessage
      // hands on to CompilerProcessMessage.
      PostProcessMessage(design, message, action == 10 ? 1 : 0);
    }
  } else if (page == kUserToolbarPage) {
    SetDialogVariableLong(context, kUserAction, ToolbarButtonAction(name));
    if (const uint32_t message = UserToolbarMessage(GetDialogVariableLong(context, kUserAction)))
      PostProcessMessage(kFirstProcess, message, 0);
  }
  // Clearing both variables keeps a later event from finding an old action. The design variable is
  // touched on its own page only, the user variable on any page.
  if (page == kDesignToolbarPage) SetDialogVariableLong(context, kDesignAction, 0);
  SetDialogVariableLong(context, kUserAction, 0);
}

void DialQ9ToolBar::MenuCommand(int16_t menu, int16_t item, uint16_t) {
  // The menu goes in the high 16 bits and the item in the low: menu 1500, item 2 gives 98304002.
  // The cast to uint16_t keeps the sign bits of a negative item out of the menu's half.
  ShellMenuChoice((int32_t(menu) << 16) | uint16_t(item));
}

bool DialQ9ToolBar::HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                                      bool enabledActive) {
  // An event without an object gives an empty name, which the click test below turns away.
  const std::string name = objectName ? std::string(reinterpret_cast<const char*>(objectName + 1), objectName[0])
                                      : std::string();
  if (kind == kEventClickKind && !name.empty()) OnObjectEvent(name);
  // Return in the search field stands for the form's Return button of the field.
  if (kind == kEventKeyKind && name == kSearchField && event && (event->message & 0xFF) == '\r')
    OnObjectEvent(kSearchKey);
  // The base class gets the event whatever the strip has done with it.
  return ADialQ9::HandleDialogEvent(event, objectName, kind, enabledActive);
}

// The toolbar is never ended by its objects.
int32_t DialQ9ToolBar::HandleObject(int16_t, const unsigned char*, bool, bool* ended) {
  if (ended) *ended = false;
  return 0;
}
