// The method editor window. Its dialog runs in a language process of its own, so the window is modeless
// for the rest of the program; the messages of the design windows' manager reach the editor object from
// any process, since every process runs on the one thread. A close saves first and is refused while a
// line cannot be stored, so that no edit is lost with the window.
#include "design/methods/MethodEditor.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "design/methods/CParser.h"
#include "design/methods/CTipInfo.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/CompilerWindow.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MacroFiles.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/ME_Find.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/ME_PlugIn.h"
#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr char kFormName[] = "method_editor";
constexpr char kAreaName[] = "editor";
constexpr char kErrorVariable[] = "vError";
constexpr char kLockVariable[] = "me_lock";
constexpr char kRunLockVariable[] = "me_lock_run";
constexpr char kRunButton[] = "me_tb_1";
constexpr char kRunKind[] = "me_tb_run";
constexpr char kSearchField[] = "me_SearchFieldW";
constexpr int16_t kRunKindTexts = 6602;
enum : int32_t { kRunInDebugger = 2, kRunInNewProcess = 3, kRunInNewProcessInDebugger = 4 };
// The toolbar's pop-ups of the macros and of the clipboard history: their arrays, element k the
// name of macro k - 1 or the start of history entry k - 1.
constexpr char kMacroButton[] = "me_tb_4", kMacroList[] = "_me_macro";
constexpr char kClipboardButton[] = "me_tb_5", kClipboardList[] = "_me_clipboard";
constexpr size_t kClipboardListText = 63;
// The toolbar's clipboard slots: buttons "me_tb_6" to "me_tb_14" for slots 0 to 8, each with its text.
constexpr int kFirstSlotButton = 6, kSlotButtons = 9;
constexpr size_t kSlotTextLimit = 255;
constexpr int16_t kDocumentWindowType = 5;
// Opened as a document window, not a modal dialog: a modal one lies in a layer above the document
// windows, where every window brought forward or clicked (the explorer, the debugger) stays behind it.
constexpr int16_t kDocumentWindowKind = 0;
constexpr int16_t kTitleStrip = 18;
constexpr int16_t kToolbarHeight = 56;
constexpr int16_t kErrorLineHeight = 22;
constexpr int16_t kMargin = 4;
constexpr int16_t kDefaultLeft = 60, kDefaultTop = 60, kDefaultWidth = 760, kDefaultHeight = 506;
constexpr uint32_t kEditorSlice = 6;
constexpr uint32_t kEditorStack = 1024 * 1024;
constexpr int32_t kTitleLimit = 255;
constexpr int16_t kBeep = 1;
constexpr int16_t kSaveSettingsItem = 21;
std::string Mac(const std::u16string& text) { return TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(text)); }
std::u16string FromMac(const std::string& text) { return TbUtf8ToUtf16(TbMacRomanToUtf8(text)); }

// The process of one editor window: the method it was asked to open, its window run until it closes.
void RunEditorProcess() {
  DesignWindowRecord record;
  record.objectNumber = std::exchange(TheMethodEditorState().pendingOpen, int16_t(0));
  record.line = std::exchange(TheMethodEditorState().pendingLine, 0);
  LanguageProcessStarted();
  MethodEditorWindowProc(&record, kDesignOpen, nullptr, nullptr);
}

// The slot of a toolbar slot button, -1 for any other object.
int SlotOfButton(const std::string& name) {
  for (int slot = 0; slot < kSlotButtons; ++slot)
    if (name == "me_tb_" + std::to_string(kFirstSlotButton + slot)) return slot;
  return -1;
}

}  // namespace

MethodEditor::MethodEditor(DesignWindowRecord& record)
    : VDialQ9(nullptr, kFormName, true), fRecord(record), fDocument(this, record.context, false) {
  record.editor = this;
  TheMethodEditorState().openEditors.push_back(this);
  InitPanels();
}

MethodEditor::~MethodEditor() {
  // The editor views of an editor whose run ended without closing (its process stopped) go before
  // the document they are views of.
  DeleteOpenPanels();
  DisposePanels();
  auto& open = TheMethodEditorState().openEditors;
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
  fRecord.editor = nullptr;
}

