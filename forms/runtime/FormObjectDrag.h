// FormObjectDrag: drags that start from the objects of a shown form (a field, a variable or a row of a
// list box) and end on an object of a form. While the mouse moves, an outline of what is dragged
// follows it, the object under it that takes drops is asked through its drag-over event (21: a result
// other than 0 refuses) and a list box shows where the row would go; at the release the target's form
// keeps what was dropped in its drop record and the target gets the drop event (16). A row dropped
// back onto its own list box whose rows are movable is moved there by the grid instead.
#pragma once

#include <cstdint>
#include <string>

class VClic;
class VFormContext;
class VFormObject;
class VFormView;

// The drag kind of form objects.
constexpr int32_t kFormObjectDragKind = 1024;
// The mouse must move this far from the press on either axis before a drag starts.
constexpr int32_t kDragStartDistance = 4;

// What a form keeps of the last drop onto one of its objects, for the methods that handle it. The
// object pointers are set only while the drop event runs.
struct FormDropRecord {
  bool pending = false;
  const VFormObject* source = nullptr;
  const VFormObject* target = nullptr;
  std::string sourceName;       // the source object's name
  std::string sourceVariable;   // its variable's name (empty for a field)
  int16_t sourceTable = 0, sourceField = 0;  // a field's
  int32_t sourceElement = -1;   // the row dragged from a list box, -1 otherwise
  int32_t sourceProcess = 0;
  int32_t element = -1;         // the row the drop went to in a list box (-1 none or below the rows)
  int16_t v = 0, h = 0;         // the drop point in the target's window
};

// Fields, variables and list boxes whose drag-and-drop settings offer them as a source.
bool IsObjectDraggable(const VFormObject& object);
// Fields, variables and list boxes that take drops.
bool AcceptsObjectDrops(const VFormObject& object);

// A press on a field or a variable of the view's form: when the object is draggable, the button is
// still down and Alt is held (or the object is not enterable, which drags without it), waits for the
// mouse to move and drags the object. True when a drag took place (the click goes no further).
bool StartFieldDrag(VFormView& view, const VClic& clic);

// A press inside the selected text of a text object (the click in the view's coordinates): once the
// mouse moves, drags the text, which goes into the text object or plug-in area it is dropped on. False
// when the button was released first (the press is then a click).
bool StartTextDrag(VFormView& view, VFormObject& object, const VClic& clic, const std::u16string& text);

// A press on a row of a list box whose object is draggable (the click in the grid's coordinates):
// drags the row. The row before which it was dropped and whether that was on this same list box with
// its rows movable; false when no drag took place.
bool StartListBoxRowDrag(VFormObject& listBox, int32_t row, const VClic& clic, int32_t* dropRow,
                         bool* movedInside);

// A press on a hierarchical list that selected a line: when the list is draggable and the button is
// still down (without Control), drags the selected line. True when a drag took place.
bool StartListDrag(VFormObject& list, int16_t v, int16_t h);
