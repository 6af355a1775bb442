// APropertyMenuHandler: a view's property menu, built from a string list: each string an item, the
// strings naming a standard sub-menu (font, size, alignment, style, the language's commands, display
// formats) an item with that sub-menu attached. It pops the menu up and says which kind of choice was
// made. The sub-menus are the handler's own and go with it; the shared command menu is not.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

constexpr int16_t kPropertyMenuNumber = 992;
constexpr int16_t kPropertySubMenuNames = 658;

// The kinds of choice PopUp reports.
enum : int16_t {
  kPropertyChoiceCancelled = -1,
  kPropertyChoiceNone = 0,
  kPropertyChoiceFont = 1,       // answer: the font number
  kPropertyChoiceSize = 2,       // answer: the size
  kPropertyChoiceAlignment = 3,  // answer: the item
  kPropertyChoiceStyle = 4,      // answer: the item, negative when it was checked
  kPropertyChoiceCommand = 5,    // answer: the command number
  kPropertyChoiceFormat = 6,     // answer: a TbHandle of the item's text (length-prefixed), the caller's to dispose
};

// The sub-menu kinds, as their names' positions in list 658.
enum : int16_t {
  kSubMenuFont = 1,
  kSubMenuSize = 2,
  kSubMenuAlignment = 3,
  kSubMenuStyle = 4,
  kSubMenuCommands = 5,
  kSubMenuFormats = 6,
};

class APropertyMenuHandler : public VObject {
 public:
  APropertyMenuHandler();
  ~APropertyMenuHandler() override;
  APropertyMenuHandler(const APropertyMenuHandler&) = delete;
  APropertyMenuHandler& operator=(const APropertyMenuHandler&) = delete;

  void Build(int16_t stringList);
  // The answer is (menu << 16) | item without a kind asked for; with one, see the kinds above.
  intptr_t PopUp(TbPoint point, int16_t* kind);

  void MarkFont(int16_t font);
  void MarkSize(int16_t size);
  void MarkStyle(int16_t style);
  void MarkAlignment(int16_t alignment);

  void SetDataKind(uint8_t kind) { fDataKind = kind; }
  TbMenuHandle GetMenu() const { return fMenu; }
  TbMenuHandle GetSubMenu(int16_t subMenuKind) const;
  int16_t GetStringList() const { return fStringList; }

 private:
  static void Attach(TbMenuHandle menu, int16_t item, TbMenuHandle subMenu);
  void PrepareFormats();
  intptr_t Interpret(int32_t answer, int16_t* kind);

  TbMenuHandle fMenu = nullptr;
  std::vector<TbMenuHandle> fSubMenus;
  int16_t fStringList = 0;
  uint8_t fDataKind = 12;
  int16_t fFormatItem = 0;
  int16_t fCurrentSize = 0;
  int16_t fExtraMenuBase = 230;
  TbMenuHandle fFontMenu = nullptr;
  TbMenuHandle fSizeMenu = nullptr;
  TbMenuHandle fAlignmentMenu = nullptr;
  TbMenuHandle fStyleMenu = nullptr;
  TbMenuHandle fCommandMenu = nullptr;
  TbMenuHandle fFormatMenu = nullptr;
  std::vector<TbMenuHandle> fExtraMenus;  // the five format menus of a data kind offered all kinds
};

// The program's menu resource of that number as a menu of its own, null when there is none.
TbMenuHandle GetDetachedMenu(int16_t number);
// The position of a text in list 658, searched from its last string down; 0 when absent.
int16_t FindSubMenuKind(const unsigned char* text);
TbMenuHandle NewFormatMenu(int16_t number);
// Names the item after the format kind and appends that kind's formats to the sub-menu (for numbers
// and alpha values, the database's named formats first, each as "|" and its name).
void FillFormatMenu(TbMenuHandle menu, int16_t item, TbMenuHandle subMenu, int16_t formatKind);
