// VCommand: values, groups and the views that show the command.
#include "toolbox/views/VCommand.h"

#include "toolbox/values/NewValueOfKind.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/CommandDisplayServices.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kKindLong = 3;
constexpr int32_t kKindText = 8;

// The caller owns the copy. The result is null when the clone is not a single value, which
// SetValue tests for before it uses the copy.
VValueSingle* CloneSingle(const VValueSingle& value) { return dynamic_cast<VValueSingle*>(value.Clone()); }

}  // namespace

VCommand::VCommand(int32_t number, const VString& name, bool isGroup) : fNumber(number), fIsGroup(isGroup) {
  fName.AssignString(name);
  fListeners.SetUnique(true);
  fMenus.SetUnique(true);
  fMenuBars.SetUnique(true);
  fMembers.SetUnique(true);
}

VCommand::VCommand(int32_t number) : VCommand(number, VStr<1>(), false) {}

// Cuts each link that could outlive this command before the values go: the group's list, the
// members' pointers back, then the controls and menus. A member that has since joined another
// group keeps its pointer, because only pointers that still name this command are cleared.
VCommand::~VCommand() {
  // A command replaced while its resource loads may still be named by its group or its members.
  if (fGroupCommand) fGroupCommand->fMembers.DeleteItem(this, true);
  for (auto* node = fMembers.GetFirstNode(); node; node = node->next)
    if (node->item->fGroupCommand == this) node->item->fGroupCommand = nullptr;
  const CommandDisplayServices& views = Installed<CommandDisplayServices>();
  for (auto* node = fListeners.GetFirstNode(); node; node = node->next) views.forgetControlCommand(node->item, this);
  for (auto* node = fMenus.GetFirstNode(); node; node = node->next) views.forgetMenuCommand(node->item, this);
  delete fValue;
  if (!fValueArrayBorrowed) delete fValueArray;
}

void VCommand::SetName(const VString& name, int16_t) {
  if (fName.CompareString(name) == 0 && fName.GetLength() == name.GetLength()) return;
  fName.AssignString(name);
  const CommandDisplayServices& views = Installed<CommandDisplayServices>();
  for (auto* node = fMenus.GetFirstNode(); node; node = node->next) views.menuCommandChanged(node->item, this);
  for (auto* node = fMenuBars.GetFirstNode(); node; node = node->next) views.menuBarCommandChanged(node->item, this);
}

// Controls first receive the new state itself with mode 0. UpdateViews then passes the caller's
// mode to the controls, menus and menu bars. An unchanged state reaches nobody.
void VCommand::SetEnabled(bool enabled, int16_t mode) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  const CommandDisplayServices& views = Installed<CommandDisplayServices>();
  for (auto* node = fListeners.GetFirstNode(); node; node = node->next) views.setControlEnabled(node->item, enabled, 0);
  UpdateViews(nullptr, mode);
}

int32_t VCommand::GetLong() const { return fValue ? fValue->GetLong() : 0; }

void VCommand::GetValueText(VString& text) const {
  if (fValue) {
    fValue->GetString(text);
    return;
  }
  // Without a value the text is empty but not null, whatever it held before.
  text.Empty();
  text.SetNull(false);
}

// Takes ownership of the value and deletes the old one. Storing the pointer already held must do
// nothing, or the command would keep a deleted value.
void VCommand::StoreValue(VValueSingle* value) {
  if (value == fValue) return;
  delete fValue;
  fValue = value;
}

// A number is changed in place, so a pointer got from GetValue stays good; a value of another kind
// is deleted and replaced. The null mark must be lifted because ClearValue keeps the object and
// only marks it. Views are not told; that is left to the callers.
void VCommand::StoreLong(int32_t number) {
  if (fValue && fValue->GetValueKind() == kKindLong) {
    fValue->FromLong(number);
    fValue->SetNull(false);
    return;
  }
  StoreValue(new VLong(number));
}

void VCommand::SetValue(VFrame*, const VValueSingle& value, bool take, int16_t mode) {
  UpdateViews(nullptr, mode);
  // For a group this number names the member to turn on. With 12, member 12 stores 1 and the
  // others 0; with kGroupMixed every member stores 2.
  const int32_t v = value.GetLong();
  if (fIsGroup) {
    for (auto* node = fMembers.GetFirstNode(); node; node = node->next) {
      VCommand* member = node->item;
      member->StoreLong(v == kGroupMixed ? 2 : v == member->fNumber ? 1 : 0);
    }
  }
  // With take the command becomes the owner and deletes the value later, so it must be a heap
  // object the caller gives up. Otherwise it is only read and cloned.
  VValueSingle* incoming = take ? const_cast<VValueSingle*>(&value) : nullptr;
  // Turning a member on turns its siblings off and stores its number in the group. Member 12 given
  // 5 leaves the siblings at 0, the group at 12 and itself at 1. A zero touches neither the
  // siblings nor the group.
  if (fGroupCommand && v != 0) {
    for (auto* node = fGroupCommand->fMembers.GetFirstNode(); node; node = node->next) {
      VCommand* other = node->item;
      if (other == this) continue;
      other->StoreLong(0);
      other->UpdateViews(nullptr, kRedrawLater);
    }
    fGroupCommand->StoreLong(fNumber);
    // The clone comes before FromLong so that a value the caller keeps is not altered; a taken one
    // is normalised to 1 directly.
    if (!incoming) incoming = CloneSingle(value);
    if (incoming) incoming->FromLong(1);
  }
  if (incoming == fValue && incoming) return;
  if (!incoming) incoming = CloneSingle(value);
  StoreValue(incoming);
  if (mode != 0) UpdateViews(nullptr, mode);
}

