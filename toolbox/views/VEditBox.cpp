/*
 * Moves text between a command's value and a temporary editor. TakeFocus creates the editor from
 * the command's text, keys and clicks are passed to it, and Commit writes its text back and asks
 * the command's handler to accept it. LoseFocus deletes the editor, after which Draw shows the
 * command's value directly. EnsureCommandValue must come before any step that relies on the value
 * being text.
 */
#include "toolbox/views/VEditBox.h"

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/EditFrameServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VEditFrame.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kEditFont = 5;
constexpr int32_t kBeamCursor = 1;
constexpr int32_t kKindText = 8;
constexpr int16_t kReturnKey = 13;
constexpr int16_t kEnterKey = 152;
constexpr int32_t kFirstEditCommand = 1;
constexpr int32_t kLastEditCommand = 7;

// 'XEDT': command, left, top, width, height (longs), the text in 32 bytes, the filter kind at 54.
enum : int32_t { kCommandAt = 0, kLeftAt = 4, kTopAt = 8, kWidthAt = 12, kHeightAt = 16, kTextAt = 20, kFilterAt = 54 };
// One less than the 32 bytes the field takes up in the template.
constexpr int32_t kTextMax = 31;

}  // namespace

// The common base of the template constructor and Clone; it binds no command.
VEditBox::VEditBox(VFrame* parent) : VControl(parent, 0) {
  SetCursorId(kBeamCursor);
  SetEnabled(true);
  Refresh(kRedrawNone);
}

VEditBox::VEditBox(VFrame* parent, VPainter*, VResourceFile* file, int16_t templateId, int32_t commandNumber)
    : VEditBox(parent) {
  SetTemplateId(templateId);
  // A nonzero number from the caller wins over the template's, and it is bound even when the
  // template is not found.
  if (commandNumber) BindCommand(commandNumber);
  const ControlTemplate data(file, TbFourCC("XEDT"), templateId);
  if (!data.IsFound()) return;
  if (!commandNumber) BindCommand(data.GetLong(kCommandAt));
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(data.GetLong(kWidthAt), data.GetLong(kHeightAt), kRedrawNone);
  VText text;
  data.GetText(kTextAt, kTextMax, text);
  VFrame::SetText(text);
  SetInputFilter(NewInputFilter(data.GetShort(kFilterAt)));
}

VEditBox::~VEditBox() {
  // The editor goes first because it only borrows the filter deleted next.
  DeleteEditor(nullptr);
  delete fFilter;
}

// The field is cleared before LoseFocus is called, so messages sent back meanwhile are not
// forwarded to an editor on its way out.
void VEditBox::DeleteEditor(VFrame* newFocus) {
  if (!fEditor) return;
  VEditFrame* editor = fEditor;
  fEditor = nullptr;
  editor->LoseFocus(newFocus);
  delete editor;
}

void VEditBox::SetInputFilter(VObject* filter) {
  // Setting the same filter again must do nothing, or the delete below would free the one being
  // installed.
  if (filter == fFilter) return;
  delete fFilter;
  fFilter = filter;
  if (fEditor) fEditor->SetInputFilter(filter, false);
}

void VEditBox::SetSize(int32_t width, int32_t height, int16_t mode) {
  VControl::SetSize(width, height, mode);
  if (!fEditor) return;
  // A 100 by 20 box gives a 96 by 16 editor at (2, 2), leaving two pixels of border all round.
  // CreateEditor uses the same inset, so change both together.
  fEditor->SetPosition(2, 2, mode);
  fEditor->SetSize(width - 4, height - 4, mode);
}

void VEditBox::Draw(VPainter& painter) {
  painter.SetFontByNumber(kEditFont);
  const uint8_t mode = GetDrawMode();
  if (mode > kDrawNeutral) return;
  if (mode == kDrawNeutral) {
    DrawLookElement(painter, kElementTextField, kElementNormal, nullptr, nullptr, nullptr);
    return;
  }
  VCommand* command = GetCommand();
  if (!IsCommandEnabled()) {
    DrawLookElement(painter, kElementTextField, kElementDisabled, nullptr, nullptr, nullptr);
  } else if (fEditor) {
    // The editor is reloaded only after a value change; otherwise a plain repaint would overwrite
    // what is being typed.
    if (TakeValueChanged()) {
      EnsureCommandValue();
      VText text;
      command->GetValueText(text);
      fEditor->SetText(text);
    }
    DrawLookElement(painter, kElementTextField, kElementNormal, nullptr, nullptr, nullptr);
  } else {
    EnsureCommandValue();
    const VValueSingle* value = command->GetValue();
    // A value that is still not text after the conversion, or is missing, is drawn as a disabled,
    // empty field.
    if (value && value->GetValueKind() == kKindText) {
      VText text;
      command->GetValueText(text);
      DrawLookElement(painter, kElementTextField, kElementNormal, &text, nullptr, nullptr);
    } else {
      DrawLookElement(painter, kElementTextField, kElementDisabled, nullptr, nullptr, nullptr);
    }
  }
  TakeValueChanged();
}

void VEditBox::SetVisible(bool visible) {
  // An unchanged state returns early so that the focus is kept. A real change, whether hiding or
  // showing, makes a focused box give it up.
  if (visible == GetVisibleFlag()) return;
  VControl::SetVisible(visible);
  if (!IsFocused()) return;
  StoreFocused(false);
  SendMessage(this, kMsgLoseFocus, 0);
}