bool MethodEditor::OpenAndRun(const std::string& title) {
  if (!fDocument.Load(fRecord.objectNumber)) {
    fRecord.openFailed = true;
    return false;
  }
  SetTitle(title.empty() ? fDocument.Name() : title);
  if (fRecord.line > 0 && fDocument.SelectLine(fRecord.line)) fDocument.RevealSelection();
  int16_t rect[4] = {};
  TbRect content{kDefaultTop, kDefaultLeft, int16_t(kDefaultTop + kDefaultHeight), int16_t(kDefaultLeft + kDefaultWidth)};
  if (fDocument.LoadWindowRect(rect)) content = TbRect{rect[0], rect[1], rect[2], rect[3]};
  // A document window lies under the design toolbar: its title and run buttons come down below it.
  KeepTitleBelowToolbar(&content, kTitleStrip);
  SetWindowBounds(content.left, content.top, int16_t(content.right - content.left), int16_t(content.bottom - content.top));
  SetWindowType(kDocumentWindowType, true, true, true);
  SetHorizontallyResizable(true);
  SetVerticallyResizable(true);
  Open(0, kDocumentWindowKind);
  return true;
}

ME_EditorView* MethodEditor::ActiveView() const { return fDocument.ActiveView(); }

bool MethodEditor::BindAreas() {
  BindAreaCallback(kAreaName);
  BindPanelAreas();
  return true;
}

VPlugIn* MethodEditor::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (VPlugIn* splitter = CreatePanelArea(areaName, data)) return splitter;
  if (areaName != kAreaName || fPlugIn) return nullptr;
  TakePendingTableName();
  fPlugIn = new ME_PlugIn(this, data ? data->name : nullptr, data, fDocument);
  return fPlugIn;
}

bool MethodEditor::BeforeOpen() {
  ClearTextArray(kSearchField);
  RefillSearchField();
  return true;
}

void MethodEditor::RefillSearchField() {
  // The text being typed or last searched for stays in the field.
  const std::string text = GetComboText(*this, kSearchField);
  SetTextArray(kSearchField, FindHistoryTexts());
  SetComboText(*this, kSearchField, text);
}

void MethodEditor::ShowSlotTexts() {
  if (!IsOpen()) return;
  const auto& slots = TheMethodEditorState().clipboardSlots;
  for (int slot = 0; slot < kSlotButtons; ++slot) {
    const std::string variable = "me_tb_content_" + std::to_string(kFirstSlotButton + slot);
    SetVariableText(variable.c_str(), Mac(slots[size_t(slot)].substr(0, kSlotTextLimit)));
  }
  std::vector<std::string> history;
  for (const std::u16string& entry : TheMethodEditorState().clipboardHistory)
    history.push_back(Mac(ME_PlainText(entry).substr(0, kClipboardListText)));
  SetTextArray(kClipboardList, history);
}

void MethodEditor::ShowMacroNames() {
  if (!IsOpen()) return;
  std::vector<std::string> names;
  if (const ME_MacroArray* macros = TheMacros())
    for (int32_t k = 0; const ME_Macro* macro = macros->MacroAt(k); ++k)
      names.push_back(Mac(std::u16string(macro->name.GetText(), size_t(macro->name.GetLength()))));
  SetTextArray(kMacroList, names);
}

void MethodEditor::SlotsChanged() {
  // The slots are shared: every window shows them as they are now.
  for (MethodEditor* editor : TheMethodEditorState().openEditors) editor->ShowSlotTexts();
}

void MethodEditor::Activated() {
  ShowSlotTexts();
  ShowMacroNames();
}

void MethodEditor::SearchFieldChanged() {
  ME_EditorView* view = ActiveView();
  const std::u16string text = FindTextFromMac(GetComboText(*this, kSearchField));
  if (view && !text.empty() && !SearchFromField(*view, text)) TbSysBeep(kBeep);
  RefillSearchField();
}