void VCommand::SetLong(VFrame* sender, int32_t number, int16_t mode) {
  // Groups and members go through SetValue, which keeps the two sides in step. The number lives on
  // the stack here, so take must be false. SetValue ignores the sender, so the sending control is
  // refreshed too, unlike in the plain path below.
  if (fIsGroup || fGroupCommand) {
    if (fValue && GetLong() == number) return;
    const VLong value(number);
    SetValue(sender, value, false, mode);
    return;
  }
  // A value marked null still counts as different from the same number, so setting 0 after
  // ClearValue does take effect.
  if (fValue && fValue->GetValueKind() == kKindLong && !fValue->IsNull() && fValue->GetLong() == number) return;
  StoreLong(number);
  UpdateViews(sender, mode);
}

void VCommand::SetText(VFrame* sender, const VString& text, int16_t mode) {
  // A value of another kind must go first, since the cast on the next line is valid only for a
  // text or null.
  if (fValue && fValue->GetValueKind() != kKindText) StoreValue(nullptr);
  auto* current = static_cast<VString*>(fValue);
  if (current && !current->IsNull() && current->GetLength() == text.GetLength() &&
      current->CompareString(text) == 0)
    return;
  // The present text object is reused if it accepts the new length; without one, or if it refuses,
  // a clone of the new text replaces it.
  if (current && current->SetLength(text.GetLength())) {
    current->AssignString(text);
  } else {
    StoreValue(CloneSingle(text));
  }
  UpdateViews(sender, mode);
}

// The value object stays and is only marked null, so IsValueNull, which tests the pointer, still
// answers false afterwards.
void VCommand::ClearValue(VFrame* sender, int16_t mode) {
  if (!fValue || fValue->IsNull()) return;
  fValue->SetNull(true);
  UpdateViews(sender, mode);
}

void VCommand::SelectChoice(VFrame* sender, int32_t index, int16_t mode) {
  if (!fValueArray) return;
  const int32_t kind = fValueArray->GetElementKind();
  // GetValue fills an existing object, so the current value must first be of the array's element
  // kind.
  if (!fValue || fValue->GetValueKind() != kind) StoreValue(dynamic_cast<VValueSingle*>(NewValueOfKind(kind)));
  if (!fValue) return;
  fValueArray->GetValue(*fValue, index);
  UpdateViews(sender, mode);
}

int32_t VCommand::FindChoiceIndex(const VValueSingle* value) const {
  const VValueSingle* wanted = value ? value : fValue;
  if (!fValueArray || !wanted) return 0;
  const int32_t found = fValueArray->FindValue(*wanted, 1, true, 0);
  return found > 0 ? found : 0;
}

void VCommand::SetValueArray(VArrayValue* array, bool borrowed) {
  // Passing the array already held changes only who owns it. Another array is deleted first if
  // this command owned it.
  if (fValueArray != array && !fValueArrayBorrowed) delete fValueArray;
  fValueArray = array;
  fValueArrayBorrowed = borrowed;
}

void VCommand::AddMember(VCommand* member) {
  if (fIsGroup && member) fMembers.Add(member);
}

void VCommand::UpdateViews(VFrame* except, int16_t mode) {
  const CommandDisplayServices& views = Installed<CommandDisplayServices>();
  for (auto* node = fListeners.GetFirstNode(); node; node = node->next)
    if (node->item != except) views.refreshControl(node->item, mode);
  for (auto* node = fMenus.GetFirstNode(); node; node = node->next) views.menuCommandChanged(node->item, this);
  for (auto* node = fMenuBars.GetFirstNode(); node; node = node->next) views.menuBarCommandChanged(node->item, this);
}

// Copies the value and shares a borrowed choice array, but clones an owned one so that two
// commands never delete the same array. Listeners, menus, menu bars and members are not copied; a
// group in the source gains this command as a member.
void VCommand::Assign(const VCommand& other) {
  fNumber = other.fNumber;
  fName.AssignString(other.fName);
  fEnabled = other.fEnabled;
  fIsGroup = other.fIsGroup;
  StoreValue(other.fValue ? CloneSingle(*other.fValue) : nullptr);
  VArrayValue* array = other.fValueArray;
  if (array && !other.fValueArrayBorrowed) array = dynamic_cast<VArrayValue*>(array->Clone());
  SetValueArray(array, other.fValueArrayBorrowed);
  fGroupCommand = other.fGroupCommand;
  if (fGroupCommand) fGroupCommand->AddMember(this);
}