bool VEditBox::MouseDown(VClic& clic) {
  if (!IsEnabled() || !IsCommandEnabled()) return true;
  if (!IsFocused()) RequestFocus();
  // The focus may be refused, for instance when another edit box rejects its commit; the press is
  // then swallowed.
  if (!fEditor || !IsFocused()) return true;
  VClic inEditor(clic);
  inEditor.Offset(-fEditor->GetX(), -fEditor->GetY());
  return fEditor->MouseDown(inEditor);
}

int16_t VEditBox::HandleKey(VKeySwitch& key) {
  if (IsHidden() || !GetVisibleFlag() || !IsFocused() || !fEditor) return kKeyNotHandled;
  SpendTip();
  const int16_t answer = fEditor->HandleKey(key);
  if (answer != kKeyHandled) {
    fEditor->SetModified(true);
    return answer;
  }
  const int16_t type = key.GetKeyType();
  // Return and Enter commit only once the editor has answered that it handled the key, and only if
  // the text was modified. The key counts as handled even when the commit is rejected.
  if ((type == kReturnKey || type == kEnterKey) && !key.IsCommand()) {
    if (fEditor->IsModified()) Commit();
    return kKeyHandled;
  }
  return answer;
}

void VEditBox::MarkChanged() {
  if (fEditor) fEditor->MarkChanged();
}

// Nothing is committed here; that is the work of CanLoseFocus. Text still uncommitted at this
// point is lost with the editor.
void VEditBox::LoseFocus(VFrame* newFocus) {
  VControl::LoseFocus(newFocus);
  DeleteEditor(newFocus);
  Refresh(kRedrawLater);
}

void VEditBox::TakeFocus() {
  VControl::TakeFocus();
  if (!fEditor) {
    // Any pending change is dropped because CreateEditor loads the current value anyway.
    TakeValueChanged();
    fEditor = CreateEditor();
  }
  if (!fEditor) return;
  fEditor->TakeFocus();
  fEditor->SelectAll();
}

intptr_t VEditBox::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // The editor's own messages are excluded, or they would return to it instead of going up the
  // chain.
  if (code >= kFirstEditCommand && code <= kLastEditCommand && fEditor && sender != fEditor)
    return fEditor->SendMessage(sender, code, parameter);
  return VControl::SendMessage(sender, code, parameter);
}

void VEditBox::Activate(bool active) {
  if (fEditor) fEditor->Activate(active);
}

void VEditBox::SetEnabled(bool enabled) {
  VControl::SetEnabled(enabled);
  // The cursor follows IsEnabled rather than the argument, so it matches the state the base class
  // reports.
  SetCursorId(IsEnabled() ? kBeamCursor : 0);
}

void VEditBox::PrepareToClose() {
  DeleteEditor(nullptr);
  VControl::PrepareToClose();
}

// The filter is not shared with the copy, since each box deletes its own and a shared one would be
// freed twice.
VFrame* VEditBox::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VEditBox(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

bool VEditBox::AcceptsScrapKind(TbTypeCode kind) { return fEditor && fEditor->AcceptsScrapKind(kind); }

int32_t VEditBox::GetEditState() { return fEditor ? fEditor->GetEditState() : 0; }

bool VEditBox::HandlesUndo() { return fEditor && fEditor->IsModified(); }

void VEditBox::EnsureCommandValue() {
  VCommand* command = GetCommand();
  if (!command) return;
  const VValueSingle* value = command->GetValue();
  // Text is left untouched, so repeated calls do not set the value or request a redraw again. A
  // missing value becomes empty text.
  if (value && value->GetValueKind() == kKindText) return;
  VText text;
  if (value) value->GetString(text);
  command->SetText(this, text, kRedrawLater);
}

VEditFrame* VEditBox::CreateEditor() {
  const VRect place(2, 2, GetWidth() - 4, GetHeight() - 4);
  VEditFrame* editor = NewEditFrame(this, place);
  if (!editor) return nullptr;
  editor->SetModified(false);
  if (VCommand* command = GetCommand()) {
    VText text;
    command->GetValueText(text);
    editor->SetText(text);
  }
  // The filter is set after the text, so the command's existing text is loaded unfiltered and only
  // later changes pass through it.
  editor->SetInputFilter(fFilter, false);
  editor->Invalidate(kRedrawNow);
  return editor;
}

// The command takes the editor's text while its handler decides; a refusal puts the old value
// back and keeps the rejected text and the focus in the box.
bool VEditBox::Commit() {
  SpendTip();
  VCommand* command = GetCommand();
  // Having nothing to commit counts as success, so CanLoseFocus lets the focus go.
  if (!command || !fEditor || !fEditor->IsModified()) return true;
  EnsureCommandValue();
  VText old;
  command->GetValueText(old);
  VText typed;
  fEditor->GetText(typed);
  VValueSingle* value = command->GetValue();
  if (!value) return true;
  value->FromString(typed);
  const bool accepted = SendMessage(this, command->GetNumber(), 0) != 0;
  // Suppose the command holds "12" and "1x" is refused: the command returns to "12", the editor
  // keeps "1x", and the false answer makes CanLoseFocus hold the focus. fEditor is tested again
  // because the handler may have caused the editor to be deleted.
  if (!accepted) {
    value->FromString(old);
    if (fEditor) {
      fEditor->SetText(typed);
      fEditor->TakeFocus();
    }
    return false;
  }
  if (fEditor) {
    VText shown;
    // The text is read back from the command because the handler may have changed it: if "007" was
    // typed and the handler stored "7", the editor now shows "7".
    command->GetValueText(shown);
    fEditor->SetText(shown);
    fEditor->SetModified(false);
  }
  return true;
}
