/*
 * Runs a text field with a drop-down list of choices, optionally with an editor in it. The command
 * holds both the current value and the array of choices, and the field, the editor and the open
 * list are kept in step with it. OpenList and HandleKey change the value or the choice, and Commit
 * reports a change to the parent, which may refuse it. The committed flag, cleared by each key
 * that HandleKey goes on to treat, keeps a change from being reported twice. The list view and its
 * scroller exist between FillDropWindow and EmptyDropWindow, so other methods test them first.
 */
#include "toolbox/views/VTextDropDown.h"

#include <algorithm>

#include "platform/host/HostDeviceContext.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/EditFrameServices.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VEditFrame.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VTextDropDownList.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr int16_t kEditFont = 5;
constexpr double kFontListSize = 10.0;
constexpr int32_t kKindText = 8;
constexpr int32_t kBeamCursor = 1;
constexpr int32_t kFirstEditCommand = 1;
constexpr int32_t kLastEditCommand = 7;
// Far outside the field, for a list opened by a key and not by the mouse.
constexpr int32_t kNoPoint = -32000;
constexpr char16_t kDefaultWildcard = u'@';

enum : int16_t {
  kTabKey = 9,
  kReturnKey = 13,
  kHomeKey = 138,
  kEndKey = 139,
  kPageUpKey = 140,
  kPageDownKey = 141,
  kUpKey = 144,
  kDownKey = 145,
  kEnterKey = 152,
  kEscapeKey = 153,
};

// 'XDRP': command, left, top, width, height (longs), the text in 36 bytes, the filter kind, the
// list kind, the visible rows, the flags, the item count, then the items of 66 bytes each.
enum : int32_t {
  kCommandAt = 0,
  kLeftAt = 4,
  kTopAt = 8,
  kWidthAt = 12,
  kHeightAt = 16,
  kTextAt = 20,
  kFilterAt = 56,
  kListKindAt = 58,
  kRowsAt = 62,
  kFlagsAt = 63,
  kCountAt = 64,
  kItemsAt = 68,
  kItemSize = 66,
};
constexpr int32_t kTextMax = 35;
constexpr int32_t kItemMax = 65;
constexpr uint8_t kEditableFlag = 0x80;
constexpr uint8_t kSortedFlag = 0x10;

bool IsNavigationKey(int16_t type) {
  return type == kHomeKey || type == kEndKey || type == kPageUpKey || type == kPageDownKey || type == kUpKey ||
         type == kDownKey;
}

char16_t Wildcard() {
  const VIntlMgr* manager = gCurrentIntlMgr;
  return manager ? manager->GetWildcardChar() : kDefaultWildcard;
}

}  // namespace

// Ten points at the screen's resolution plus four pixels: at 96 dpi 4 + 960 / 72 = 17, at 144 dpi
// 24. 96 is assumed when the resolution can't be read.
int16_t TextListItemHeight() {
  int32_t dpi = 96;
  if (HDC screen = CreateCompatibleDC(nullptr)) {
    const int read = GetDeviceCaps(screen, LOGPIXELSX);
    if (read > 0) dpi = read;
    DeleteDC(screen);
  }
  return int16_t(4 + 10 * dpi / 72);
}

VTextDropDown::VTextDropDown(VFrame* parent) : VDropDown(parent, 0), fItemHeight(TextListItemHeight()) {
  SetFramed(false);
}

VTextDropDown::VTextDropDown(VFrame* parent, VPainter*, VResourceFile* file, int16_t templateId,
                             int32_t commandNumber)
    : VTextDropDown(parent) {
  SetTemplateId(templateId);
  // Bound before the template is looked up, so the caller's command holds even when there is no
  // template.
  if (commandNumber) BindCommand(commandNumber);
  const ControlTemplate data(file, TbFourCC("XDRP"), templateId);
  if (!data.IsFound()) {
    SetPosition(0, 0, kRedrawNone);
    SetSize(60, 20, kRedrawNone);
    return;
  }
  if (!commandNumber) BindCommand(data.GetLong(kCommandAt));
  const uint8_t flags = data.GetByte(kFlagsAt);
  SetEditable((flags & kEditableFlag) != 0);
  SetEnabled(true);
  // A row count of 0 leaves the default in place.
  if (const uint8_t rows = data.GetByte(kRowsAt)) fVisibleRows = rows;
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(data.GetLong(kWidthAt), data.GetLong(kHeightAt), kRedrawNone);
  VText text;
  data.GetText(kTextAt, kTextMax, text);
  // Must come before LoadChoices, which uses this text as the name of a string list or, without
  // choices, as the command's value.
  VFrame::SetText(text);
  if (GetCommand()) LoadChoices(file, data);
  SetInputFilter(NewInputFilter(data.GetShort(kFilterAt)));
}

