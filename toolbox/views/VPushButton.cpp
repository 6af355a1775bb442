/*
 * Builds, tracks, clones and draws push buttons with text, icons or both. The on or off state
 * lives in the button's command, and drawing reads it from there. Buttons can share a group
 * command whose value is the command number of the chosen one, which makes them exclusive. Clones
 * borrow the source's icons, join the same group and are chained to one another through a pointer
 * in the shared views state, so the buttons of a group must be cloned in order, one after another.
 */
#include "toolbox/views/VPushButton.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr int16_t kButtonFont = 2;
constexpr int16_t kDefaultButtonFont = 3;
constexpr int32_t kKindLong = 3;

// 'XBUT': command, left, top, minimum width and height (longs), the text in 32 bytes, the icon
// id, then the flags at 56.
enum : int32_t {
  kCommandAt = 0,
  kLeftAt = 4,
  kTopAt = 8,
  kMinWidthAt = 12,
  kMinHeightAt = 16,
  kTextAt = 20,
  kIconAt = 52,
  kFlagsAt = 56,
};
constexpr int32_t kTextMax = 31;
enum : uint8_t { kFlagAutoRepeat = 0x80, kFlagToggle = 0x40, kFlagDefault = 0x20, kFlagBorderless = 0x10, kFlagIconList = 0x08 };

// The group button whose clone was made last, so that the next clone of its group links to it.
VPushButton*& LastClonedGroupButton() { return CurrentViewsState().lastClonedGroupButton; }

// Id 0 stands for no icon and gives null; otherwise the caller owns the new icon.
VIcon* NewIcon(VResourceFile* file, int16_t id) { return id ? new VIcon(VIcon::VIconFromResource(file, id)) : nullptr; }

}  // namespace

VPushButton::VPushButton(VFrame* parent) : VControl(parent, 0) {}

// The button takes over the icon and deletes it in its destructor. An icon 32 wide with text 50
// wide gives 36 + 50 + 16 = 102. Without a painter the text is kept but adds nothing to the size,
// and a dimension left at 0 becomes 16.
VPushButton::VPushButton(VFrame* parent, VPainter* painter, VIcon* icon, const VString* text, int32_t commandNumber)
    : VControl(parent, commandNumber), fIcon(icon), fOwnsIcons(true) {
  int32_t width = 0;
  int32_t height = 0;
  if (icon) {
    width = icon->GetWidth() + 4;
    height = icon->GetHeight() + 4;
  }
  if (text && text->GetLength() > 0) {
    SetText(*text);
    if (painter) {
      painter->SetFontByNumber(kButtonFont);
      width += int32_t(painter->GetTextWidth(*text)) + 16;
      height = std::max(height, painter->GetLineHeight() + 4);
    }
  }
  SetPosition(0, 0, kRedrawNone);
  SetSize(width ? width : 16, height ? height : 16, kRedrawNone);
}

VPushButton::VPushButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                         int32_t commandNumber)
    : VControl(parent, 0) {
  SetTemplateId(templateId);
  const ControlTemplate data(file, TbFourCC("XBUT"), templateId);
  // Without its template the button is still usable: it gets the caller's command and a size of 60
  // by 20.
  if (!data.IsFound()) {
    BindCommand(commandNumber);
    SetPosition(0, 0, kRedrawNone);
    SetSize(60, 20, kRedrawNone);
    return;
  }
  // The caller's command number wins; the template's is used only when the caller passes 0.
  BindCommand(commandNumber ? commandNumber : data.GetLong(kCommandAt));
  const uint8_t flags = data.GetByte(kFlagsAt);
  fAutoRepeat = flags & kFlagAutoRepeat;
  fToggle = flags & kFlagToggle;
  fDefault = flags & kFlagDefault;
  fBorderless = flags & kFlagBorderless;
  int32_t width = 0;
  int32_t height = 0;
  if (const int16_t iconId = data.GetShort(kIconAt)) {
    fOwnsIcons = true;
    if (flags & kFlagIconList) {
      // The list holds four 2-byte icon ids in the order normal, pressed, selected, disabled. An
      // id of 0 leaves that icon null, and Draw then falls back on the normal one.
      const ControlTemplate icons(file, TbFourCC("XIC#"), iconId);
      if (icons.IsFound()) {
        fIcon = NewIcon(file, icons.GetShort(0));
        fPressedIcon = NewIcon(file, icons.GetShort(2));
        fSelectedIcon = NewIcon(file, icons.GetShort(4));
        fDisabledIcon = NewIcon(file, icons.GetShort(6));
      }
      if (fIcon) {
        width = fIcon->GetWidth();
        height = fIcon->GetHeight();
      }
    } else {
      fIcon = NewIcon(file, iconId);
      // The id is nonzero here, so NewIcon has returned an icon. Unlike icons from a list, a
      // single one gets 2 pixels of margin on each side.
      width = fIcon->GetWidth() + 4;
      height = fIcon->GetHeight() + 4;
    }
  }
  VStr<255> text;
  data.GetText(kTextAt, kTextMax, text);
  if (text.GetLength() > 0) {
    SetText(text);
    if (painter) {
      painter->SetFontByNumber(kButtonFont);
      width += int32_t(painter->GetTextWidth(text)) + 16;
      height = std::max(height, painter->GetLineHeight() + 4);
    }
  }
  const int32_t minWidth = data.GetLong(kMinWidthAt);
  const int32_t minHeight = data.GetLong(kMinHeightAt);
  // The template's size is a lower limit, with 0 read as 16: content 76 wide with a minimum of 80
  // gives 80, and content 90 wide stays 90.
  width = std::max(width, minWidth ? minWidth : 16);
  height = std::max(height, minHeight ? minHeight : 16);
  SetPosition(data.GetLong(kLeftAt), data.GetLong(kTopAt), kRedrawNone);
  SetSize(width, height, kRedrawNone);
}