bool MethodEditor::AfterOpen() {
  fRecord.window = GetNativeWindow();
  // Over the design environment the editor works under the design menus, which its document enables,
  // not under a dialog's edit-only bar.
  if (TbGetMenuHandle(kFileMenu)) SetWindowMenuBarFlag(fRecord.window, false);
  FillFromResource(kRunKind, TbFourCC("STR#"), kRunKindTexts);
  SetVariableLong(kRunKind, 1);
  ShowSlotTexts();
  ShowMacroNames();
  SetVariableLong(kLockVariable, fDocument.IsLocked() ? 0 : 1);
  // A form or object method runs with its form, a database method or a trigger when its event comes:
  // none of them has a run of its own ("me_lock_run" tells the form's objects so).
  const bool runnable = fDocument.Context() == nullptr && fDocument.HasProjectName();
  SetVariableLong(kRunLockVariable, runnable ? 0 : 1);
  EnableObject(kRunButton, runnable);
  EnableObject("me_tb_19", fDocument.HasProjectName());
  SetVariableText(kErrorVariable, fDocument.ErrorText());
  if (fListsShown) ReadSettings();
  OfferPanelDrags();
  RefillPanels();
  Layout();
  FocusObject(kAreaName);
  if (ME_EditorView* view = ActiveView()) view->RequestFocus();
  return true;
}

bool MethodEditor::SavedForClose() {
  if (fDropChanges) return true;
  const int16_t outcome = fDocument.Save();
  fRecord.refused = outcome != kSaveDone && outcome != kSaveNothingToDo;
  return !fRecord.refused;
}

bool MethodEditor::CanCancel(const std::string&, int16_t) { return SavedForClose(); }
bool MethodEditor::CanAccept(const std::string&, int16_t) { return SavedForClose(); }

void MethodEditor::Close(bool save) {
  if (!save) {
    fDropChanges = true;
    fDocument.SetDirty(false);
  }
  if (IsOpen()) Cancel();
}

void MethodEditor::ObjectClicked(const std::string& name, int16_t) {
  ME_EditorView* view = ActiveView();
  const int slot = SlotOfButton(name);
  if (name == kRunButton) {
    const int32_t kind = GetVariableLong(kRunKind);
    fDocument.Run(kind == kRunInDebugger || kind == kRunInNewProcessInDebugger,
                  kind == kRunInNewProcess || kind == kRunInNewProcessInDebugger);
  } else if (slot >= 0) {
    if ((RoutedModifiers() & kTbShiftKey) != 0 || VSystem::IsShiftKeyDown()) fDocument.StoreSlot(slot);
    else fDocument.PasteSlot(slot);
  } else if (name == kSearchField) {
    SearchFieldChanged();
    return;
  } else if (name == "me_tb_2" && view) {
    FindCommand(*view);
  } else if (name == "me_tb_15") {
    fDocument.CollapseAll();
  } else if (name == "me_tb_16") {
    fDocument.ExpandAll();
  } else if (name == "me_tb_18") {
    fDocument.Relock();
  } else if (name == "me_tb_19" && fDocument.HasProjectName()) {
    ShowMethodProperties(fDocument.MethodNumber(), this);
  } else if (name == kMacroButton) {
    ReloadMacrosIfChanged();
    ShowMacroNames();
    PopUpList(kMacroButton, kMacroList, kMacroChoice, fDocument.IsEditable());
  } else if (name == kClipboardButton) {
    ShowSlotTexts();
    PopUpList(kClipboardButton, kClipboardList, kHistoryChoice, true);
  } else {
    PanelObjectClicked(name);
  }
  const bool toolbar = name.rfind("me_tb_", 0) == 0;
  if (!toolbar) RefreshListArray();
  // A click gives the button the form's focus: the keys go back to the method text, as the
  // editor's shortcuts are its own.
  if (toolbar && IsOpen()) FocusObject(kAreaName);
  if (view) view->RequestFocus();
}

void MethodEditor::ObjectDoubleClicked(const std::string& name, int16_t, TbPoint) {
  // The typing goes on in the editor after an insertion.
  if (PanelObjectDoubleClicked(name)) {
    FocusObject(kAreaName);
    if (ME_EditorView* view = ActiveView()) view->RequestFocus();
  }
}

std::vector<std::string> MethodEditor::ListShown(const char* list) {
  std::vector<std::string> texts;
  for (int32_t k = 1; k <= GetArraySize(list); ++k) texts.push_back(GetArrayElementText(list, int16_t(k)));
  return texts;
}

