// WindowFramework: the registries are filled once by the application's start-up and emptied by its
// end; descriptions are named by ids from 1 that are never given twice in a run, so that a window
// record that outlives its description names nothing.
#include "toolbox/dialogs/WindowFramework.h"


#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/AListView.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/ATreeListView.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/DialogsState.h"

namespace {

template <typename Kind>
VObject* Make() {
  return new Kind;
}

VObject* MakePopUpMenu() { return new APopUpMenuView; }
VObject* MakeTreeList() { return new ATreeListView(nullptr, 2, kTreeSelectByClick, false); }
VObject* MakePixButton() { return new APixButtonView(0, 0, -1, -1); }

struct RegistryEntry {
  uint32_t code;
  AFactory factory;
};

// In registration order.
const RegistryEntry kViewClasses[] = {
    {kViewKindCheckBox, Make<ACheckBoxView>},
    {kViewKindRadioButton, Make<ARadioButtonView>},
    {kViewKindPushButton, Make<APushButtonView>},
    {kViewKindStaticText, Make<AStaticTextView>},
    {kViewKindEdit, Make<ATextEditView>},
    {kViewKindPicture, Make<APictureView>},
    {kViewKindIcon, Make<AIconView>},
    {kViewKindLine, Make<ALineView>},
    {kViewKindFrame, Make<AFrameView>},
    {kViewKindPopUpMenu, MakePopUpMenu},
    {kViewKindUserItem, Make<AUserItemView>},
    {kViewKindVerticalBar, Make<AScrollerView>},
    {kViewKindHorizontalBar, Make<AScrollerView>},
    {kViewKindList, Make<AListView>},
    {kViewKindTreeList, MakeTreeList},
    {kViewKindSlider, Make<ASliderView>},
    {kViewKindPixButton, MakePixButton},
};

AView* AppendCreated(AWindowDesc* desc, AView* item, const TbRect& bounds, bool enabled, const unsigned char* title,
                     const ItemAttributes* attributes, int16_t* number) {
  *number = 0;
  if (!desc || !item) {
    delete item;
    return nullptr;
  }
  const unsigned char empty[1] = {0};
  const int32_t index = item->Init(desc, bounds, enabled, title ? title : empty, attributes, -1);
  if (index < 0) {
    delete item;
    return nullptr;
  }
  *number = int16_t(index + 1);
  return item;
}

}  // namespace

void ARegisterNewArray::Register(uint32_t code, AFactory factory) {
  fCodes.push_back(code);
  fFactories.push_back(factory);
}

AFactory ARegisterNewArray::Lookup(uint32_t code) const {
  for (size_t i = 0; i < fCodes.size(); ++i)
    if (fCodes[i] == code) return fFactories[i];
  return nullptr;
}

WindowFrameworkState& FrameworkState() {
  DialogsState& s = CurrentDialogsState();
  if (!s.framework) s.framework = std::make_unique<WindowFrameworkState>();
  return *s.framework;
}

void StartWindowFramework() {
  WindowFrameworkState& s = FrameworkState();
  s.viewRegistry.reset(new ARegisterNewArray);
  if (s.viewRegistry)
    for (const RegistryEntry& entry : kViewClasses) s.viewRegistry->Register(entry.code, entry.factory);
  s.windowRegistry.reset(new ARegisterNewArray);
  if (s.windowRegistry) s.windowRegistry->Register(kWindowClassStandard, Make<AWindowDesc>);
  s.windowManager.reset(new AWindowManager);
  s.listDefinitions.reset(new std::vector<uint64_t>);
}

void StopWindowFramework() {
  WindowFrameworkState& s = FrameworkState();
  s.viewRegistry.reset();
  s.windowRegistry.reset();
  s.listDefinitions.reset();
  s.windowManager.reset();
}

bool WindowFrameworkStarted() { return FrameworkState().viewRegistry != nullptr; }

AView* CreateViewOfClass(uint32_t code) {
  const WindowFrameworkState& s = FrameworkState();
  AFactory factory = s.viewRegistry ? s.viewRegistry->Lookup(code) : nullptr;
  return factory ? static_cast<AView*>(factory()) : nullptr;
}

AWindowDesc* CreateWindowOfClass(uint32_t code) {
  const WindowFrameworkState& s = FrameworkState();
  AFactory factory = s.windowRegistry ? s.windowRegistry->Lookup(code) : nullptr;
  return factory ? static_cast<AWindowDesc*>(factory()) : nullptr;
}

int32_t RegisterWindowDesc(AWindowDesc* desc) {
  WindowFrameworkState& s = FrameworkState();
  const int32_t id = ++s.lastId;
  s.descriptions[id] = desc;
  return id;
}

void UnregisterWindowDesc(int32_t id) { FrameworkState().descriptions.erase(id); }

AWindowDesc* FindWindowDesc(int32_t id) {
  const WindowFrameworkState& s = FrameworkState();
  const auto found = s.descriptions.find(id);
  return found == s.descriptions.end() ? nullptr : found->second;
}

int16_t AddItemOfClass(AWindowDesc* desc, uint32_t code, const TbRect& bounds, bool enabled,
                       const unsigned char* title, const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, desc ? desc->CreateItemOfClass(code) : nullptr, bounds, enabled, title, attributes, &number);
  return number;
}

int16_t AddPushButton(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                      const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new APushButtonView, bounds, enabled, title, attributes, &number);
  return number;
}

int16_t AddCheckBox(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                    const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new ACheckBoxView, bounds, enabled, title, attributes, &number);
  return number;
}

