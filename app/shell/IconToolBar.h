// IconToolBar: the icon toolbar of an application's own menus: a 30-pixel strip of buttons, one per menu
// item given an icon, grouped by menu in the order of the current menu bar. A click is turned into the
// choice of its item, posted to the process of the front document window as a menu event, so the
// toolbar has no commands of its own; each button is enabled exactly when its item is. The icons come
// from a menu's registered list (the runtime menu bars register the items' toolbar pictures) or from its
// 'Micn' resource; both have the form: a 16-bit count, then (item number, icon number) pairs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

constexpr TbTypeCode kToolbarWindowTag = TbFourCC("TBQ9");
constexpr TbTypeCode kMenuIconsType = TbFourCC("Micn");
constexpr uint32_t kToolbarMenuMessage = TbFourCC("Tool");
constexpr int16_t kIconToolbarHeight = 30;
constexpr int16_t kToolbarButtonWidth = 26;

enum : int16_t {
  kToolButtonPlain = 0,
  kToolButtonPressed = 1,
  kToolButtonPressedOutside = 2,
  kToolButtonHighlighted = 3,
};

class OldQ9ToolBar : public VObject {
 public:
  struct Button {
    int16_t left = 0;
    int16_t right = 0;
    int16_t menu = 0;
    int16_t item = 0;
    uint8_t enabled = 0;
    uint8_t visible = 0;
    uint8_t fromResource = 0;
    int32_t icon = 0;  // an icon family number, or a picture number of the database
  };

  OldQ9ToolBar() = default;
  ~OldQ9ToolBar() override;

  // The list becomes the menu's (a copy of its bytes is kept); null only removes the menu's list.
  void SetMenuIcons(int16_t menu, TbHandle list);
  void RemoveMenuIcons(int16_t menu);
  void Attach(TbWindowPtr window);
  void Detach();
  TbWindowPtr GetWindow() const { return fWindow; }
  // At most every 30 ticks: the enabled states refreshed, or the buttons rebuilt when the bar changed.
  void Update(bool force);
  void Rebuild();
  void Draw();
  // An event of the toolbar's window (a press in it, its update, an idle pass); true when taken.
  bool HandleEvent(const TbEventRecord& event);
  // The text of the item whose button holds the point (window coordinates); false when none.
  bool GetTipText(TbPoint point, unsigned char* text, TbRect* rect) const;
  // The visible and enabled button at the point, -1 none.
  int32_t ButtonAt(TbPoint point) const;

  const std::vector<Button>& Buttons() const { return fButtons; }
  int32_t GetHighlighted() const { return fHighlighted; }

 private:
  std::vector<std::pair<int16_t, int16_t>> IconsOf(int16_t menu, bool* fromResource) const;
  std::vector<int16_t> ShownMenus() const;
  bool RefreshEnabled();
  void DrawButton(const Button& button, int16_t state);
  void TrackPress(int32_t index);
  TbRect ButtonRect(const Button& button) const;

  TbWindowPtr fWindow = nullptr;
  std::map<int16_t, std::vector<uint8_t>> fLists;  // the registered lists by menu identifier
  std::vector<Button> fButtons;
  int32_t fHighlighted = -1;
  std::vector<int16_t> fMenus;  // the menus the buttons were built from
  bool fNeedsDrawing = false;
  uint32_t fLastUpdate = 0;
};

// Posts the choice as a toolbar menu event to the process of the front document window.
void PostToolbarMenuChoice(int16_t menu, int16_t item);
