/*
 * Builds a menu from an 'XMNU' resource and mirrors it in a native menu. The constructors read the
 * items; BuildNativeMenu turns them into native lines on its first run and later refreshes those
 * lines in place, which is also how CommandChanged passes on a new state. Commands are the shared
 * state: checks and enabling are read from them, and ChooseItem writes the choice back before
 * reporting it. Measure stores the column widths that DrawItem uses, so it must run before
 * drawing.
 */
#include "toolbox/views/VTextMenu.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/ScreenBounds.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/MenuColumns.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VMenuItemSubKinds.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/WinMenuLine.h"

namespace {

constexpr TbTypeCode kMenuType = TbFourCC("XMNU");
// A resource is a header of 38 bytes (title, command number at 32, item count at 36) followed by
// items of 48 bytes each.
constexpr int32_t kHeaderSize = 38;
constexpr int32_t kItemSize = 48;
constexpr int32_t kTextField = 31;
constexpr uint8_t kTogglesFlag = 0x80;
// Submenus nest no deeper than a screen can show them; a crafted chain of resources stops here.
constexpr int32_t kMaxSubmenuDepth = 16;

// The command's value as a long, when it holds one.
bool LongValue(const VCommand* command, int32_t* value) {
  const VValueSingle* held = command ? command->GetValue() : nullptr;
  if (!held || held->IsNull() || held->GetValueKind() != kValueLong) return false;
  *value = held->GetLong();
  return true;
}

std::string NativeText(const VString& text) {
  char buffer[1024] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

}  // namespace

// The four constructors differ just in the owner handed to VMenu. The base is set up first, so the
// parent chain is in place when ReadMenuResource checks submenus against it.
VTextMenu::VTextMenu(VMenu* parentMenu, VPainter* painter, int32_t commandNumber, VResourceFile* file,
                     int16_t number)
    : VMenu(parentMenu, commandNumber) {
  ReadMenuResource(painter, file, number);
}

VTextMenu::VTextMenu(MenuDialogOwner ownerDialog, VPainter* painter, int32_t commandNumber, VResourceFile* file,
                     int16_t number)
    : VMenu(ownerDialog, commandNumber) {
  ReadMenuResource(painter, file, number);
}

VTextMenu::VTextMenu(VMenuBar* ownerMenuBar, VPainter* painter, int32_t commandNumber, VResourceFile* file,
                     int16_t number)
    : VMenu(ownerMenuBar, commandNumber) {
  ReadMenuResource(painter, file, number);
}

VTextMenu::VTextMenu(VFrame* ownerControl, VPainter* painter, int32_t commandNumber, VResourceFile* file,
                     int16_t number)
    : VMenu(ownerControl, commandNumber) {
  ReadMenuResource(painter, file, number);
}

VTextMenu::~VTextMenu() {
  // Runs while the items still exist, since it goes through them to dispose of their submenus. The
  // class name is spelled out because a virtual call from a destructor would not reach a subclass
  // anyway.
  VTextMenu::DisposeNativeMenu(false);
  for (VMenuItem* item : fItems)
    if (item->GetCommand() && item->GetCommand() != GetCommand()) item->GetCommand()->RemoveMenu(this);
  DeleteItems(true);
}

// The resource comes from plug-ins and structures: the items read are those the data holds.
void VTextMenu::ReadMenuResource(VPainter* painter, VResourceFile* file, int16_t number) {
  if (number == 0 || !file) return;
  const ControlTemplate data(file, kMenuType, number);
  if (!data.IsFound()) return;
  // Recorded before any item is read: MayReadSubmenu compares these two fields along the parent
  // chain to find a menu that would contain itself.
  fResourceFile = file;
  fResourceNumber = number;
  VStr<255> title;
  data.GetText(0, kTextField, title);
  SetTitle(title);
  // A command given by the creator wins over the number in the resource.
  if (!GetCommand()) SetCommandByNumber(data.GetLong(32));
  // The count in the header is limited to the whole items present: 150 bytes hold (150 - 38) / 48
  // = 2 items, even if the header says 5. A negative count reads none.
  const int32_t present = std::max(0, (data.GetSize() - kHeaderSize) / kItemSize);
  const int32_t count = std::clamp<int32_t>(data.GetShort(36), 0, present);
  for (int32_t n = 0; n < count; ++n) {
    const int32_t at = kHeaderSize + n * kItemSize;
    VStr<255> text;
    data.GetText(at, kTextField, text);
    const int16_t iconNumber = data.GetShort(at + 32);
    const int32_t command = data.GetLong(at + 36);
    const TbTypeCode kind = TbTypeCode(data.GetLong(at + 40));
    const bool toggles = (data.GetByte(at + 44) & kTogglesFlag) != 0;
    // The icon is handed to the item that shows it; the kinds that take no icon, and the paths
    // that make no item, delete it here.
    VIcon* icon = nullptr;
    if (iconNumber != 0) {
      icon = new VIcon(VIcon::VIconFromResource(file, iconNumber));
      // An icon number without icon data counts as no icon.
      if (!icon->GetData()) {
        delete icon;
        icon = nullptr;
      }
    }
    VMenuItem* item = nullptr;
    switch (kind) {
      case TbFourCC("TEXT"):
        item = new VMenuItemText(this, command, text, icon, toggles);
        break;
      case TbFourCC("NAME"): {
        auto* named = new VMenuItemName(this, command, toggles);
        delete icon;
        item = named;
        break;
      }
      case TbFourCC("LINE"):
        delete icon;
        item = new VMenuItemLine(this);
        break;
      case TbFourCC("HIER"): {
        char digits[256] = {};
        // For this kind the text holds the submenu's resource number in digits: "129" reads menu
        // 129. Numbers outside 16 bits are clamped, so "40000" becomes 32767.
        text.ToCString(digits, sizeof digits, kCharSetAnsi);
        const auto submenu = int16_t(std::clamp<long>(std::strtol(digits, nullptr, 10), -32768, 32767));
        if (!MayReadSubmenu(file, submenu)) {
          delete icon;
          break;
        }
        item = new VMenuItemSubText(this, command, icon, painter, file, submenu);
        break;
      }
      case TbFourCC("HCOL"):
        item = new VMenuItemSubColor(this, command, text, icon);
        break;
      case TbFourCC("HPAT"):
        item = new VMenuItemSubPattern(this, command, text, icon);
        break;
      case TbFourCC("FONT"):
        item = new VMenuItemSubFont(this, command, text, icon, 1);
        break;
      case TbFourCC("FNTT"):
        item = new VMenuItemSubFont(this, command, text, icon, 0);
        break;
      default:
        delete icon;
        break;
    }
    // Unknown kinds and refused submenus leave no item, so later items move up a place.
    if (item) item->SetParameter(data.GetShort(at + 46));
  }
}

// Climbs from this menu to the root. A resource already on that path is refused, since menu 128
// holding 129 holding 128 would never end; the same submenu under two separate branches is
// allowed. The depth limit lets a chain grow to 16 menus, the sixteenth getting no submenu.
bool VTextMenu::MayReadSubmenu(const VResourceFile* file, int16_t number) const {
  int32_t depth = 0;
  for (const VMenu* menu = this; menu; menu = menu->GetParentMenu()) {
    if (++depth >= kMaxSubmenuDepth) return false;
    const auto* text = dynamic_cast<const VTextMenu*>(menu);
    if (text && text->fResourceFile == file && text->fResourceNumber == number) return false;
  }
  return true;
}

// With false the list is emptied but the items stay alive.
void VTextMenu::DeleteItems(bool deleteThem) {
  if (!deleteThem) {
    fItems.clear();
    return;
  }
  while (!fItems.empty()) delete fItems.front();  // each item leaves the list as it goes
}

VMenu* VTextMenu::FindSubmenu(int32_t commandNumber) const {
  for (VMenuItem* item : fItems)
    if (item->HasSubmenu() && item->GetCommandNumber() == commandNumber)
      return static_cast<VMenuItemSub*>(item)->Submenu();
  return nullptr;
}

// The menu hears of every item's command, so that a menu shown in a bar follows them.
void VTextMenu::InsertItem(VMenuItem* item, int32_t place) {
  // Places count from 1: 2 puts the item before the present second one, while 0 or a place past
  // the end appends it.
  if (place > 0 && place <= int32_t(fItems.size())) {
    fItems.insert(fItems.begin() + (place - 1), item);
  } else {
    fItems.push_back(item);
  }
  if (item->GetCommand()) item->GetCommand()->AddMenu(this);
}

// The item leaves the list first, so the search that follows sees just the others. The menu stops
// following the command when none of them shares it, and the menu's own command is never dropped
// here.
void VTextMenu::RemoveItem(VMenuItem* item) {
  std::erase(fItems, item);
  VCommand* command = item->GetCommand();
  if (!command || command == GetCommand()) return;
  if (std::none_of(fItems.begin(), fItems.end(), [command](VMenuItem* other) { return other->GetCommand() == command; }))
    command->RemoveMenu(this);
}

VMenuItem* VTextMenu::GetItem(int32_t n) const {
  return n >= 1 && n <= int32_t(fItems.size()) ? fItems[size_t(n - 1)] : nullptr;
}

// An item is enabled when its command and the menu's command both are; if either is absent it is
// disabled.
bool VTextMenu::ItemEnabled(const VMenuItem* item) const {
  return GetCommand() && item->GetCommand() && GetCommand()->IsEnabled() && item->GetCommand()->IsEnabled();
}

// Used for new lines and for copies of existing ones, so it resets the text and check fields
// rather than trusting what they held. The identifier, submenu and column break are left to the
// caller.
void VTextMenu::FillNativeItem(VMenuItem* item, int32_t number, TbNativeMenuItem* native) const {
  const bool enabled = ItemEnabled(item);
  native->enabled = enabled;
  if (item->IsOwnerDrawn()) {
    native->ownerDrawn = true;
    native->data = item;
    native->text.clear();
    native->checked = native->mixed = false;
    // An owner-drawn item gets no native text or check, so the enabled state is also stored in the
    // item itself.
    item->SetEnabledFlag(enabled);
    return;
  }
  native->ownerDrawn = false;
  native->data = nullptr;
  VStr<255> text;
  item->GetText(text);
  native->text = NativeText(text);
  if (VShortcut* shortcut = item->GetCommand() ? FindShortcut(item->GetCommandNumber()) : nullptr) {
    VStr<255> full;
    shortcut->GetShortcutText(full);
    // In a native Windows menu the tab puts what follows in the shortcut column.
    native->text += "\t" + NativeText(full);
  }
  native->checked = native->mixed = false;
  VCommand* command = item->GetCommand();
  int32_t value = 0;
  // In a group the group command's value is the number of the chosen command: a value of 1203
  // checks the item whose command is 1203, and kGroupMixed checks each one as mixed. The item's
  // own toggle value is not consulted then.
  if (command && command->GetGroupCommand()) {
    if (LongValue(command->GetGroupCommand(), &value)) {
      native->checked = value == kGroupMixed || value == command->GetNumber();
      native->mixed = value == kGroupMixed;
    }
  } else if (command && item->Toggles() && LongValue(command, &value)) {
    // For a toggle, 1 is on and 2 is mixed, which also counts as checked; other values leave the
    // item unchecked.
    native->checked = value == 1 || value == 2;
    native->mixed = value == 2;
  }
  if (number == fMarkedItem) native->checked = true;
}

void VTextMenu::BuildNativeMenu(VPainter* painter, bool popUp, bool) {
  if (!GetNativeMenu()) SetNativeMenu(TbCreatePopupMenu());
  // A menu that already has lines is refreshed, not filled a second time.
  if (TbCountNativeMenuItems(GetNativeMenu()) >= 1) {
    RefreshNativeMenu();
    return;
  }
  MenuColumnCounter columns(NativeMenuItemsPerColumn(CountItems()));
  bool ownerDrawn = false;
  // While this is set CommandChanged returns at once, so a command that changes during the loop
  // cannot start a build of the half-filled menu.
  fBuilding = true;
  for (int32_t n = 1; n <= CountItems(); ++n) {
    VMenuItem* item = fItems[size_t(n - 1)];
    TbNativeMenuItem native;
    const bool startsColumn = columns.StartsColumn();
    if (item->IsSeparator()) {
      native.separator = true;
      native.enabled = false;
      TbAppendNativeMenuItem(GetNativeMenu(), native);
      continue;
    }
    if (item->HasSubmenu()) {
      if (VMenu* submenu = static_cast<VMenuItemSub*>(item)->GetSubmenu(painter)) {
        // The look and the font size are passed down before the submenu is built, and the build
        // comes before its native handle is taken.
        submenu->SetLookKind(GetLookKind());
        submenu->SetSmallFont(IsSmallFont());
        submenu->BuildNativeMenu(painter, popUp, true);
        native.submenu = submenu->GetNativeMenu();
      }
    }
    FillNativeItem(item, n, &native);
    native.columnBreak = startsColumn && !native.ownerDrawn;
    ownerDrawn = ownerDrawn || native.ownerDrawn;
    // The menu line ties the native identifier to this menu and the item's number;
    // RefreshNativeMenu finds the item again through it. Separators get none and are skipped
    // there.
    auto* line = new WinMenuLine(this, int16_t(n));
    native.identifier = line->GetIdentifier();
    TbAppendNativeMenuItem(GetNativeMenu(), native);
  }
  fBuilding = false;
  if (ownerDrawn && painter) {
    int32_t width = 0;
    int32_t height = GetScreenHeightBound();
    // The resulting size is not used here; the call is made for the column widths it stores for
    // the owner-drawn items.
    Measure(painter, &width, &height);
  }
}

// In place: the state, text and checks of each item follow its command; the items that start a
// column are refreshed too, found by their identifier like the others.
void VTextMenu::RefreshNativeMenu() {
  const int16_t count = TbCountNativeMenuItems(GetNativeMenu());
  for (int16_t position = 1; position <= count; ++position) {
    const TbNativeMenuItem* current = TbGetNativeMenuItem(GetNativeMenu(), position);
    if (!current || current->separator) continue;
    WinMenuLine* line = FindMenuLine(current->identifier);
    if (!line || line->GetMenu() != this) continue;
    VMenuItem* item = GetItem(line->GetItem());
    if (!item) continue;
    // Starting from a copy keeps the identifier, submenu and column break that FillNativeItem does
    // not set.
    TbNativeMenuItem native = *current;
    FillNativeItem(item, line->GetItem(), &native);
    TbSetNativeMenuItem(GetNativeMenu(), position, native);
  }
}

void VTextMenu::DisposeNativeMenu(bool flag) {
  for (VMenuItem* item : fItems)
    if (item->HasSubmenu()) static_cast<VMenuItemSub*>(item)->DisposeSubmenu(flag);
  DestroyNativeHandle();
}

void VTextMenu::CommandChanged(VCommand*) {
  // Before the first build there is nothing to update; that build will read the commands' current
  // state.
  if (!GetNativeMenu() || fBuilding) return;
  VPainter* painter = GetOwnerPainter();
  BuildNativeMenu(painter, false, false);
  if (painter) ReleaseOwnerPainter();
}

void VTextMenu::ForgetCommand(VCommand* command) {
  VMenu::ForgetCommand(command);
  for (VMenuItem* item : fItems) item->ForgetCommand(command);
}

// The command's value changes first and the choice is reported last, so whoever receives it finds
// the new value.
void VTextMenu::ChooseItem(int32_t number) {
  VMenuItem* item = GetItem(number);
  VCommand* command = item ? item->GetCommand() : nullptr;
  if (!command) return;
  VCommand* reported = command;
  if (VCommand* group = command->GetGroupCommand()) {
    // The chosen member of a group is set to 1, but the choice is reported under the group's
    // number.
    const VLong one(1);
    command->SetValue(nullptr, one, false, kRedrawLater);
    reported = group;
  } else if (item->Toggles()) {
    VValueSingle* held = command->GetValue();
    if (held && !held->IsNull() && held->GetValueKind() == kValueLong) {
      // 1 becomes 0 and any other long, the mixed 2 included, becomes 1. A command without a long
      // value starts at 1.
      held->FromLong(held->GetLong() == 1 ? 0 : 1);
      command->SetValue(nullptr, *held, false, kRedrawLater);
    } else {
      command->SetValue(nullptr, *new VLong(1), true, kRedrawLater);
    }
  }
  SendChoice(this, reported->GetNumber(), item->GetParameter());
}

void VTextMenu::SetSmallFont(bool flag) {
  VMenu::SetSmallFont(flag);
  for (VMenuItem* item : fItems) item->SetSmallFont(flag);
}

void VTextMenu::SetLookKind(int16_t lookKind) {
  VMenu::SetLookKind(lookKind);
  for (VMenuItem* item : fItems) item->SetLookKind(lookKind);
}

// On entry *height is the room available; on return it is the height to use. The widths are the
// widest found among the items, kept in fields for DrawItem.
void VTextMenu::Measure(VPainter* painter, int32_t* width, int32_t* height) {
  painter->SetFontByNumber(IsSmallFont() ? 1 : 0);
  const int16_t look = painter->GetLook();
  int32_t lineHeight = painter->GetLineHeight();
  if (IsSmallFont() || (look != 4 && look != 5)) lineHeight += 2;
  fLineHeight = int16_t(lineHeight);
  fCheckColumn = fTextColumn = fModifierColumn = fKeyColumn = fOwnerDrawnShortcut = 0;
  fTotalHeight = 0;
  fFirstShown = 1;
  fItemsThatFit = 0;
  fScrollState = 0;
  const int32_t available = *height;
  int32_t total = 0;
  int32_t fitting = 0;
  for (VMenuItem* item : fItems) {
    int32_t check = 0, text = 0, modifier = 0, key = 0;
    total += item->Measure(painter, lineHeight, &check, &text, &modifier, &key);
    fCheckColumn = int16_t(std::max<int32_t>(fCheckColumn, check));
    fTextColumn = int16_t(std::max<int32_t>(fTextColumn, text));
    if (item->IsOwnerDrawn()) {
      // Owner-drawn items have modifier and key measured as one width, apart from the two columns
      // of the other items.
      fOwnerDrawnShortcut = int16_t(std::max<int32_t>(fOwnerDrawnShortcut, modifier + key));
    } else {
      fModifierColumn = int16_t(std::max<int32_t>(fModifierColumn, modifier));
      fKeyColumn = int16_t(std::max<int32_t>(fKeyColumn, key));
    }
    // One line's height is kept free when counting what fits. With 100 available and six items of
    // 20, three fit (20 + 60 < 100, but 20 + 80 is not), and the height returned is 20 + 60 = 80.
    if (lineHeight + total < available) {
      ++fItemsThatFit;
      fitting = total;
    }
  }
  fTotalHeight = int16_t(total);
  *height = total > available ? lineHeight + fitting : total;
  fCheckColumn = int16_t(std::max(int32_t(fCheckColumn), int32_t(kTbNativeCheckWidth)));
  int32_t out = fCheckColumn + fTextColumn;
  if (fOwnerDrawnShortcut > 0) {
    if (fModifierColumn != 0 || fKeyColumn != 0) {
      // Only the excess over the two shortcut columns is added: a width of 70 against columns of
      // 30 and 25 adds 15, and a narrower one adds nothing.
      out += std::max(0, fOwnerDrawnShortcut - fKeyColumn - fModifierColumn);
    } else {
      out += fOwnerDrawnShortcut + kTextMenuShortcutGap;
    }
  }
  *width = out;
}

void VTextMenu::DrawItem(VPainter* painter, VMenuItem* item, int32_t width, bool selected) {
  item->Draw(painter, selected, width, fCheckColumn, fTextColumn, fModifierColumn, fKeyColumn);
}
