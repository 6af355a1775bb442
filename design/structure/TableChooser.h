// TableChooser: the user environment's small window of the database's tables. A click on a table makes
// it the default table of the process that owns the window; a press on one of a row's two icons pops
// up the table's forms, to choose its input (first icon) or output (second icon) form for the process.
// It remembers its place per user, and a menu command shows or hides it (ToggleChooser).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct HierList;

constexpr int16_t kTableChooserWindowKind = 1986;  // the window record's kind
constexpr TbTypeCode kTableChooserKindCode = TbFourCC("TCHS");  // its kind in the window kinds table
constexpr int16_t kChooserTitleList = 132, kChooserTitleItem = 5;
constexpr int16_t kChooserFirstIcon = 1250, kChooserSecondIcon = 1251;
constexpr int16_t kChooserFormsMenu = 991;
constexpr int16_t kChooserListTop = 2, kChooserListLeft = 2;
constexpr int16_t kChooserScrollBarWidth = 16;
constexpr int16_t kChooserMinimumHeight = 70;
constexpr uint32_t kChooserNameHoldTicks = 45;
constexpr char kHiddenFirstItemText[] = "doNotDisplay";

// What the chooser asks of the data-entry window of the process that owns it.
struct TableChooserServices {
  // Whether the process shows a data-entry window; its display-mode flag (a record shown in its input
  // form, rather than a list) in *displayMode.
  bool (*entryWindowOpen)(int16_t process, bool* displayMode);
  // The window asked to show the table in the table's current form of its mode instead: what was
  // typed is saved or kept first. False when it refused; it then stays as it was.
  bool (*switchEntryTable)(int16_t process, int16_t table);
};
// Without data entry no process shows a data-entry window.
template <>
const TableChooserServices ServiceHook<TableChooserServices>::kStandard;

// The table list shared by those who show the tables: a hidden first item, then one item per table
// (its number the item's reference), built at the first acquire and disposed at the last release.
HierList* AcquireTableFields();
void ReleaseTableFields();
// The list made again when the program knows more tables than it holds.
void RefreshTableFields();

class VTableChooser {
 public:
  VTableChooser();
  ~VTableChooser();
  VTableChooser(const VTableChooser&) = delete;
  VTableChooser& operator=(const VTableChooser&) = delete;

  // The window made at its saved place (or the default one) for the current process; false when it
  // could not be made.
  bool Open();
  TbWindowPtr Window() const { return fWindow; }
  // The window is still the chooser's: it closes with the windows of its process when that ends.
  bool WindowAlive() const;
  int16_t Owner() const { return fOwner; }

  int32_t RowCount() const;
  int16_t TableOfRow(int32_t row) const;  // 0 for none
  int32_t FirstRow() const { return fFirstRow; }
  int32_t VisibleRows() const { return fVisibleRows; }
  int16_t RowHeight() const { return fRowHeight; }
  int32_t ScrollMaximum() const;
  // The rectangle (window coordinates) of a visible row; empty for another.
  TbRect RowRect(int32_t row) const;
  // The scroll bar's thumb (window coordinates), empty while every row fits.
  TbRect ThumbRect() const;

  void Layout();
  void Draw();
  void MouseDown(const TbEventRecord& event);
  void KeyDown(const TbEventRecord& event);
  // The first visible row set, kept within 0 .. ScrollMaximum().
  void ScrollTo(int32_t first);
  void SaveRect() const;

 private:
  TbRect ListRect() const;
  TbRect BarRect() const;
  void DrawRow(int32_t row, bool highlighted);
  // The first row a thumb whose top stands there shows.
  int32_t RowAtThumbTop(int16_t top) const;
  void ClickBar(TbPoint local);
  // The thumb follows the mouse until the button comes up, the rows with it.
  void DragThumb(TbPoint press);
  void ClickRow(int32_t row, TbPoint local, const TbEventRecord& event);
  // The forms menu of the icon (1 first, 2 second) at the row; true when a form was chosen.
  bool ChooseForm(int32_t row, int16_t icon);
  // The table made the owning process's default one: a table it holds no selection of yet gets the
  // server's, and an open data-entry window is asked to switch to it first (its refusal keeps the
  // default table as it was).
  void ChangeDefaultTable(int16_t table);

  HierList* fList = nullptr;
  TbWindowPtr fWindow = nullptr;
  TbWindowPtr fFrontBefore = nullptr;
  int16_t fOwner = 0;
  int32_t fFirstRow = 0;
  int16_t fRowHeight = 0;
  int32_t fVisibleRows = 0;
  int16_t fIconWidth = 16, fIconHeight = 16;
};

// Opens the chooser when there is none, else closes it.
void ToggleChooser();
VTableChooser* TheTableChooser();
void CloseTableChooser();
// The window kinds table's hook of the chooser's kind: its presses, keys, updates and close.
int16_t TableChooserWindowKindHook(TbWindowPtr window, int32_t reference, int16_t event, const unsigned char* value,
                                   intptr_t data);
// An event of the owning process's loop for the chooser's window; false when it is not the chooser's.
bool TakeTableChooserEvent(const TbEventRecord& event);