// The choices the template names become the command's value array. The item count is bounded by
// the items the template holds.
void VTextDropDown::LoadChoices(VResourceFile* file, const ControlTemplate& data) {
  VCommand* command = GetCommand();
  // With 200 bytes, (200 - 68) / 66 = 2 items are present, so a count of 5 becomes 2.
  const int32_t present = data.GetSize() > kItemsAt ? (data.GetSize() - kItemsAt) / kItemSize : 0;
  int32_t count = data.GetShort(kCountAt);
  if (count < 0) count = 0;
  if (count > present) count = present;
  // Items count from 1, like the elements of the arrays: item 2 starts at 68 + 66 = 134.
  auto item = [&](int32_t i, VString& out) { data.GetText(kItemsAt + kItemSize * (i - 1), kItemMax, out); };
  const TbTypeCode kind = TbTypeCode(data.GetLong(kListKindAt));
  VArrayValue* choices = nullptr;
  bool borrowed = false;
  if ((kind == TbFourCC("FNTT") || kind == TbFourCC("FONT")) && gVSystem) {
    // The font list belongs to the system, so it is marked as borrowed and never deleted here.
    // fFontList makes DrawValue show a name in its own font.
    choices = const_cast<VArrayString*>(&gVSystem->GetFontList(kind == TbFourCC("FONT")));
    borrowed = true;
    fFontList = true;
  } else if (kind == TbFourCC("LONG") || kind == TbFourCC("REAL")) {
    choices = kind == TbFourCC("LONG") ? static_cast<VArrayValue*>(new VArrayLong(0)) : new VArrayReal(0);
    // If the array can't grow, a count of 0 keeps the loop from filling elements that do not
    // exist.
    if (!choices->SetCount(count, true)) count = 0;
    for (int32_t i = 1; i <= count; ++i) {
      VStr<255> number;
      item(i, number);
      choices->FromString(number, i);
    }
  } else if (kind == TbFourCC("RES#") && count >= 1 && file) {
    // The first item names a resource type: its four characters start at the item's second byte
    // and are joined with the first one highest.
    const int32_t at = kItemsAt + 1;
    const TbTypeCode type = TbTypeCode(uint32_t(data.GetByte(at)) << 24 | uint32_t(data.GetByte(at + 1)) << 16 |
                                       uint32_t(data.GetByte(at + 2)) << 8 | data.GetByte(at + 3));
    choices = file->GetResourceNames(type);
  } else if (kind == TbFourCC("STR#") && file) {
    VText name;
    // The list's name is the control's own text when the template has no items, otherwise the
    // first item. A name that reads as a number other than 0 is taken as the list's number, so
    // "1200" loads list 1200.
    if (count == 0) {
      if (const VString* own = GetText()) name.AssignString(*own);
    } else {
      item(1, name);
    }
    auto* strings = new VArrayString(0);
    const int32_t number = name.GetLong();
    if (number != 0) {
      file->GetStringList(int16_t(number), *strings);
    } else {
      file->GetStringListByName(name, *strings);
    }
    choices = strings;
  } else if (kind == TbFourCC("TEXT")) {
    auto* strings = new VArrayString(0);
    for (int32_t i = 1; i <= count; ++i) {
      VText text;
      item(i, text);
      strings->AppendString(text, false);
    }
    choices = strings;
  }
  // An empty array counts as none. The borrowed one is just let go, the others were made for this
  // call and are deleted.
  if (choices && choices->GetCount() == 0) {
    if (!borrowed) delete choices;
    choices = nullptr;
  }
  if (!choices) {
    VText own;
    if (const VString* text = GetText()) own.AssignString(*text);
    command->SetText(this, own, kRedrawLater);
    return;
  }
  choices->SetSorted((data.GetByte(kFlagsAt) & kSortedFlag) != 0);
  choices->SetCurrentElement(1);
  // From here on the array is reached through the command, by GetChoices; the flag passes on that
  // it is borrowed.
  command->SetValueArray(choices, borrowed);
  VText first;
  choices->GetString(first, nullptr, 1);
  command->SetText(this, first, kRedrawLater);
}

VTextDropDown::~VTextDropDown() {
  // The editor outlives this body and only borrows the filter.
  if (VEditFrame* editor = GetEditor()) editor->SetInputFilter(nullptr, false);
  delete fFilter;
}