void MethodEditor::PopUpList(const char* button, const char* list, int32_t firstChoice, bool allowed) {
  // Item k of the list stands for element k - 1 of what it shows; empty elements are not offered.
  std::vector<int32_t> choices;
  std::vector<std::string> texts;
  const std::vector<std::string> elements = ListShown(list);
  for (size_t k = 0; k < elements.size(); ++k) {
    if (elements[k].empty()) continue;
    choices.push_back(firstChoice + int32_t(k));
    texts.push_back(ME_MenuEntryText(FromMac(elements[k])));
  }
  ME_EditorView* view = ActiveView();
  if (!view || !allowed || choices.empty()) {
    TbSysBeep(kBeep);
    return;
  }
  const TbRect place = GetObjectRect(button);
  const TbRect window = GetWindowBounds();
  const int32_t choice =
      ME_PopUpChoices(choices, texts, {}, 0, int16_t(window.top + place.bottom), int16_t(window.left + place.left));
  if (choice != 0) view->DoChoice(choice);
}

void MethodEditor::Layout() {
  int16_t width = 0, height = 0;
  GetWindowSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  const int16_t areaBottom = int16_t(std::max<int>(kToolbarHeight + 50, height - kErrorLineHeight - kMargin));
  // The panels take the band between the toolbar and the error line; the editor what they leave.
  const int16_t editorRight = LayoutPanels(width, kToolbarHeight, areaBottom, fResizing);
  MoveObject(kAreaName, TbRect{kToolbarHeight, kMargin, areaBottom, editorRight});
  MoveObject(kErrorVariable, TbRect{int16_t(areaBottom + 2), kMargin, int16_t(height - kMargin), int16_t(width - kMargin)});
}

void MethodEditor::GetFormWindowSizeLimits(int16_t* minWidth, int16_t* minHeight) {
  *minWidth = ME_Document::kMinWindowWidth;
  *minHeight = ME_Document::kMinWindowHeight;
}

void MethodEditor::WindowResized(int16_t) {
  int16_t width = 0, height = 0, minWidth = 0, minHeight = 0;
  GetWindowSize(&width, &height);
  GetFormWindowSizeLimits(&minWidth, &minHeight);
  if (width > 0 && height > 0 && (width < minWidth || height < minHeight))
    ResizeWindow(std::max(width, minWidth), std::max(height, minHeight));
  fResizing = true;
  Layout();
  fResizing = false;
}

void MethodEditor::DoUndo() {
  if (ME_EditorView* view = ActiveView()) view->DoCommand(::MenuCommand(kEditMenu, 1));
}
void MethodEditor::DoCut() {
  if (ME_EditorView* view = ActiveView()) view->DoCommand(::MenuCommand(kEditMenu, 4));
}
void MethodEditor::DoCopy() {
  if (ME_EditorView* view = ActiveView()) view->DoCommand(::MenuCommand(kEditMenu, 5));
}
void MethodEditor::DoPaste() {
  if (ME_EditorView* view = ActiveView()) view->DoCommand(::MenuCommand(kEditMenu, 6));
}
void MethodEditor::DoClear() {
  if (ME_EditorView* view = ActiveView()) view->DoCommand(::MenuCommand(kEditMenu, 7));
}
void MethodEditor::DoSelectAll() {
  if (ME_EditorView* view = ActiveView()) view->DoCommand(::MenuCommand(kEditMenu, 8));
}

void MethodEditor::MenuCommand(int16_t menu, int16_t item) {
  if (menu == kMethodMenu && item == kSaveSettingsItem) {
    SaveSettings();
    return;
  }
  ME_EditorView* view = ActiveView();
  // What the editor does not take is the design environment's (the explorer's menu, Close, Save All...).
  if (!view || !view->DoCommand(::MenuCommand(menu, item))) Installed<CompilerWindowServices>().designMenuChoice(menu, item);
}

void MethodEditor::SetErrorText(const std::string& text) {
  if (IsOpen()) SetVariableText(kErrorVariable, text);
}

void MethodEditor::SetLockShown(bool unlocked) {
  if (IsOpen()) SetVariableLong(kLockVariable, unlocked ? 1 : 0);
}

