// StructureState: the structure editor's state in one record, as the client has one structure window:
// the window and its boxes (one per table and subtable), the drawing order, the selection, the scroll
// origin, the metrics and the design process that owns it. One accessor, one reset for the fixtures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/structure/ConversionLog.h"
#include "design/structure/StructureFont.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/DesignWindowDrops.h"

class FieldPropertiesDialog;
class TablePropertiesDialog;
class RelationPropertiesDialog;
class VTableChooser;
class VDialQ9;

// A table's or a subtable's box: its descriptor, the first visible field row (from 0) and how many
// rows show, its name and 'FIQ9' id; a subtable's box knows the box and field that hold it.
struct TableBox {
  TbHandle descriptor = nullptr;
  int16_t table = 0;  // 0 for a subtable
  int16_t id = 0;
  int16_t firstRow = 0;
  int16_t visibleRows = 0;
  unsigned char name[32] = {};
  TableBox* parent = nullptr;
  int16_t parentField = 0;
  std::vector<TableBox*> subtables;  // by field, from field 1: null for other fields
};

enum class SelectionKind : int16_t { kNone = 0, kTable = 1, kRelation = 2, kField = 3 };

struct StructureView {
  TbWindowPtr window = nullptr;
  int16_t originH = 0, originV = 0;  // never negative
  std::vector<std::unique_ptr<TableBox>> boxes;
  std::vector<int16_t> order;  // table numbers, the last drawn in front
  TableBox* current = nullptr;
  int16_t currentField = 0;  // 0: the table itself
  SelectionKind selection = SelectionKind::kNone;
  TableBox* relationBox = nullptr;
  int16_t relationField = 0;
  uint32_t lastClick = 0;
  TbPoint lastClickAt{};
  int16_t phase = 0;  // of the selection's marching outline
  uint32_t lastPhaseTick = 0;
  StructureMetrics metrics;
  TbPoint lastNewBox{0, 0};
  bool hideInvisible = false;
  uint16_t relationDefaults = 0x0060;  // bits 5 and 6 of the relation last applied
  bool printing = false;
  uint8_t defaultFieldType = 0;  // of the next new field
  bool indexSynchronous = true;  // the index options' last choice
  int32_t indexSlider = 48;      // and their ratio slider's last value
  VDialQ9* indexDialog = nullptr;  // the index options while they are asked, not owned
  FieldPropertiesDialog* fieldDialog = nullptr;  // the open field dialog, not owned
  TablePropertiesDialog* tableDialog = nullptr;  // the open table dialog, not owned
  RelationPropertiesDialog* relationDialog = nullptr;  // the open relation dialog, not owned
  bool rebuildPending = false;  // boxes to make again once no dialog holds one
  DesignWindowDropRecord dropRecord;  // the window's part in the views' drag and drop
  TbRect dropOutline{0, 0, 0, 0};      // the field row outlined under a drag, by inversion
};

// A form another process asked to open, at one of its objects: the design process opens it.
struct PendingFormOpen {
  int16_t table = 0;
  int16_t form = 0;  // 0: none asked
  int16_t page = 0;
  std::string object;
};

struct HierList;

// The table list shared by the windows that show the tables, with its users.
struct SharedTableList {
  HierList* list = nullptr;
  int32_t uses = 0;
};

// What the design window menu lists now, to tell when its entries must be made again.
struct WindowMenuEntries {
  TbMenuHandle menu = nullptr;  // the menu they were made in
  std::vector<TbWindowPtr> windows;
  std::vector<std::string> titles;
  std::vector<bool> minimized;
  bool operator==(const WindowMenuEntries&) const = default;
};

struct StructureState {
  bool modified = false;
  StructureView view;
  int16_t designProcess = 0;
  bool designQuit = false;
  bool designStarted = false;
  PendingFormOpen pendingForm;
  int32_t pendingCommand = 0;  // a design menu command another process posted, 0 none
  bool restoringWindows = false;
  std::string commandFilePath;  // the structure's command file, run again when the application comes back
  ConversionLogState conversionLog;
  std::unique_ptr<VTableChooser> tableChooser;  // one at a time
  SharedTableList tableFields;
  WindowMenuEntries windowMenu;
};

StructureState& CurrentStructureState();
void ResetStructureState();
