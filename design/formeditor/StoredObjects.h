// StoredObjects: the objects of a form as the form-editing context holds them after reading the
// stored form: each object's class (its chunk identifier and class code), bounds and name, and
// what its kind adds (a data object's format, method and field or variable, a text's text, a
// subform's table and forms, a group's members, a list box's grid), its look and, for texts and
// data objects, the font and text attributes of the 'FONT' before it. Only what the form's
// descriptions and the running form need is kept; the other drawing attributes are read past.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// The class codes of the object chunks, which also name an object's kind.
enum : int16_t {
  kClassField = 1,
  kClassRect = 2,
  kClassRoundRect = 3,
  kClassOval = 4,
  kClassText = 5,
  kClassLine = 6,
  kClassVariable = 9,
  kClassPicture = 10,
  kClassSubForm = 11,
  kClassGroup = 18,
  kClassMatrix = 19,
  kClassGroupBox = 20,
  kClassListBox = 22,
};

struct LayoutBounds {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
};

// The pen and patterns of a shape, a line or a matrix: 8 x 8 patterns one byte a row (a set bit in
// the fore colour, a clear one in the back colour), the pen's
// size in pixels (0 to 64), whether the fill and the frame are drawn and whether the line is a hairline.
struct LayoutPen {
  uint8_t fillPattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  uint8_t linePattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int16_t width = 1, height = 1;
  bool fillShown = true, lineShown = true, hairline = false;
};

struct StoredObject {
  TbTypeCode chunk = 0;
  int16_t classCode = 0;
  LayoutBounds bounds;
  std::string name;  // at most 31 characters
  int16_t lookNumber = 0;  // 0: the form's look
  // How it follows the far edge of its window or pane, and grows with its contents when printed.
  uint8_t resizing = 0;
  // Texts, group boxes and data objects: the last 'FONT' read before them (a style sheet of -1 none).
  int16_t font = 0, fontSize = 0, justification = 0, fontStyle = 0, styleSheet = -1;
  // Shapes, lines, matrices and data objects: the colours of the last 'DRAW' read before them, when
  // one was: 0x00RRGGBB with -1 the automatic fore colour and -2 the automatic back colour, or with
  // `colorNumbers` (an older chunk) the form's colour numbers.
  bool hasColors = false;
  bool colorNumbers = false;
  int32_t foreColor = -1, backColor = -2;
  // Shapes, lines and matrices: the pen of that 'DRAW', when it held one.
  bool hasPen = false;
  LayoutPen pen;
  // Data objects: the display format, the 'CCQ9' number of the object's method (0 none) and, for
  // a variable, its name and object type; for a field (and a subform) the table and field.
  std::string format;
  int16_t objectMethod = 0;
  int16_t helpTip = 0;  // the number of its help tip ('HEQ9'), 0 none
  std::vector<uint8_t> methodData;  // a method carried with the object in a group's stream
  std::string variable;
  int32_t objectType = 0;
  int32_t optionValue = 0;  // a variable's option: a button's action
  int16_t tableNumber = 0;
  int16_t fieldNumber = 0;
  std::vector<std::string> choices;  // a variable's choice list
  std::string text;                  // a text's or a group box's text
  int16_t libraryPicture = 0;        // a picture of the picture library ('SPIC'): its number there
  std::string detailForm, listForm;  // a subform's forms
  uint16_t subformFlags = 0;          // a subform's options word, as stored
  std::vector<StoredObject> members;  // a group's
  // Data objects and list boxes: their own event set, when stored (else the kind's default). List
  // boxes: the variable is the row selection's (interprocess when `interprocess`), the border
  // style their own, and the grid's definition the chunks that followed the object's,
  // kept as a 'FORM' group of kind 'LBOX' in the form's byte order (what the grid's chunk reader takes).
  bool interprocess = false;
  int16_t borderStyle = 0;
  bool hasEvents = false;
  uint32_t events[2] = {0, 0};
  std::vector<uint8_t> gridChunks;
  // Data objects: the entry settings of the 'SATT' chunk before the object, as the 68-byte block
  // the forms runtime reads (in the form's byte order, `entryBlockBig`), and the entry filter.
  bool hasEntryControls = false;
  std::array<uint8_t, 68> entryBlock{};
  bool entryBlockBig = false;
  std::string entryFilter;
  // Data objects that take part in drag and drop: offered as a source, accepting drops.
  bool draggable = false;
  bool droppable = false;
};

struct StoredPage {
  std::vector<StoredObject> objects;
};