VPushButton::~VPushButton() {
  // Otherwise the next clone in a group would write its link into a deleted button.
  if (LastClonedGroupButton() == this) LastClonedGroupButton() = nullptr;
  if (fGroupCommand) fGroupCommand->RemoveListener(this);
  DeleteIcons();
}

void VPushButton::DeleteIcons() {
  // Borrowed icons belong to the button this one was cloned from, so that owner must outlive its
  // clones.
  if (!fOwnsIcons) return;
  delete fIcon;
  delete fPressedIcon;
  delete fSelectedIcon;
  delete fDisabledIcon;
  fIcon = fPressedIcon = fSelectedIcon = fDisabledIcon = nullptr;
}

void VPushButton::SetDefault(bool isDefault) {
  if (isDefault == fDefault) return;
  fDefault = isDefault;
  if (GetVisibleFlag() && !IsHidden()) Invalidate(kRedrawLater);
}

int32_t VPushButton::GetGroupCommandNumber() const { return fGroupCommand ? fGroupCommand->GetNumber() : 0; }

void VPushButton::ForgetCommand(VCommand* command) {
  VControl::ForgetCommand(command);
  // Dropping the pointer keeps the destructor and SetGroupCommand from calling RemoveListener on a
  // command that is gone.
  if (fGroupCommand == command) fGroupCommand = nullptr;
}

void VPushButton::SetGroupCommand(int32_t number) {
  // The old group is left before the new one is looked up, so 0 or an unknown number leaves the
  // button without a group.
  if (fGroupCommand) fGroupCommand->RemoveListener(this);
  fGroupCommand = nullptr;
  if (number == 0) return;
  fGroupCommand = VFrame::GetCommand(number);
  if (!fGroupCommand) return;
  fGroupCommand->AddListener(this);
  const VValueSingle* value = fGroupCommand->GetValue();
  // A group that already has a long value keeps its choice. Otherwise the first button to join
  // becomes the chosen one: when 101, 102 and 103 join in turn, 101 stores 101 in the group and
  // sets its own command to 1, and the others change nothing.
  if (value && value->GetValueKind() == kKindLong) return;
  fGroupCommand->SetValue(this, VLong(GetCommandNumber()), false, kRedrawLater);
  if (VCommand* own = GetCommand()) own->SetLong(this, 1, kRedrawLater);
}

void VPushButton::EnsureCommandValue() { EnsureLongValue(); }

void VPushButton::SetTrackedValue(int32_t value) {
  // Writes into the value the command already holds instead of going through SetLong; without a
  // command or a value it does nothing.
  if (VCommand* command = GetCommand())
    if (VValueSingle* held = command->GetValue()) held->FromLong(value);
}

bool VPushButton::MouseDown(VClic&) {
  // A click on a disabled button still counts as handled, so it is not offered elsewhere as
  // unhandled.
  if (!IsCommandEnabled()) return true;
  if (!fGroupCommand) {
    if (fToggle ? TrackToggle() : TrackPress()) SendCommand(0);
  } else if (TrackGroup()) {
    // A grouped button reports the group's command and its current value, not its own command, so
    // the receiver learns which button is chosen.
    SendMessage(this, fGroupCommand->GetNumber(), fGroupCommand->GetLong());
  }
  SpendTip();
  return true;
}

void VPushButton::AdjustCursor(VClic& clic) {
  VControl::AdjustCursor(clic);
  // Only toolbar-style buttons light up under the mouse; MouseLeft undoes it.
  if (!fToolbarStyle) return;
  fHot = true;
  Invalidate(kRedrawLater);
}

void VPushButton::MouseLeft() {
  VControl::MouseLeft();
  if (!fToolbarStyle) return;
  fHot = false;
  Invalidate(kRedrawLater);
}

