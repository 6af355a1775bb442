// AWindowDesc: one window of the window framework: its items (views) in list order, built from a
// dialog item list resource or added by code, the keyboard focus, the routing of what its event
// handler delivers, the redrawing of its items and the item operations by number (from 1). Tool
// windows derive from it and override the building, the layout, the keys, the menus and the close.
// The window record names its description by an id of the framework's table, never by address.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/VMsgHandler.h"

class AEventHandler;
class ATextEditView;
class AView;
class TbEditField;

// What an item's attribute resource gives the view built for it.
struct ItemAttributes {
  int16_t font = 0;
  int16_t size = 0;
  int16_t number16 = -1;
  int32_t number32 = 0;
  uint8_t face = 0;
  uint16_t flags = 0;
  int32_t first = 0;
  int32_t second = 0;
  bool positive = false;
  int16_t linkA = -1;
  int16_t linkB = -1;
  int16_t helpNumber = 0;
};

// Dismiss codes that end a window's modal loop.
enum : int32_t {
  kDismissNone = 0,
  kDismissClose = 1,
  kDismissReturn = 3,
};

constexpr int16_t kFrameworkWindowKind = 212;
constexpr int16_t kItemListMissing = -192;

// The item types of a dialog item list.
enum : uint8_t {
  kItemUser = 0,
  kItemPushButton = 4,
  kItemCheckBox = 5,
  kItemRadioButton = 6,
  kItemStaticText = 8,
  kItemEditText = 16,
  kItemIcon = 32,
  kItemPicture = 64,
};

class AWindowDesc : public VMsgHandler {
 public:
  AWindowDesc();
  ~AWindowDesc() override;
  AWindowDesc(const AWindowDesc&) = delete;
  AWindowDesc& operator=(const AWindowDesc&) = delete;

  bool ReceiveMessage(VObject*, int32_t, intptr_t, intptr_t) override { return false; }
  bool DoCommand(int32_t, intptr_t, intptr_t) override { return false; }