void MethodEditor::GetWindowRect(int16_t rect[4]) {
  if (!IsOpen()) return;
  const TbRect bounds = GetWindowBounds();
  rect[0] = bounds.top, rect[1] = bounds.left, rect[2] = bounds.bottom, rect[3] = bounds.right;
}

void MethodEditor::UpdateMenus() {
  if (!IsOpen()) return;
  EnableObject("me_tb_18", !fDocument.IsLocked());
  // The design menus' file and edit items follow the document in front.
  Installed<CompilerWindowServices>().updateDesignMenus();
}

void MethodEditor::RefreshPanel() {
  if (ME_EditorView* view = ActiveView()) view->Invalidate(kRedrawLater);
}

int32_t MethodEditorWindowProc(DesignWindowRecord* record, int16_t message, unsigned char* text, const TbEventRecord* event) {
  if (!record) return 0;
  MethodEditor* editor = record->editor;
  switch (message) {
    case kDesignOpen: {
      if (editor) return 1;
      auto owned = std::make_unique<MethodEditor>(*record);
      const std::string title = text ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string();
      owned->OpenAndRun(title);
      return record->openFailed ? 0 : 1;
    }
    case kDesignClose:
    case kDesignCloseWithoutSaving:
      if (editor) editor->Close(message == kDesignClose);
      return 1;
    case kDesignSave:
      if (editor) {
        const int16_t outcome = editor->Document().Save();
        record->refused = outcome != kSaveDone && outcome != kSaveNothingToDo;
      }
      return 1;
    case kDesignShowLine:
      if (editor) editor->BringToFront();
      return 1;
    case kDesignFind:
      if (editor && text && editor->ActiveView()) {
        std::u16string wanted;
        for (int i = 1; i <= text[0]; ++i) wanted += char16_t(text[i]);
        const ME_Selection kept = editor->Document().Selection();
        editor->Document().SetSelection(0, 0);
        if (!SearchFromField(*editor->ActiveView(), wanted)) editor->Document().SetSelection(kept.start, kept.end);
      }
      return 1;
    case kDesignCommand:
      if (editor && event && editor->ActiveView()) {
        const uint32_t message32 = event->message;
        const TbTypeCode code = message32;
        if (code == TbFourCC("PRNT")) editor->ActiveView()->DoCommand(MenuCommand(kFileMenu, 11));
        else if (code == TbFourCC("UNDO")) editor->ActiveView()->DoCommand(MenuCommand(kEditMenu, 1));
        else if (code == TbFourCC("REDO")) editor->ActiveView()->DoCommand(MenuCommand(kEditMenu, 2));
      }
      return 1;
    case kDesignTitle:
      if (editor && text) {
        const std::string title = Mac(ME_PlainText(editor->Document().GetSelectedText())).substr(0, kTitleLimit);
        text[0] = uint8_t(title.size());
        std::memcpy(text + 1, title.data(), title.size());
      }
      return 1;
    default:
      return 0;
  }
}

int16_t OpenMethodEditor(int16_t methodNumber, int32_t line) {
  if (MethodEditor* open = FindMethodEditor(methodNumber)) {
    if (line > 0 && open->Document().SelectLine(line)) open->Document().RevealSelection();
    open->BringToFront();
    return 0;
  }
  TheMethodEditorState().pendingOpen = methodNumber;
  TheMethodEditorState().pendingLine = line;
  static const unsigned char kName[] = "\x0DMethod editor";
  return NewLanguageProcess(RunEditorProcess, int32_t(kEditorSlice), int32_t(kEditorStack), kName, 0, 0);
}

bool SaveOpenMethodEditors() {
  bool all = true;
  for (MethodEditor* editor : TheMethodEditorState().openEditors) {
    const int16_t outcome = editor->Document().Save();
    all = all && (outcome == kSaveDone || outcome == kSaveNothingToDo);
  }
  return all;
}

MethodEditor* FindMethodEditor(int16_t methodNumber) {
  for (MethodEditor* editor : TheMethodEditorState().openEditors)
    if (editor->Document().MethodNumber() == methodNumber) return editor;
  return nullptr;
}

bool IsMethodEditorWindow(TbWindowPtr window) {
  if (!window) return false;
  for (MethodEditor* editor : TheMethodEditorState().openEditors)
    if (editor->GetNativeWindow() == window) return true;
  return false;
}
