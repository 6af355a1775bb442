// RuntimeObjectRecord: the object records of a loaded form and the form record that holds their
// page chains. They live in memory only (the stored forms are the format-13 and chunked resources
// that FormResources reads), so they hold pointers and owned containers; the common part keeps the
// order of the stored one: next link, run-time object, type, resizing and two further bytes, source
// table and form index, flags, name, rectangle; then what each type adds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/runtime/EntryControls.h"
#include "forms/runtime/FormEvents.h"
#include "toolbox/values/AreaDragDropRecord.h"

class VFormObject;

enum ObjectRecordType : uint8_t {
  kRecordEnd = 0,
  kRecordField = 1,
  kRecordRect = 2,
  kRecordRoundRect = 3,
  kRecordOval = 4,
  kRecordText = 5,
  kRecordLine = 6,
  kRecordActive = 9,
  kRecordPicture = 10,
  kRecordSubform = 11,
  kRecordForm = 17,
  kRecordGroup = 18,
  kRecordMatrix = 19,
  kRecordGroupBox = 20,
  kRecordPicture2 = 21,
  kRecordListBox = 22,
};

// Kinds of active objects (record type 9).
enum ActiveKind : uint8_t {
  kActiveEnterable = 0,
  kActiveDisplay = 1,
  kActiveButton = 2,
  kActiveRadio = 3,
  kActiveCheckBox = 4,
  kActivePopUp = 5,
  kActiveScrollArea = 6,
  kActiveInvisibleButton = 7,
  kActiveHighlightButton = 8,
  kActiveRadioPicture = 9,
  kActiveGraph = 10,
  kActivePluginArea = 11,
  kActiveThermometer = 12,
  kActiveRuler = 13,
  kActiveDial = 14,
  kActiveTabControl = 16,
  kActivePictureMenu = 17,
  kActiveBevelButton = 18,
  kActiveBevelCheck = 19,
  kActiveBevelRadio = 20,
  kActiveDropDownList = 21,
  kActiveButtonGrid = 22,
  kActiveList = 23,
  kActiveComboBox = 25,
  kActivePopUpList = 26,
  kActivePictureButton = 27,
  kActiveDefaultButton = 28,
  kActiveSplitter = 29,
};

// The actions of active objects that end the entry, numbered as the standard entry actions.
constexpr uint8_t kActionCancel = 1, kActionAccept = 2;
// The action of a button-like object that makes it a splitter.
constexpr uint8_t kActionSplitter = 16;
// The action that shows the page the object's value names.
constexpr uint8_t kActionGoToPage = 15;
// The action that clears what the object being entered holds.
constexpr uint8_t kActionClear = 21;
// The actions a list opens its rows with: modify, or display only.
constexpr uint8_t kRowOpensToModify = 12;
constexpr uint8_t kRowOpensToDisplay = 30;
// The list actions of buttons and menus: delete the current row, add a record (in place when the
// list allows entry in place, else through the input form), add one through the input form, enter
// the current row in place, add a row in place.
constexpr int16_t kListActionDeleteRow = 13, kListActionAddRow = 14, kListActionAddRecord = 28,
                  kListActionEnterRowInPlace = 29, kListActionAddRowInPlace = 33;
// The actions that work on the list holding the focus: a button clicked for one leaves the focus there.
inline bool ActsOnFocusList(int16_t action) {
  return action == kRowOpensToModify || action == kRowOpensToDisplay || action == kListActionDeleteRow ||
         action == kListActionAddRow || action == kListActionAddRecord || action == kListActionEnterRowInPlace ||
         action == kListActionAddRowInPlace;
}

constexpr uint8_t kRecordFlagHidden = 2;
constexpr uint8_t kRecordFlagFocusable = 0x10;
constexpr uint8_t kRecordFlagTab = 0x20;
constexpr uint8_t kRecordFlagEnterable = 0x40;   // active objects of kinds 0 and 11
constexpr uint8_t kRecordFlagInterprocess = 0x80;

