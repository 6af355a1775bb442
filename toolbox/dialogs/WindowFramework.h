// WindowFramework: the framework's class registries (views and window descriptions made from a
// four-character class code), its start-up and shut-down, the table that names live descriptions
// by id (what a window record holds), and the flat calls over a description (items numbered from 1).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

class AView;
class AWindowDesc;
class TbEditField;
struct ItemAttributes;

// A factory answers a new object of its kind, or null when memory is refused.
using AFactory = VObject* (*)();

// Codes and factories in registration order; a code may come twice, the first entry wins.
class ARegisterNewArray : public VObject {
 public:
  virtual void Register(uint32_t code, AFactory factory);
  virtual AFactory Lookup(uint32_t code) const;
  int32_t GetCount() const { return int32_t(fCodes.size()); }

 private:
  std::vector<uint32_t> fCodes;
  std::vector<AFactory> fFactories;
};

// Kept as start-up made them; nothing of the framework reads them.
class AWindowManager : public VObject {
 public:
  int16_t first = 10;
  int16_t second = 20;
  int16_t third = 90;
};

constexpr uint32_t kWindowClassStandard = TbFourCC("stdw");

// The framework's part of the dialogs' state.
struct WindowFrameworkState {
  std::unique_ptr<ARegisterNewArray> viewRegistry;
  std::unique_ptr<ARegisterNewArray> windowRegistry;
  std::unique_ptr<AWindowManager> windowManager;
  std::unique_ptr<std::vector<uint64_t>> listDefinitions;  // 8-byte entries, created empty
  std::map<int32_t, AWindowDesc*> descriptions;            // by the id a window record holds
  int32_t lastId = 0;
};

WindowFrameworkState& FrameworkState();

void StartWindowFramework();
void StopWindowFramework();
bool WindowFrameworkStarted();

AView* CreateViewOfClass(uint32_t code);  // null before start-up or for a code never registered
AWindowDesc* CreateWindowOfClass(uint32_t code);

int32_t RegisterWindowDesc(AWindowDesc* desc);
void UnregisterWindowDesc(int32_t id);
AWindowDesc* FindWindowDesc(int32_t id);

// The flat calls: item numbers from 1; a number answered is the new item's, 0 when none was made.
int16_t AddItemOfClass(AWindowDesc* desc, uint32_t code, const TbRect& bounds, bool enabled,
                       const unsigned char* title, const ItemAttributes* attributes);
int16_t AddPushButton(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                      const ItemAttributes* attributes);
int16_t AddCheckBox(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                    const ItemAttributes* attributes);
int16_t AddRadioButton(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                       const ItemAttributes* attributes);
int16_t AddEditText(AWindowDesc* desc, const TbRect& bounds, bool enabled, const ItemAttributes* attributes);
int16_t AddList(AWindowDesc* desc, const TbRect& bounds, bool enabled, const ItemAttributes* attributes);
int16_t AddScroller(AWindowDesc* desc, const TbRect& bounds, bool enabled, int32_t value, int32_t maximum);
int16_t AddStaticText(AWindowDesc* desc, const TbRect& bounds, bool enabled, const unsigned char* title,
                      const ItemAttributes* attributes);
int16_t AddUserItem(AWindowDesc* desc, const TbRect& bounds, bool enabled, const ItemAttributes* attributes);
int16_t AddPicture(AWindowDesc* desc, const TbRect& bounds, bool enabled, int16_t picture,
                   const ItemAttributes* attributes);
AWindowDesc* OpenWindowOfClass(uint32_t code, TbWindowPtr window);
void DisposeWindow(AWindowDesc* desc);
void RunWindowModal(AWindowDesc* desc);
void DrawWindowItems(AWindowDesc* desc);
void ActivateWindowItems(AWindowDesc* desc, bool active);
void IdleWindow(AWindowDesc* desc);
void AdjustWindowCursor(AWindowDesc* desc);
bool CutInWindow(AWindowDesc* desc);
bool CopyInWindow(AWindowDesc* desc);
bool PasteInWindow(AWindowDesc* desc);
bool ClearInWindow(AWindowDesc* desc);
bool SelectAllInWindow(AWindowDesc* desc);
int32_t GetDismissCode(AWindowDesc* desc);
void SetDismissCode(AWindowDesc* desc, int32_t code);
TbRect GetWindowItemRect(AWindowDesc* desc, int16_t item);
void InvalidateWindowItem(AWindowDesc* desc, int16_t item);
void* GetWindowItemControl(AWindowDesc* desc, int16_t item);
TbEditField* GetWindowItemEditRecord(AWindowDesc* desc, int16_t item);
void SetWindowItemValue(AWindowDesc* desc, int16_t item, int32_t value);
int32_t GetWindowItemValue(AWindowDesc* desc, int16_t item);
void SetWindowItemText(AWindowDesc* desc, int16_t item, const unsigned char* text);
void ShowWindowItem(AWindowDesc* desc, int16_t item, bool visible);
AView* ReplaceWindowItem(AWindowDesc* desc, int16_t item, uint32_t code);
void EnableWindowItem(AWindowDesc* desc, int16_t item, bool enabled);
void LinkWindowScrollBars(AWindowDesc* desc, int16_t item, int16_t horizontal, int16_t vertical);
void SetWindowItemFrameStyle(AWindowDesc* desc, int16_t item, int32_t style);