VArrayValue* VTextDropDown::GetChoices() const {
  VCommand* command = GetCommand();
  return command ? command->GetValueArray() : nullptr;
}

// Takes over the filter, which the destructor deletes; the editor just borrows it. Setting the
// same filter again must change nothing, or the filter to be kept would be deleted.
void VTextDropDown::SetInputFilter(VObject* filter) {
  if (filter == fFilter) return;
  delete fFilter;
  fFilter = filter;
  if (VEditFrame* editor = GetEditor()) editor->SetInputFilter(filter, false);
}

void VTextDropDown::HandleWheel(VClic& clic) {
  if (!IsOpen() || !fListScroller) return;
  // The sign is turned, so a positive wheel delta asks for a negative scroll.
  fListScroller->SendMessage(this, kMsgScrollVertically, -intptr_t(clic.GetWheelDelta()));
}

// Tab, Return, Enter, Escape and the navigation keys are treated here; other keys go to the editor
// or, without one, to the open list. The answer tells the caller whether the key is used up.
int16_t VTextDropDown::HandleKey(VKeySwitch& key) {
  if (IsHidden() || !GetVisibleFlag()) return kKeyNotHandled;
  SpendTip();
  // Without this, Commit would return at once and what the key changes would never be reported.
  SetCommitted(false);
  const int16_t type = key.GetKeyType();
  if (type == kTabKey) {
    Commit();
    VDropDown::SendMessage(this, kMsgCloseRequest, 0);
    // Tab is left unhandled on purpose, so the caller can still use it after the value is
    // committed and the list asked to close.
    return kKeyNotHandled;
  }
  if (type == kReturnKey || type == kEnterKey) {
    // The list's loop takes the keys itself, so an open list counts as the loop running.
    if (IsOpen() || GetNesting() > 0) {
      // The commit waits until the list is down: OpenList sees this flag when DropList comes back.
      fChooseOnClose = true;
      VDropDown::SendMessage(this, kMsgCloseRequest, 0);
    } else {
      Commit();
    }
    return kKeyHandled;
  }
  if (IsNavigationKey(type)) {
    if (!IsOpen() && HasList()) {
      VClic away;
      away.Set(kNoPoint, kNoPoint);
      OpenList(away);
    }
    // Tested again, as OpenList may come back with the list already closed.
    if (IsOpen() && fListView) fListView->HandleKey(key);
    return kKeyHandled;
  }
  if (type == kEscapeKey) {
    CloseList(true);
    return kKeyHandled;
  }
  if (VEditFrame* editor = GetEditor()) {
    const int16_t answer = editor->HandleKey(key);
    // Typing moves the selection in the open list. With the default wildcard, "He" is looked up as
    // "He@", so the first choice that matches it is selected; without a match item 0 is passed,
    // which is no choice.
    if (answer == kKeyHandled && IsOpen() && fListView) {
      SetCancelled(false);
      VText typed;
      editor->GetText(typed);
      typed.AppendUniChar(Wildcard());
      VArrayValue* choices = GetChoices();
      const int32_t found = choices ? choices->FindValue(typed, 1, true, kFindEqual) : -1;
      fListView->SelectItem(found > 0 ? found : 0);
    }
    return answer;
  }
  if (IsOpen() && fListView) return fListView->HandleKey(key);
  return kKeyNotHandled;
}

void VTextDropDown::TakeFocus() {
  VDropDown::TakeFocus();
  // With the whole text selected, typing replaces the old value.
  if (VEditFrame* editor = GetEditor()) editor->SelectAll();
}

// A press in the open list is asked about too, since the list's window shares the focus; the
// focus does not leave for it.
bool VTextDropDown::CanLoseFocus() { return IsOpen() || IsCancelled() || Commit(); }

intptr_t VTextDropDown::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  VEditFrame* editor = GetEditor();
  // Commands 1 to 7 are for the editor. Those the editor sends itself take the other way, or they
  // would come straight back to it.
  if (code >= kFirstEditCommand && code <= kLastEditCommand && editor && sender != editor)
    return editor->SendMessage(sender, code, parameter);
  return VDropDown::SendMessage(sender, code, parameter);
}

int32_t VTextDropDown::GetCursorIdAt(const VPoint& point) {
  if (!IsEditable()) return 0;
  VRect text;
  GetTextRect(text);
  return text.ContainsPoint(point) ? kBeamCursor : 0;
}