VFrame* VPushButton::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VPushButton(newParent);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VPushButton::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  VControl::CopyGeometry(parent, source, value);
  const auto* button = dynamic_cast<const VPushButton*>(&source);
  // A source of another class gives only what the base copies.
  if (!button) return;
  fDefault = button->fDefault;
  fToggle = button->fToggle;
  fAutoRepeat = button->fAutoRepeat;
  fBorderless = button->fBorderless;
  // Icons this button owns must go before their pointers are overwritten. Clearing the ownership
  // flag afterwards keeps the borrowed ones from being deleted twice.
  DeleteIcons();
  fIcon = button->fIcon;
  fPressedIcon = button->fPressedIcon;
  fSelectedIcon = button->fSelectedIcon;
  fDisabledIcon = button->fDisabledIcon;
  fOwnsIcons = false;
  fToolbarStyle = button->fToolbarStyle;
  if (!button->fGroupCommand) {
    fPrevious = fNext = nullptr;
    // Cloning a button without a group ends the chain, so it must not come between two buttons of
    // one group.
    LastClonedGroupButton() = nullptr;
    return;
  }
  SetGroupCommand(button->fGroupCommand->GetNumber());
  // For a source group A, B, C: the clone of A has no predecessor and is remembered, the clone of
  // B links to it and is remembered in turn. C has no next button, so its clone links to B's and
  // clears the memory, and the next group starts a new chain.
  fPrevious = LastClonedGroupButton();
  if (fPrevious) fPrevious->fNext = this;
  fNext = nullptr;
  LastClonedGroupButton() = button->fNext ? this : nullptr;
}

VPushButton* VPushButton::FirstInGroup() {
  VPushButton* first = this;
  // The limit ends the walk even if the links form a ring.
  for (int guard = 0; first->fPrevious && guard < 10000; ++guard) first = first->fPrevious;
  return first;
}

void VPushButton::Draw(VPainter& painter) {
  const VString* text = GetText();
  const bool hasText = text && text->GetLength() > 0;
  if (hasText) painter.SetFontByNumber(fDefault ? kDefaultButtonFont : kButtonFont);
  const uint8_t mode = GetDrawMode();
  if (mode > kDrawNeutral) return;
  int32_t state = kElementNormal;
  // The neutral look ignores the command: a plain face and the centred icon, never hot, pressed or
  // disabled.
  if (mode == kDrawNeutral) {
    if (!fBorderless) DrawLookElement(painter, kElementPushButton, kElementNormal, nullptr, nullptr, nullptr);
    if (fIcon) {
      fIcon->SetPosition((GetWidth() - fIcon->GetWidth()) / 2, (GetHeight() - fIcon->GetHeight()) / 2);
      painter.DrawIcon(*fIcon, 0);
    }
  } else {
    VCommand* command = GetCommand();
    state = !IsCommandEnabled() ? kElementDisabled : command->GetValue() ? command->GetLong() : 0;
    // While an already-on button is held down, its value alone would not show the press, so this
    // flag picks the state. The hot step after it shifts only states from normal to mixed.
    if (fPressedWhileOn) state = state != kElementNormal ? kElementPushedChecked : kElementHotOn;
    if (fHot && state >= kElementNormal && state <= kElementMixed) state += kElementHot;
    // Without an icon the look element draws face and text in one call, so nothing is left to do.
    if (!fIcon) {
      DrawLookElement(painter, kElementPushButton, state, text, nullptr, nullptr);
      return;
    }
    if (!fBorderless) {
      DrawLookElement(painter, fToolbarStyle ? kElementToolbarButton : kElementPushButton, state, nullptr, nullptr,
                      nullptr);
      // The icon moves with the pressed face: in a button 80 wide, an icon 32 wide sits at 24, at
      // 25 when on or pushed, and at 26 when pushed and checked.
      const int32_t shift = state == kElementOn || state == kElementHotOn || state == kElementPushed ? 1
                            : state == kElementPushedChecked                                       ? 2
                                                                                                    : 0;
      fIcon->SetPosition((GetWidth() - fIcon->GetWidth()) / 2 + shift, (GetHeight() - fIcon->GetHeight()) / 2 + shift);
    }
    VIcon* shown = fIcon;
    int16_t iconMode = 0;
    if (state == kElementMixed || state == kElementHotButton) {
      // Without an icon of its own, a state is shown by drawing the normal icon in another mode: 1
      // for selected, 2 for disabled.
      if (fSelectedIcon) shown = fSelectedIcon; else iconMode = 1;
    } else if (state == kElementDisabled) {
      if (fDisabledIcon) shown = fDisabledIcon; else iconMode = 2;
    } else if ((state == kElementPushed || state == kElementOn) && fPressedIcon) {
      shown = fPressedIcon;
    }
    // A substitute icon takes the normal icon's corner instead of being centred by its own size,
    // so the picture does not jump between states.
    if (shown != fIcon) shown->SetPosition(fIcon->GetLeft(), fIcon->GetTop());
    painter.DrawIcon(*shown, iconMode);
  }
  // The face beside an icon was drawn without text, so the caption follows here, to the right of
  // the icon and in the same state.
  if (hasText && fIcon) {
    const VRect place(fIcon->GetWidth() + 4, 0, GetWidth() - fIcon->GetWidth() - 4, GetHeight());
    DrawLookElement(painter, kElementCaption, state, text, &place, nullptr);
  }
}