  virtual int32_t Open(TbWindowPtr window);
  virtual int32_t AddItem(AView* item, int32_t index);
  virtual bool GetItemAttributes(int16_t itemNumber, ItemAttributes* out);
  virtual void Update();
  virtual bool KeyDown(const TbEventRecord& event);
  virtual bool MenuCommand(int16_t menu, int16_t item, uint16_t modifiers) { (void)item, (void)modifiers; return menu == 1; }
  virtual void SpareWindowHook(intptr_t) {}
  virtual void Close(const TbEventRecord&) { fDismissCode = kDismissClose; }
  virtual void Resized(const TbEventRecord&) { Layout(); }
  virtual void Zoomed(const TbEventRecord&, int16_t) { Layout(); }
  virtual void MouseDown(const TbEventRecord& event);
  virtual void MouseUp(const TbEventRecord& event);
  virtual void WheelEvent(const TbEventRecord& event);
  virtual void Activate(bool active);
  virtual void Idle();
  virtual void PrepareMenus() {}
  virtual void MouseMoved(TbPoint point);
  virtual void Layout() {}
  virtual void DrawItems();
  virtual void ActivateItems(bool active);
  virtual void IdleFocused();
  virtual void AdjustCursor(TbPoint point, uint16_t modifiers);
  virtual bool CutFocused();
  virtual bool CopyFocused();
  virtual bool PasteFocused();
  virtual bool ClearFocused();
  virtual bool SelectAllFocused();
  virtual void FocusNext();
  virtual void FocusPrevious();
  virtual bool SetFocus(AView* item);
  virtual int16_t GetDefaultItemNumber() { return -1; }
  virtual int16_t GetCancelItemNumber() { return -1; }
  virtual void SetActiveEdit(ATextEditView* item);
  virtual AView* CreatePushButton(const TbRect& bounds, bool enabled, const unsigned char* title,
                                  const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreateCheckBox(const TbRect& bounds, bool enabled, const unsigned char* title,
                                const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreateRadioButton(const TbRect& bounds, bool enabled, const unsigned char* title,
                                   const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreateStaticText(const TbRect& bounds, bool enabled, const unsigned char* title,
                                  const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreatePicture(const TbRect& bounds, bool enabled, int16_t number, const ItemAttributes* attributes,
                               int32_t* index);
  virtual AView* CreateIcon(const TbRect& bounds, bool enabled, int16_t number, const ItemAttributes* attributes,
                            int32_t* index);
  virtual AView* CreateEditText(const TbRect& bounds, bool enabled, const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreateFrame(const TbRect& bounds, bool enabled, const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreateLine(const TbRect& bounds, bool enabled, const ItemAttributes* attributes, int32_t* index);
  virtual AView* CreateUserItem(const TbRect& bounds, bool enabled, const ItemAttributes* attributes,
                                int32_t* index);
  virtual AView* CreateScroller(const TbRect& bounds, bool enabled, int32_t value, int32_t maximum, int32_t* index);
  virtual AView* ReplaceItem(int16_t itemNumber, uint32_t classCode);
  virtual void LinkScrollBars(int16_t itemNumber, int16_t horizontal, int16_t vertical);
  virtual void SetItemText(int16_t itemNumber, const unsigned char* text);
  virtual void SpareItemHook(intptr_t, intptr_t, intptr_t) {}
  virtual void SetItemValue(int16_t itemNumber, int32_t value);
  virtual int32_t GetItemValue(int16_t itemNumber);
  virtual void ShowItem(int16_t itemNumber, bool visible);
  virtual AView* CreateItemOfClass(uint32_t classCode);
  virtual bool IsReady() { return true; }
  virtual int16_t GetResourceNumber() { return 0; }
  virtual void BeforeBuild() {}
  virtual int32_t BuildItems(const TbRect&) { return LoadItemList(GetResourceNumber()); }
  virtual void ItemsBuilt(const TbRect&) {}
  virtual void GetDefaultBounds(TbRect* out, int16_t* width, int16_t* height);
  virtual bool DefaultKey(uint8_t character, uint16_t modifiers);
  virtual bool IsLive() { return true; }

  AView* FindItemAt(TbPoint point);
  AView* GetItem(int16_t itemNumber) const;
  TbRect GetItemRect(int16_t itemNumber) const;
  void SetItemRect(int16_t itemNumber, const TbRect& rect, bool redraw);
  void* GetItemControl(int16_t itemNumber) const;
  TbEditField* GetItemEditRecord(int16_t itemNumber) const;  // null for an item not of kind 'Edit'
  ATextEditView* GetActiveEdit() const { return fActiveEdit; }
  AView* GetFocusedItem() const;
  void StopTracking() { fPressedItem = nullptr; }
  void DispatchEvent(const TbEventRecord* event);
  int32_t LoadItemList(int16_t resourceNumber);
  int16_t GetTrackedItemNumber() const;
  void PressAt(TbPoint point, uint16_t modifiers);
  void ReleaseAt(TbPoint point, uint16_t modifiers);

  TbWindowPtr GetWindowRecord() const { return fWindow; }
  AEventHandler* GetEventHandler() const { return fEventHandler; }
  int32_t GetDismissCode() const { return fDismissCode; }
  void SetDismissCode(int32_t code) { fDismissCode = code; }
  int32_t CountItems() const { return int32_t(fItems.size()); }
  bool IsTracking() const { return fTracking != 0; }
  void SetTracking(bool on) { fTracking = on ? 1 : 0; }
  AView* GetPressedItem() const { return fPressedItem; }
  const TbRect& GetGrowLimits() const { return fGrowLimits; }
  void SetGrowLimits(const TbRect& limits) { fGrowLimits = limits; }
  // The item is deleted by the caller; its entry becomes empty.
  void ForgetItem(AView* item);

 protected:
  AView* Created(AView* item, const TbRect& bounds, bool enabled, const unsigned char* title,
                 const ItemAttributes* attributes, int32_t* index);

  AEventHandler* fEventHandler = nullptr;
  int32_t fDismissCode = kDismissNone;
  TbWindowPtr fWindow = nullptr;
  int16_t fWindowKind = kFrameworkWindowKind;
  ATextEditView* fActiveEdit = nullptr;
  std::vector<AView*> fItems;  // index = item number - 1; an entry may be empty
  TbRect fGrowLimits{100, 100, 1000, 1000};
  uint8_t fSpareByte = 0;
  uint8_t fTracking = 0;
  AView* fSavedFocus = nullptr;
  uint8_t fSpareFlagA = 1;
  uint8_t fSpareFlagB = 1;
  AView* fPressedItem = nullptr;
  int16_t fFocusIndex = -1;
  int32_t fId = 0;  // in the framework's table of descriptions
};

// The description a window record names, null for a window of no description.
AWindowDesc* WindowDescOfRecord(TbWindowPtr window);