VFrame* VTextDropDown::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VTextDropDown(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

bool VTextDropDown::HandlesUndo() {
  VEditFrame* editor = GetEditor();
  return editor && editor->IsModified();
}

// Leaves the command with a text value: a text stays as it is, another kind is converted, and a
// missing value is taken from the current choice or becomes empty.
void VTextDropDown::EnsureCommandValue() {
  VCommand* command = GetCommand();
  if (!command) return;
  const VValueSingle* value = command->GetValue();
  if (value && value->GetValueKind() == kKindText) return;
  VText text;
  if (value) {
    value->GetString(text);
  } else if (VArrayValue* choices = command->GetValueArray()) {
    if (choices->GetCurrentElement() > 0) choices->GetString(text);
  }
  command->SetText(this, text, kRedrawLater);
}

bool VTextDropDown::HasList() {
  VArrayValue* choices = GetChoices();
  return choices && choices->GetCount() >= 1;
}

// The smallest of the wanted rows, the choices and the rows that fit, in whole rows plus the frame
// on both sides. With 100 pixels inside the frame and rows of 17, five rows fit and take 85. A
// result of 0 means there is nothing to show or no room.
int32_t VTextDropDown::GetListHeight(int32_t space) {
  VArrayValue* choices = GetChoices();
  if (!choices || choices->GetCount() == 0 || fItemHeight <= 0) return 0;
  int32_t rows = std::min<int32_t>(fVisibleRows, choices->GetCount());
  rows = std::min(rows, (space - 2 * kDropFrame) / fItemHeight);
  return rows > 0 ? fItemHeight * rows + 2 * kDropFrame : 0;
}

void VTextDropDown::DrawValue(VPainter& painter, const VRect& textRect) {
  // A neutral control shows an empty item, whatever the command holds.
  if (GetDrawMode() == kDrawNeutral) {
    const VText empty;
    DrawLookElement(painter, kElementListItem, kElementNormal, &empty, &textRect, nullptr);
    return;
  }
  VText text;
  if (VCommand* command = GetCommand()) command->GetValueText(text);
  if (text.GetLength() > 0) {
    if (fFontList) {
      painter.SetFontName(text);
      painter.SetFontSize(kFontListSize, false);
    } else {
      painter.SetFontByNumber(kEditFont);
    }
  }
  DrawLookElement(painter, kElementListItem, IsCommandEnabled() ? kElementNormal : kElementDisabled, &text,
                  &textRect, nullptr);
}

// Makes the scroller inside the window's frame and the list inside the scroller. The current
// choice is selected last, when the list is in place.
void VTextDropDown::FillDropWindow(VDropWindow* window) {
  VArrayValue* choices = GetChoices();
  if (!choices) return;
  fListScroller = new VViewScroller(window, true, false, false);
  fListScroller->SetPosition(kDropFrame, kDropFrame, kRedrawNone);
  fListScroller->SetSize(window->GetWidth() - 2 * kDropFrame, window->GetHeight() - 2 * kDropFrame, kRedrawNone);
  fListView = new VTextDropDownList(fListScroller, choices, fFontList);
  fListScroller->SetScrolledView(fListView, true);
  fListView->SelectItem(choices->GetCurrentElement());
}

// The list is taken out of the scroller before both pointers are cleared; after that HandleKey and
// HandleWheel leave them alone. Nothing is deleted here.
void VTextDropDown::EmptyDropWindow() {
  if (fListScroller) fListScroller->SetScrolledView(nullptr, false);
  fListView = nullptr;
  fListScroller = nullptr;
}

void VTextDropDown::OpenList(VClic& clic) {
  if (!GetParent()) return;
  if (VEditFrame* editor = GetEditor()) editor->SelectAll();
  VCommand* command = GetCommand();
  VArrayValue* choices = GetChoices();
  if (!command || !choices) return;
  // The choice to go back to on cancel: the one equal to the command's value, 0 if the value is
  // not among the choices, or the first if there is no value.
  int32_t old = 1;
  if (const VValueSingle* value = command->GetValue()) {
    const int32_t found = choices->FindValue(*value, 1, true, kFindEqual);
    old = found > 0 ? found : 0;
  }
  choices->SetCurrentElement(old);
  VText before;
  command->GetValueText(before);
  // Comes back when the list has closed; what follows settles the outcome as chosen by key,
  // cancelled or picked in the list.
  DropList(clic);
  if (fChooseOnClose) {
    Commit();
    fChooseOnClose = false;
  }
  // The command may have gone with the loop's scheduler passes.
  command = GetCommand();
  choices = GetChoices();
  if (!command || !choices) return;
  if (IsCancelled()) {
    // The keys moved the value with the choice; cancelling takes both back.
    choices->SetCurrentElement(old);
    VText now;
    command->GetValueText(now);
    if (now.CompareString(before) != 0 || now.GetLength() != before.GetLength()) {
      command->SetText(this, before, kRedrawLater);
      if (VEditFrame* editor = GetEditor()) editor->SetText(before);
    }
  } else if (!IsCommitted()) {
    // Set before the parent is told, so a Commit that happens during the message returns at once
    // and does not report the choice again.
    SetCommitted(true);
    VText text;
    if (choices->GetCurrentElement() > 0) choices->GetString(text);
    command->SetText(this, text, kRedrawLater);
    if (VEditFrame* editor = GetEditor()) {
      editor->SetText(text);
      // The editor now shows the value just taken, which must not count as typed text at the next
      // Commit.
      editor->SetModified(false);
    }
    GetParent()->SendMessage(this, command->GetNumber(), 0);
  }
  Invalidate(kRedrawLater);
}

// True means the value stands and the focus may leave. Without an editor the parent's answer
// decides; with one, an unmodified text is accepted without a message.
bool VTextDropDown::Commit() {
  if (!GetParent()) return false;
  SpendTip();
  VCommand* command = GetCommand();
  if (!command) return false;
  if (IsCommitted()) return true;
  // Set before the message goes out, so a second Commit during it finds nothing left to do.
  SetCommitted(true);
  EnsureCommandValue();
  VEditFrame* editor = GetEditor();
  if (!editor) return GetParent()->SendMessage(this, command->GetNumber(), 0) != 0;
  if (!editor->IsModified()) return true;
  // Kept to put the value back if the new text is refused, since the command has to carry the new
  // text while the question is asked.
  VText old;
  command->GetValueText(old);
  VText typed;
  editor->GetText(typed);
  command->SetText(this, typed, kRedrawLater);
  const bool accepted = SendMessage(this, command->GetNumber(), 0) != 0;
  if (!accepted) {
    command->SetText(this, old, kRedrawLater);
    // Refused: asked again at the next commit, so the focus cannot leave with the refused text.
    SetCommitted(false);
    if (GetEditor()) GetEditor()->TakeFocus();
    return false;
  }
  // The editor is fetched again because it may have gone during the message. It gets the command's
  // text and not the typed one, as the receiver may have changed the value.
  if ((editor = GetEditor())) {
    VText shown;
    command->GetValueText(shown);
    editor->SetText(shown);
    editor->SetModified(false);
  }
  return true;
}

VEditFrame* VTextDropDown::CreateEditor() {
  int32_t lineHeight = 0;
  {
    VComputingPainter measuring;
    measuring.SetFontByNumber(kEditFont);
    lineHeight = measuring.GetLineHeight();
  }
  VRect text;
  GetTextRect(text);
  // Moves the line to about the middle: for a text area 20 high and a line of 14 the offset is (20
  // - 14) / 2 + 1 = 4. The height shrinks by the same 4, so the lower edge stays where it was.
  const int16_t offset = int16_t((text.GetHeight() - lineHeight) / 2 + 1);
  const VRect place(text.GetLeft(), text.GetTop() + offset, text.GetWidth(), text.GetHeight() - offset);
  VEditFrame* editor = NewEditFrame(this, place);
  if (!editor) return nullptr;
  // False leaves the filter with this control, which may outlast the editor or replace the filter.
  editor->SetInputFilter(fFilter, false);
  editor->SetModified(false);
  VCommand* command = GetCommand();
  if (!command) return editor;
  const VValueSingle* value = command->GetValue();
  // Noted before the text is set: a value that is not a text is shown converted, and the editor is
  // then redrawn at once.
  const bool converted = value && value->GetValueKind() != kKindText;
  VText shown;
  command->GetValueText(shown);
  editor->SetText(shown);
  if (converted) editor->Invalidate(kRedrawNow);
  return editor;
}

// Puts the current choice into the command and the editor while the list may still be open,
// without telling the parent. With no current choice the text becomes empty.
void VTextDropDown::TakeCurrentChoice() {
  EnsureCommandValue();
  VCommand* command = GetCommand();
  VArrayValue* choices = GetChoices();
  if (!command || !choices) return;
  VText text;
  if (choices->GetCurrentElement() > 0) choices->GetString(text);
  command->SetText(this, text, kRedrawLater);
  if (VEditFrame* editor = GetEditor()) {
    editor->SetText(text);
    editor->SelectAll();
    // Marks the choice as a change by the user; Commit passes over an unmodified editor and would
    // not report it.
    editor->SetModified(true);
  }
}