int16_t AddRadioButton(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                       const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new ARadioButtonView, bounds, enabled, title, attributes, &number);
  return number;
}

int16_t AddEditText(AWindowDesc* desc, const TbRect& bounds, bool enabled, const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new ATextEditView, bounds, enabled, nullptr, attributes, &number);
  return number;
}

int16_t AddList(AWindowDesc* desc, const TbRect& bounds, bool enabled, const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new AListView, bounds, enabled, nullptr, attributes, &number);
  return number;
}

int16_t AddScroller(AWindowDesc* desc, const TbRect& bounds, bool enabled, int32_t value, int32_t maximum) {
  int16_t number = 0;
  auto* bar = static_cast<AScrollerView*>(
      AppendCreated(desc, new AScrollerView, bounds, enabled, nullptr, nullptr, &number));
  if (bar) bar->SetRange(value, maximum);
  return number;
}

int16_t AddStaticText(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                      const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new AStaticTextView, bounds, enabled, title, attributes, &number);
  return number;
}

int16_t AddUserItem(AWindowDesc* desc, const TbRect& bounds, bool enabled, const ItemAttributes* attributes) {
  int16_t number = 0;
  AppendCreated(desc, new AUserItemView, bounds, enabled, nullptr, attributes, &number);
  return number;
}

int16_t AddPicture(AWindowDesc* desc, const TbRect& bounds, bool enabled, int16_t picture,
                   const ItemAttributes* attributes) {
  int16_t number = 0;
  auto* view = static_cast<APictureView*>(
      AppendCreated(desc, new APictureView, bounds, enabled, nullptr, attributes, &number));
  if (view) view->SetPictureNumber(picture);
  return number;
}

AWindowDesc* OpenWindowOfClass(uint32_t code, TbWindowPtr window) {
  if (!window) return nullptr;
  AWindowDesc* desc = CreateWindowOfClass(code);
  if (!desc) return nullptr;
  if (desc->Open(window) != 0) {
    delete desc;
    return nullptr;
  }
  return desc;
}

void DisposeWindow(AWindowDesc* desc) { delete desc; }

void RunWindowModal(AWindowDesc* desc) {
  if (desc && desc->GetEventHandler()) desc->GetEventHandler()->RunModal();
}

void DrawWindowItems(AWindowDesc* desc) {
  if (desc) desc->DrawItems();
}

void ActivateWindowItems(AWindowDesc* desc, bool active) {
  if (desc) desc->ActivateItems(active);
}

void IdleWindow(AWindowDesc* desc) {
  if (desc) desc->IdleFocused();
}

void AdjustWindowCursor(AWindowDesc* desc) {
  if (!desc || !desc->GetWindowRecord()) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&desc->GetWindowRecord()->port);
  TbPoint mouse{};
  TbGetMouse(&mouse);
  desc->AdjustCursor(mouse, 0);
  TbSetPort(saved);
}

bool CutInWindow(AWindowDesc* desc) { return desc && desc->CutFocused(); }
bool CopyInWindow(AWindowDesc* desc) { return desc && desc->CopyFocused(); }
bool PasteInWindow(AWindowDesc* desc) { return desc && desc->PasteFocused(); }
bool ClearInWindow(AWindowDesc* desc) { return desc && desc->ClearFocused(); }
bool SelectAllInWindow(AWindowDesc* desc) { return desc && desc->SelectAllFocused(); }

int32_t GetDismissCode(AWindowDesc* desc) { return desc ? desc->GetDismissCode() : kDismissNone; }

void SetDismissCode(AWindowDesc* desc, int32_t code) {
  if (desc) desc->SetDismissCode(code);
}

TbRect GetWindowItemRect(AWindowDesc* desc, int16_t item) { return desc ? desc->GetItemRect(item) : TbRect{}; }

void InvalidateWindowItem(AWindowDesc* desc, int16_t item) {
  if (AView* view = desc ? desc->GetItem(item) : nullptr) view->Invalidate();
}

void* GetWindowItemControl(AWindowDesc* desc, int16_t item) { return desc ? desc->GetItemControl(item) : nullptr; }

TbEditField* GetWindowItemEditRecord(AWindowDesc* desc, int16_t item) {
  return desc ? desc->GetItemEditRecord(item) : nullptr;
}

void SetWindowItemValue(AWindowDesc* desc, int16_t item, int32_t value) {
  if (desc) desc->SetItemValue(item, value);
}

int32_t GetWindowItemValue(AWindowDesc* desc, int16_t item) { return desc ? desc->GetItemValue(item) : -1; }

void SetWindowItemText(AWindowDesc* desc, int16_t item, const unsigned char* text) {
  if (desc) desc->SetItemText(item, text);
}

void ShowWindowItem(AWindowDesc* desc, int16_t item, bool visible) {
  if (desc) desc->ShowItem(item, visible);
}

AView* ReplaceWindowItem(AWindowDesc* desc, int16_t item, uint32_t code) {
  return desc ? desc->ReplaceItem(item, code) : nullptr;
}

void EnableWindowItem(AWindowDesc* desc, int16_t item, bool enabled) {
  if (AView* view = desc ? desc->GetItem(item) : nullptr) view->SetEnabled(enabled, true);
}

void LinkWindowScrollBars(AWindowDesc* desc, int16_t item, int16_t horizontal, int16_t vertical) {
  if (desc) desc->LinkScrollBars(item, horizontal, vertical);
}

void SetWindowItemFrameStyle(AWindowDesc* desc, int16_t item, int32_t style) {
  if (AView* view = desc ? desc->GetItem(item) : nullptr) view->SetFrameStyle(style);
}
