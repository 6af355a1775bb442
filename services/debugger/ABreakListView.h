// ABreakListView and ACatchListView: the runtime explorer's lists of the persistent breakpoints and
// of the catch commands, flat rows of the window framework's tree list, each row a descriptor: its
// picture (a click on it enables or disables the descriptor), its text and its condition. Both work
// directly on the break manager. The breakpoint list follows the manager's changes at its next idle
// time; a change it makes itself causes no refill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "toolbox/dialogs/ATreeListView.h"

class ATraceDesc;

// The commands the explorer's buttons send the lists.
enum : int32_t {
  kTraceListClear = 12,
  kTraceListDelete = 21,
  kTraceListToggle = 22,
  kTraceListAddCatch = 23,
};
// The command a catch added from the list stops on, until the user names another.
constexpr int16_t kNewCatchCommand = 41;

class ATraceListView : public ATreeListView {
 public:
  ATraceListView();
  ~ATraceListView() override;
  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  bool KeyDown(uint8_t character, uint16_t modifiers) override;
  bool CanFocus() override { return true; }
  // A control-click opens the list's menu.
  void ContextClick(TbPoint point) override;
  // The list's menu at the point; the choice acted on.
  void ContextMenu(TbPoint point);
  // The row's descriptor enabled or disabled, its pictures made again.
  virtual void ToggleRow(int32_t row);
  // A choice of that menu (its menu in the high word, its item in the low).
  virtual bool TakeMenuChoice(int32_t choice);

  // The rows afresh from the manager, in its order.
  void Fill();
  // The serial numbers of the rows, top to bottom; the selected row's (0: none).
  std::vector<int32_t> RowSerials() const;
  int32_t SelectedSerial() const;
  bool SelectSerial(int32_t serial);
  std::string RowText(int32_t serial) const;
  std::string RowCondition(int32_t serial) const;
  int16_t RowPicture(int32_t serial) const;
  // Where the row's picture and its text are drawn, when the row is shown.
  bool PointsOfSerial(int32_t serial, TbPoint* picture, TbPoint* text) const;
  // Typing over a row's text or condition: a click on the chosen row's cell opens it, Return stores
  // what was typed, Escape leaves the row as it was.
  bool BeginEdit(int32_t serial, bool condition);
  bool EndEdit(bool keep);
  int32_t EditedSerial() const { return fEditSerial; }
  const std::string& EditedText() const { return fEditText; }

 protected:
  virtual std::vector<ATraceDesc*> Descriptors() const = 0;
  virtual void Toggle(int32_t serial) = 0;
  // The menu's texts (a string list) and the command of each item, 0 for none.
  virtual int16_t MenuList() const = 0;
  virtual std::vector<int32_t> MenuCommands() const = 0;
  virtual bool OffersCommands() const { return false; }
  // The menu's texts adjusted once it is built.
  virtual void UpdateMenu(TbMenuHandle /*menu*/) {}
  virtual bool MayEditText() const { return false; }
  // The typed text stored: false when no descriptor has that serial number.
  virtual bool StoreText(int32_t serial, bool condition, std::string* text) = 0;
  // The row's pictures made again after its descriptor changed here.
  void RefreshRow(int32_t row);
  int32_t RowOfSerial(int32_t serial) const;
  ATraceDesc* DescriptorOf(int32_t serial) const;

 private:
  static bool Notice(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice* same);
  int32_t InsertRow(const ATraceDesc& desc, int32_t after);
  // The row whose picture lies under the point, -1 when none.
  int32_t PictureHit(TbPoint point) const;
  bool CellRect(int32_t serial, bool condition, TbRect* rect) const;

  int32_t fEditSerial = 0;
  bool fEditCondition = false;
  bool fEditFresh = false;
  std::string fEditText;
};

class ABreakListView : public ATraceListView {
 public:
  ~ABreakListView() override;
  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) override;
  bool ReceiveMessage(VObject* sender, int32_t message, intptr_t parameter, intptr_t data) override;
  bool Idle() override;
  bool DoCommand(int32_t command, intptr_t value, intptr_t data) override;
  // The method editor opened at the selected breakpoint's method and line.
  bool DoubleClick(TbPoint point, uint16_t modifiers) override;
  bool RefillPending() const { return fRefillPending; }

 protected:
  std::vector<ATraceDesc*> Descriptors() const override;
  void Toggle(int32_t serial) override;
  bool StoreText(int32_t serial, bool condition, std::string* text) override;
  int16_t MenuList() const override { return 857; }
  std::vector<int32_t> MenuCommands() const override { return {kTraceListClear, kTraceListToggle}; }

 private:
  bool fListening = false;
  bool fRefillPending = false;
};

class ACatchListView : public ATraceListView {
 public:
  void GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) override;
  bool DoCommand(int32_t command, intptr_t value, intptr_t data) override;
  // A double click away from the rows adds a catch command.
  bool DoubleClick(TbPoint point, uint16_t modifiers) override;
  // A catch on the command added after the last row, selected.
  int32_t AddCatchRow(int16_t command);
  // A command chosen in the menu's commands adds a catch on it.
  bool TakeMenuChoice(int32_t choice) override;
  // The catch of that serial number replaced by the catch the text makes (a command, a method, a
  // variable or, for several tokens, an expression), keeping its serial number; a text that makes
  // none leaves it as it was. The text becomes the catch's text as it stands; false when no catch
  // has that serial number.
  bool ReplaceCatchFromText(int32_t serial, std::string* text);

 protected:
  std::vector<ATraceDesc*> Descriptors() const override;
  void Toggle(int32_t serial) override;
  bool MayEditText() const override { return true; }
  int16_t MenuList() const override { return 858; }
  std::vector<int32_t> MenuCommands() const override { return {kTraceListAddCatch, kTraceListClear, kTraceListToggle, 0, 0}; }
  bool OffersCommands() const override { return true; }
  // Its first item says what it adds, as the watch list's own menu says it.
  void UpdateMenu(TbMenuHandle menu) override;
  // The name retyped: a catch made from the text takes the row's place and its serial number; a text
  // that makes none leaves the catch as it was.
  bool StoreText(int32_t serial, bool condition, std::string* text) override;
};