struct ObjectRect {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const ObjectRect&) const = default;
  bool Contains(int16_t v, int16_t h) const { return v >= top && v < bottom && h >= left && h < right; }
  bool Intersects(const ObjectRect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// What a subform object (type 11) adds: the rows it lists and how they may be entered.
struct SubformSettings {
  uint16_t flags = 0;        // kSubform* below
  int16_t table = 0;         // > 0 a subtable field of the form's table; < 0 minus a related table; 0 none
  int32_t selectionMode = 1; // 0 and 1 one row, 2 the related table's highlighted set
  uint8_t entryBytes[2] = {0, 0};
  uint8_t frame = 0;
  std::string listForm;      // the form the rows are drawn with (empty: the table's default)
  std::string detailForm;    // the input form a row is entered in (empty: the table's)
};
enum : uint16_t {
  kSubformRowsDeletable = 0x0100,
  kSubformVerticalBar = 0x0200,
  kSubformHorizontalBar = 0x0400,
  kSubformFocusable = 0x0800,
  kSubformEnterable = 0x1000,
  // Printed in a frame that does not grow, the rows that do not fit go on in the frame on the next page.
  kSubformPrintContinues = 0x2000,
};

struct RuntimeObjectRecord;

// What an object record holds but the records of its group: copied as they stand by a copy of the
// record, whose links (next, areaHead, linkedArea) then point into the other form until mended.
struct RuntimeObjectFields {
  RuntimeObjectRecord* next = nullptr;  // the next object of the page's chain
  VFormObject* runtime = nullptr;       // made by the form context, null until then
  uint8_t type = 0;
  uint8_t resizing = 0;
  uint8_t extra = 0;
  uint8_t cleared = 0;
  int16_t sourceTable = 0;
  int16_t sourceFormIndex = 0;
  uint8_t flags = 0;
  std::string name;  // at most 31 characters
  ObjectRect rect;
  int16_t look = 0;  // the look it is drawn in: 0 the form's
  // What the types add.
  int16_t tableIndex = 0;   // fields: 0 the form's own table
  int16_t fieldNumber = 0;
  uint8_t kind = 0;         // active objects
  uint8_t action = 0;
  std::string variable;     // at most 31 characters
  std::string format;       // an active object's format (a button's title), a field's display format
  std::string text;         // a static text's or a group box's text
  int16_t methodNumber = 0;
  int16_t helpTip = 0;      // fields and active objects: the number of their help tip, 0 none
  uint32_t eventWords[kStoredEventWords] = {kDefaultObjectEvents, 0};
  int16_t font = 0, size = 0;
  uint8_t style = 0;
  int16_t alignment = 0;
  int16_t borderStyle = 0;
  int16_t foreColor = 0, backColor = 0;  // colour numbers
  // The language identifier whose character set its text is in and its keys go through (0: the
  // program's own); given by the code that runs a dialog, never stored with the form.
  int32_t languageId = 0;
  // Colours a method gave as 0xRRGGBB; negative for none, when the colour numbers hold.
  int32_t foreRGB = -1, backRGB = -1, altBackRGB = -1;
  int16_t penWidth = 1, penHeight = 1;
  // Shapes, lines and matrices: their 8 x 8 patterns (a set bit in the fore colour, a clear one in
  // the back colour) and whether the fill and the frame are drawn.
  uint8_t fillPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t linePattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  bool fillShown = true, lineShown = true;
  int16_t markedValue = 0;               // the value behind the -2 marker
  std::optional<EntryControls> entry;    // the entry settings, when the form keeps them
  std::string entryFormat;               // the entry filter or display format behind them
  std::vector<uint8_t> picture;
  int16_t libraryPicture = 0;            // a picture of the picture library, by its number there
  std::vector<uint8_t> gridDefinition;   // a list box's grid in its stream form
  std::vector<uint8_t> gridChunks;       // or in its chunk form, as a chunked form keeps it
  SubformSettings subform;               // type 11 only
  // The scrollable areas of one group scroll and choose together: the first of them, the next one,
  // and the line height they share (the highest of their fonts'; 0: each its own font's).
  RuntimeObjectRecord* areaHead = nullptr;
  RuntimeObjectRecord* linkedArea = nullptr;
  int16_t lineHeight = 0;
  // Fields, active objects and list boxes that take part in drag and drop.
  std::optional<AreaDragDropRecord> dragDrop;
  bool draggable = false;  // offered as the source of drags
};

struct RuntimeObjectRecord : RuntimeObjectFields {
  RuntimeObjectRecord() = default;
  // The fields copied, without the group's records.
  explicit RuntimeObjectRecord(const RuntimeObjectFields& fields) : RuntimeObjectFields(fields) {}

  std::vector<std::unique_ptr<RuntimeObjectRecord>> members;  // a kept group's

  bool IsHidden() const { return (flags & kRecordFlagHidden) != 0; }
};

// A splitter: its own kind, or a button-like active object whose action is the splitter's.
inline bool IsSplitterRecord(const RuntimeObjectRecord& record) {
  if (record.type != kRecordActive) return false;
  switch (record.kind) {
    case kActiveSplitter: return true;
    case kActiveButton: case kActiveInvisibleButton: case kActiveHighlightButton: case kActiveBevelButton:
    case kActivePictureButton: case kActiveDefaultButton:
      return record.action == kActionSplitter;
    default: return false;
  }
}

using ObjectChain = std::vector<std::unique_ptr<RuntimeObjectRecord>>;

// The resizing byte of an object record: how it follows the far edge of its window or pane.
constexpr uint8_t kResizeMoveH = 1, kResizeGrowH = 2, kResizeMoveV = 4, kResizeGrowV = 8;

// How a form sizes its window, per direction: an automatic size (a width or height of 0 or less) is
// the objects' extent less the margin, which is 0 or negative; a fixed direction may not be resized
// and has no limits (the minimum and maximum apply only to a resizable direction that is not fixed);
// a form that is not resizable (without its sizing switch) is fixed both ways. The automatic-size
// flags (the stored form's first size option, for both directions) keep a resizable window from
// being made smaller than the form's widest or tallest page. The size object, when named, gives the
// extent by its own far edge. A stored form gives its margins; one that stores no size (the older
// format, or a form made in code) has the margin of a new form.
inline constexpr int16_t kNewFormMargin = -20;
struct FormSizing {
  std::string sizeObject;  // at most 31 characters; empty none
  int16_t marginH = kNewFormMargin, marginV = kNewFormMargin;
  bool resizable = true;
  bool fixedH = false, fixedV = false;
  bool autoSizeH = false, autoSizeV = false;
};

// Whether the form's minimum and maximum are left out in that direction: it is fixed there.
inline bool FormHasNoLimits(const FormSizing& sizing, bool vertical) {
  return vertical ? sizing.fixedV : sizing.fixedH;
}

// A form's maximum width or height when it sets none.
inline constexpr int16_t kFormSizeUnlimited = 32767;

// What a form record holds but its pages.
struct FormFields {
  int16_t pageCount = 0;
  int16_t inheritedTable = 0;
  std::string inheritedName;
  int16_t minWidth = 0, minHeight = 0, maxWidth = kFormSizeUnlimited, maxHeight = kFormSizeUnlimited;
  int16_t width = -1, height = -1;  // -1: the objects' extent
  std::string title;
  int16_t look = 0;  // the look its objects are drawn in: 0 the database's
  FormEventMask events;
  int16_t formNumber = 0;
  int16_t methodNumber = 0;
  int16_t menuBar = 0;  // its entry's in the table's form list, signed as kept there; 0 none
  uint32_t stamp = 0;  // the change stamp of its resource when it was read (0: not from the structure)
  std::string userForm;  // the user's variant it was read from (empty: the design itself)
  FormSizing sizing;
};

// The form record (type 17): page 0 (the objects of every page) and pages 1 to count.
struct FormRecord : FormFields {
  std::vector<ObjectChain> pages;  // pageCount + 1 chains

  FormRecord() = default;
  FormRecord(const FormRecord&) = delete;
  FormRecord& operator=(const FormRecord&) = delete;
  ~FormRecord();  // no longer the process's last loaded form

  // Links each chain's records through their next links, in chain order.
  void LinkChains() {
    for (ObjectChain& chain : pages)
      for (size_t i = 0; i < chain.size(); ++i) chain[i]->next = i + 1 < chain.size() ? chain[i + 1].get() : nullptr;
  }
  RuntimeObjectRecord* FindByName(const std::string& wanted) const;
};

// Whether the form's set takes the event: 0 and 2 always; no form none; a double click also when the
// set takes clicks (it is then delivered as one).
inline bool IsFormEventEnabled(const FormRecord* form, int32_t event) {
  if (event == kEventNone || event == kEventReserved2) return true;
  return form && FormEventEnabled(form->events, event, nullptr);
}
