#include "design/formeditor/PropertiesWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int16_t kDocumentProc = 8;
constexpr int32_t kPropertiesWindowReference = -31;
constexpr int16_t kWindowWidth = 280, kWindowHeight = 420;

FormEditorState& State() { return TheFormEditorState(); }

std::string Std(const VString& text) {
  char buffer[512] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

VStr<255> MacText(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.c_str(), kCharSetMac);
  return text;
}

bool IsTextProperty(int32_t property) {
  return property == kPropFormTitle || property == kPropKindName || property == kPropObjectName ||
         property == kPropVariableName;
}

// A whole number typed into an edit row; false for anything else.
bool ParseNumber(const std::string& text, int32_t* number) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const long value = std::strtol(begin, &end, 10);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  if (*end != '\0' || value < -32768 || value > 32767) return false;
  *number = int32_t(value);
  return true;
}

}  // namespace

PropertiesPanel::PropertiesPanel(VFrame* parent, const VShape* shape, LayoutEditor* editor)
    : VView(parent, shape), fEditor(editor) {
  // The rows' commands first: each row's control binds to the command of its property number.
  if (VResourceFile* file = ProgramResourceFile()) fCommands.Load(*file, kPropertyCommandSet);
  const VRect place(0, 0, std::max<int32_t>(GetWidth(), 1), std::max<int32_t>(GetHeight(), 1));
  fList = new PropertyList(this, &place);
  fList->ShowAllThemes(kDisplayApplicable);
  fList->ApplyStateBlock(GetPropertyListState());
  fList->SetVisible(true);
  fList->RequestFocus();
}

PropertiesPanel::~PropertiesPanel() { PropertiesPanel::PrepareToClose(); }

// Closing deletes the children: the list's state is kept first.
void PropertiesPanel::PrepareToClose() {
  if (fList) SetPropertyListState(fList->StateBlock(GetPropertyListState()));
  fList = nullptr;
  VView::PrepareToClose();
}

void PropertiesPanel::SetEditor(LayoutEditor* editor) {
  fEditor = editor;
  Refresh();
}

void PropertiesPanel::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, mode);
  if (fList) fList->SetSize(width, height, mode);
}

VCommand* PropertiesPanel::GetCommand(int32_t number) {
  if (VCommand* command = fCommands.GetCommand(number)) return command;
  return VView::GetCommand(number);
}

int32_t PropertiesPanel::CountSelectedObjects() const { return fEditor ? fEditor->CountSelectedObjects() : 0; }

void PropertiesPanel::ForEachSelectedObject(const std::function<void(const LayoutObject&)>& visit) const {
  if (fEditor) fEditor->ForEachSelectedObject([&](LayoutObject& object) { visit(object); });
}

int16_t PropertiesPanel::GetFormPropertyState(int32_t property) const {
  return fEditor ? fEditor->GetFormPropertyState(property) : 0;
}

bool PropertiesPanel::IsUserModeEditor() const { return fEditor && fEditor->UserMode(); }

void PropertiesPanel::Idle(bool mouseDown) {
  VView::Idle(mouseDown);
  if (fRefreshPending) Refresh();
}

void PropertiesPanel::Refresh() {
  fRefreshPending = false;
  if (!fList) return;
  fLoading = true;
  fList->Update(this, true, false);
  LoadValues();
  fLoading = false;
  fList->Invalidate(kRedrawLater);
}

void PropertiesPanel::LoadValues() {
  for (TruePropertyDisplayer* row : fList->AllRows()) {
    if (!row->Shown() || !row->GetControl()) continue;
    VCommand* command = row->GetControl()->GetCommand();
    if (!command) continue;
    const PropertyValue value = fEditor ? fEditor->GetPropertyOfSelection(row->GetPropertyNumber()) : PropertyValue();
    if (value.IsNull()) {
      command->ClearValue(nullptr, kRedrawLater);
    } else if (dynamic_cast<DropDownPropertyDisplayer*>(row)) {
      if (VArrayValue* choices = command->GetValueArray()) choices->SetCurrentElement(value.number);
      command->SelectChoice(nullptr, value.number, kRedrawLater);
    } else if (value.kind == PropertyValue::Kind::kText) {
      command->SetText(nullptr, MacText(value.text), kRedrawLater);
    } else if (dynamic_cast<EditPropertyDisplayer*>(row)) {
      command->SetText(nullptr, MacText(std::to_string(value.number)), kRedrawLater);
    } else {
      command->SetLong(nullptr, value.number, kRedrawLater);
    }
    row->UpdateFromCommand(*command, !CanEditForm());
  }
}

void PropertiesPanel::HandlePropertyCommand(const VCommand& command) {
  if (!fEditor) return;
  const int32_t property = command.GetNumber();
  TruePropertyDisplayer* row = fList ? fList->RowOfProperty(property) : nullptr;
  PropertyValue value;
  VStr<255> text;
  command.GetValueText(text);
  if (property == kPropShortcutButton) {
    const bool changed = fEditor->EditShortcutOfVariable();
    fRefreshPending = true;
    if (changed && onChanged) onChanged();
    return;
  }
  if (HoldsNoValue(command)) {
    return;
  } else if (row && dynamic_cast<DropDownPropertyDisplayer*>(row)) {
    const int32_t choice = command.FindChoiceIndex(nullptr);
    if (choice <= 0) return;
    value = PropertyValue::Number(choice);
  } else if (IsTextProperty(property)) {
    value = PropertyValue::Text(Std(text));
  } else if (row && dynamic_cast<EditPropertyDisplayer*>(row)) {
    int32_t number = 0;
    if (!ParseNumber(Std(text), &number)) {
      // What cannot be a number leaves the objects as they were and the row shows their value again.
      TbSysBeep(5);
      fRefreshPending = true;
      return;
    }
    value = PropertyValue::Number(number);
  } else {
    value = PropertyValue::Number(command.GetLong());
  }
  const bool changed = fEditor->SetPropertyOfSelection(property, value);
  // The rows are made again at the next idle pass: the control that sent the change is still at work.
  fRefreshPending = true;
  if (changed && onChanged) onChanged();
}

intptr_t PropertiesPanel::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code >= kFirstFormProperty && code <= kLeastPropertySetSize && !fLoading && AsControl(sender)) {
    if (VCommand* command = GetCommand(code)) HandlePropertyCommand(*command);
    return 1;
  }
  return VView::SendMessage(sender, code, parameter);
}

// The window

namespace {

void ShowWindowFor(LayoutEditor* editor) {
  FormEditorState& s = State();
  TbRect bounds{60, 720, int16_t(60 + kWindowHeight), int16_t(720 + kWindowWidth)};
  if (s.window && TbIsWindow(s.window)) {
    TbRect content{};
    TbGetWindowContentRect(s.window, &content);
    bounds = TbRect{content.top, int16_t(content.right + 8), int16_t(content.top + kWindowHeight),
                    int16_t(content.right + 8 + kWindowWidth)};
  }
  static const unsigned char kTitle[] = "\x0AProperties";
  s.propertiesWindow =
      NewProcessWindow(bounds, false, kTitle, true, kDocumentProc, kTbInFrontOfAll, true, kPropertiesWindowReference);
  if (!s.propertiesWindow) return;
  s.propertiesHost = new VWindow(nullptr, s.propertiesWindow);
  const VRect place(0, 0, kWindowWidth, kWindowHeight);
  s.propertiesPanel = new PropertiesPanel(s.propertiesHost, &place, editor);
  s.propertiesPanel->SetSize(kWindowWidth, kWindowHeight, kRedrawNone);
  s.propertiesPanel->SetVisible(true);
  s.propertiesPanel->onChanged = [] { RefreshLayoutWindow(); };
  s.propertiesPanel->Refresh();
  s.propertiesHost->TakeFocus();
  s.propertiesHasKeys = false;
  s.propertiesPanel->Invalidate(kRedrawLater);
}

}  // namespace

void OpenPropertiesWindow() {
  if (IsPropertiesWindowShown()) return;
  ShowWindowFor(CurrentLayoutEditor());
}

void ClosePropertiesWindow() {
  FormEditorState& s = State();
  if (s.propertiesPanel) {
    s.propertiesPanel->PrepareToClose();
    delete s.propertiesPanel;
  }
  s.propertiesPanel = nullptr;
  delete s.propertiesHost;
  s.propertiesHost = nullptr;
  if (s.propertiesWindow && TbIsWindow(s.propertiesWindow)) TbDisposeWindow(s.propertiesWindow);
  s.propertiesWindow = nullptr;
  s.propertiesHasKeys = false;
}

void TogglePropertiesWindow() {
  if (IsPropertiesWindowShown()) ClosePropertiesWindow();
  else OpenPropertiesWindow();
}

bool IsPropertiesWindowShown() { return State().propertiesPanel != nullptr; }
TbWindowPtr PropertiesWindow() { return State().propertiesWindow; }
PropertiesPanel* ThePropertiesPanel() { return State().propertiesPanel; }

void RefreshPropertiesWindow() {
  FormEditorState& s = State();
  if (!s.propertiesPanel) return;
  if (s.propertiesPanel->Editor() != CurrentLayoutEditor()) s.propertiesPanel->SetEditor(CurrentLayoutEditor());
  else s.propertiesPanel->Refresh();
}

void PropertiesWindowIdle() {
  if (VWindow* host = State().propertiesHost) host->IdleAll(false);
}

bool TakePropertiesWindowEvent(const TbEventRecord& event) {
  FormEditorState& s = State();
  if (!s.propertiesWindow || !s.propertiesHost) return false;
  switch (event.what) {
    case 0:
      // The event stays the other windows' too.
      PropertiesWindowIdle();
      return false;
    case kTbMouseDown:
    case kTbMouseUp: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      // The keyboard follows the last press: in this window, or in the editor's.
      if (event.what == kTbMouseDown) s.propertiesHasKeys = under == s.propertiesWindow;
      if (under != s.propertiesWindow) return false;
      if (event.what == kTbMouseUp) {
        VClic clic(event, s.propertiesWindow);
        s.propertiesHost->HandleClick(clic);
        return true;
      }
      if (TbFrontWindow() != under) TbSelectWindow(under);
      if (!s.propertiesHost->IsInActiveWindow()) s.propertiesHost->TakeFocus();
      if (part == kTbInGoAway) {
        if (TbTrackGoAway(under, event.where)) ClosePropertiesWindow();
      } else if (part == kTbInDrag) {
        VClic clic(event, s.propertiesWindow);
        s.propertiesHost->DragWindow(clic);
      } else if (part == kTbInContent) {
        VClic clic(event, s.propertiesWindow);
        clic.CountClicks();
        s.propertiesHost->HandleClick(clic);
      }
      return true;
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      if (!s.propertiesHasKeys) return false;
      VKeySwitch key(event, 0);
      s.propertiesHost->HandleKey(key);
      return true;
    }
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) != s.propertiesWindow) return false;
      PaintWindowUpdate(s.propertiesHost);
      return true;
    default:
      return false;
  }
}
