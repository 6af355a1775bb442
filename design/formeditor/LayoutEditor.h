// LayoutEditor: the editing context of one form: its pages of layout objects read from the form's
// 'FOQ9' resource of the structure, the form's header, the current page, the view's zoom and the
// editing operations the editor window's mouse and palette drive (selecting, moving, resizing,
// adding objects), and the save that writes the form back into the structure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "design/formeditor/UndoLayout.h"
#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/LibraryPictureServices.h"
#include "design/formobjects/ObjectProperties.h"

constexpr int16_t kToolArrow = 10;
// The user right to move and size an object, and the texts of the rights' refusals (list 809).
constexpr int32_t kUserRightToPlace = 470;
constexpr int16_t kUserRightRefusedDelete = 1, kUserRightRefusedMethods = 3, kUserRightRefusedPlace = 4,
                  kUserRightRefusedCopyMethods = 9;

class LayoutEditor {
 public:
  LayoutEditor(int16_t resourceNumber, int16_t formNumber = 0);
  ~LayoutEditor();
  LayoutEditor(const LayoutEditor&) = delete;
  LayoutEditor& operator=(const LayoutEditor&) = delete;

  // Where the form's bytes come from and go back to: the structure's 'FOQ9' resource unless a
  // source is given (a user's variant of the form).
  struct FormSource {
    std::function<TbHandle()> load;  // a handle the editor disposes of; null when none can be read
    std::function<bool(const std::vector<uint8_t>&)> store;
  };
  void SetFormSource(FormSource source) { fSource = std::move(source); }

  void SetForm(int16_t table) { fTable = table; }
  int16_t Table() const { return fTable; }
  int16_t ResourceNumber() const { return fResourceNumber; }
  // Reads the form resource into pages; false when it could not be read (the editor has no pages then).
  bool LoadForm();
  // Reads a stored form's bytes (a chunked form); 0 or the reader's error.
  int32_t LoadFormData(const uint8_t* data, int32_t size);
  // Writes the form into the structure; a failure is shown (message 16 of list 91) and answered false.
  bool SaveForm();
  bool WriteForm(std::vector<uint8_t>* out);
  // The form's entry in its table's form list, copied at load, written back after a save.
  void UpdateTableFormEntry();
  bool HasFormEntry() const { return fHasFormEntry; }
  // The unit the form's rulers are graduated in (0 points, 1 centimetres, 2 inches), kept in its
  // entry; a change marks the form modified.
  uint8_t RulerUnit() const;
  void SetRulerUnit(uint8_t unit);
  // A 16-bit word of the form's entry (offsets of TableForms.h); 0 without an entry.
  int16_t FormEntryWord(int32_t offset) const;
  void SetFormEntryWord(int32_t offset, int16_t value);
  // The form's name from its entry; empty without one.
  std::string FormName() const;
  // The comment robot on the form's comment, once the form was saved with changes.
  void ConvertFormComment();
  // The window rectangle of the current user's settings of the form (20, 20, 20, 20 without them),
  // made at least 666 by 400 (366 in the user mode); whether the settings were stored.
  bool GetWindowRect(TbRect* r) const;
  // The current user's settings of the form written with the window's rectangle.
  void SaveWindowSettings(const TbRect& window);
  void SetUserMode(bool userMode) { fUserMode = userMode; }
  // A user's variant of the form given up for the structure's own form of that number, which the
  // next save keeps; false, and the form as it was, when the structure's form cannot be read.
  bool RevertToStructureForm();
  bool UserMode() const { return fUserMode; }
  // The user-mode editor's rights (every answer true in the design editor): whether each selected
  // object carries the right, an object the user made passing too when userMadePasses; whether each is
  // one the user made; the refusal shown with that text of the rights' list.
  bool SelectionHasRight(int32_t right, bool userMadePasses) const;
  bool SelectionMadeByUser() const;
  void RefuseUserChange(int16_t message) const;
  // The mouse drags what the user made or may place; the keys and the knobs need the right itself,
  // and a refusal says so; a user deletes only what he made.
  bool MayMoveObjects(const std::vector<LayoutObject*>& objects) const;
  bool MayNudgeSelection() const;
  bool MayResizeSelection() const;
  bool MayDeleteSelection() const;

  LayoutObject* GetLayoutObjectAt(int16_t page) const;
  int16_t PageCount() const { return int16_t(fPages.Count()); }
  int16_t CurrentPage() const { return fCurrentPage; }
  void SetCurrentPage(int16_t page);
  int16_t AddPage();
  void ClearPages();
  FormHeader& Header() { return fHeader; }
  // The pages as the form menu changes them (page 0 shows behind every other and stays), each a step
  // of the history: a new empty page after the last, shown; an empty page put in at the current one
  // (not page 0), shown; the current page deleted with its objects (not page 0, nor the last page in
  // front of it), the page before it shown. False when refused.
  bool AddPageAtEnd();
  bool InsertPageHere();
  bool DeleteCurrentPage();
  // Every object of every page and the output markers scaled by the percentage (pictures keep their
  // size unless asked), one step of the history.
  void ScaleObjects(int16_t percent, bool pictures);
  // The form's output markers in use scaled by the percentage, held within the form.
  void ScaleMarkers(int16_t percent);
  // The page shown, the selection of the one left dropped.
  void GoToPage(int16_t page);
  // The form's method in its table's form list; 0 for none.
  int16_t FormMethodNumber() const;
  const FormPages& Pages() const { return fPages; }

  // The current page's chain.
  void InsertChainAfter(LayoutObject* first, LayoutObject* last, LayoutObject* anchor);
  void UnlinkObject(LayoutObject* object);
  void SelectAll(bool select);
  void SortEntryOrder(bool selectedOnly);
  int16_t CountAllObjects() const;

  // Editing, in form coordinates.
  LayoutObject* ObjectAt(TbPoint p) const;  // the topmost top-level object of the current page
  void SelectOnly(LayoutObject* object);
  // The objects of the page the band touches (with `inside` those wholly in it) selected, when the band
  // is more than 2 units wide or high; with `toggle` a selected one is deselected. Objects of inactive
  // layers are not selected. True when an object was concerned.
  bool SelectByRectangle(const TbRect& band, bool inside, bool toggle);
  bool HasSelection() const;
  void MoveSelection(int16_t dh, int16_t dv);
  // The selection nudged by the arrow keys as one step: moved by the steps (an object that would lie
  // wholly above or left of the form stays), or with `resize` each object's size grown by them, its
  // top-left corner kept. False without a selection.
  bool NudgeSelection(int16_t dh, int16_t dv, bool resize);
  void ResizeObject(LayoutObject* object, int16_t knob, int16_t dh, int16_t dv);
  // The bounds ResizeObject gives the object for a knob (1 to 8 clockwise from the top-left corner)
  // moved by so much, and the edges that knob moves.
  static TbRect ResizedBounds(const LayoutObject* object, int16_t knob, int16_t dh, int16_t dv);
  static void KnobEdges(int16_t knob, bool* top, bool* left, bool* bottom, bool* right);
  // A new object of the tool's kind over the rectangle, on the current page and selected.
  LayoutObject* CreateObject(int16_t tool, const TbRect& r);
  // A picture of the picture library dropped with its top-left corner at the form point, on the
  // current page and selected: with Alt alone a library picture object of its size; otherwise a
  // picture button (with Shift a picture pop-up menu) of one cell showing it. A picture without a
  // cell grid, or smaller than one cell, is always a library picture object.
  LayoutObject* PlaceLibraryPicture(const LibraryPictureChoice& picture, TbPoint at, bool shift, bool alt);
  // What the picture would be placed as: a picture object (true) or a variable of one cell, and its size.
  static bool PlacedAsPicture(const LibraryPictureChoice& picture, bool shift, bool alt, int16_t* width,
                              int16_t* height);
  // What is dragged onto the form, placed with its top-left corner at the form point, selected, as one
  // step of the history (null, and no step, when nothing is made): the palette's tool as an object of
  // the default size; a field of the structure (table and field from 1) as a field object bound to it;
  // a form of another table as a subform showing it as its list form (with detail as its detail form),
  // or, dropped on a subform, that subform showing it.
  LayoutObject* PlaceDroppedTool(int16_t tool, TbPoint at);
  LayoutObject* PlaceDroppedField(int16_t table, int16_t field, TbPoint at);
  LayoutObject* PlaceDroppedForm(int16_t table, const std::string& form, bool detail, TbPoint at);
  // Deletes the selected top-level objects of the current page; their object methods go when the
  // editor ends with the deletion saved.
  void DeleteSelection();
  // The colour menu's command (menu 108, the foreground and background palette, item in the low half):
  // every selected object (members of selected groups too) takes the colour, or with nothing selected
  // the colour of new objects.
  void ColorCommand(int32_t command);
  // The selection's colours as the palette frames them: palette entries from 0, 1000 and 1001 for the
  // automatic ones, -1 for colours that differ or that the palette does not hold.
  void SummarizeColors(int16_t* foreground, int16_t* background) const;
  // Properties, by the numbers the property list shows: the selected top-level objects of the current
  // page (a group stands for its members), or the form itself with nothing selected.
  int32_t CountSelectedObjects() const;
  void ForEachSelectedObject(const std::function<void(LayoutObject&)>& visit) const;
  int16_t GetFormPropertyState(int32_t property) const;
  bool GetFormProperty(int32_t property, PropertyValue* value) const;
  bool SetFormProperty(int32_t property, const PropertyValue& value);
  // A selected object's property state (1 shown, -1 shown disabled, 0 not shown) as the object gives
  // it, with a field's data type from the structure: its alpha format for texts, its number format for
  // numbers, no entry settings for pictures and Booleans.
  int16_t ObjectPropertyState(const LayoutObject& object, int32_t property) const;
  // The selection's common value of the property; null when the objects differ.
  PropertyValue GetPropertyOfSelection(int32_t property) const;
  // The value given to every selected object that holds the property, or to the form with nothing
  // selected; whether anything changed (the form is then marked modified).
  bool SetPropertyOfSelection(int32_t property, const PropertyValue& value);
  // The value type (a button's standard action) given to the selected variables as one step; false
  // when none changed.
  bool SetValueTypeOfSelection(int32_t valueType);
  // The shortcut dialog on the one selected variable; true when it took a new shortcut. Beeps when
  // several variables are selected.
  bool EditShortcutOfVariable();
  // The choices of a field's table (the structure's tables in order) and of its field (the fields its
  // table can show, when every selected field is of one table; none otherwise).
  std::vector<std::string> TableChoices() const;
  std::vector<std::string> FieldChoicesOfSelection() const;
  // The kind names the selection's objects may take (the family of their convertible kinds), empty
  // when they are of different families or of none.
  std::vector<std::string> KindChoicesOfSelection() const;
  // The choices of a drop-down row that the editor fills from the structure and the form: the kinds,
  // a field's table and field, the inherited form's table and form, the size reference, a subform's
  // source and its forms, the display formats. False for a row whose choices are its own.
  bool PropertyChoices(int32_t property, std::vector<std::string>* names) const;
  // The object replaced by a new one of the kind of that name, in its place and selected; null (and
  // the object left as it was) when it cannot become that kind.
  LayoutObject* ChangeObjectKind(LayoutObject* object, const std::string& kindName);
  // The field bound to the first field of the wanted data type, in the form's table and then in the
  // others (a close type on a second pass, else the first field); false when the structure has none.
  bool AssignFieldOfType(FieldObject& field, uint8_t wanted);
  // The context menu's commands (LayoutEditorCommands.cpp). The selected objects of the current page
  // copied to the clipboard, cut (copied, then deleted as one step) and pasted (the clipboard's
  // objects on the current layer, selected, renamed where their names are taken, with copies of their
  // methods; aside when they would cover the objects they came from); false when nothing was done.
  bool CopySelection();
  bool CutSelection();
  bool CanPaste() const;
  bool Paste();
  // The source editor's selected objects dropped on this form, another one, with their top-left corner at
  // the form point: copies as a paste makes them, one step; the source is left as it was. False, and
  // nothing done, when there was nothing to copy or the form cannot hold them.
  bool DropObjectsOf(LayoutEditor& source, TbPoint at);
  // The selection brought to the front, sent to the back, or one place either way, one step.
  enum class OrderChange { kToFront, kToBack, kForward, kBackward };
  bool ChangeOrder(OrderChange change);
  // Each direction by its kind (0 none, 1 left or top edges, 2 centres, 3 right or bottom edges, 4
  // equal gaps), lined up on the selection's extent or, distributed, evenly spaced; one step. A
  // direction given the name of an object of the page lines up on that object instead and does not
  // distribute.
  bool AlignSelection(int16_t horizontal, bool hDistribute, int16_t vertical, bool vDistribute) {
    return AlignSelection(horizontal, hDistribute, std::string(), vertical, vDistribute, std::string());
  }
  bool AlignSelection(int16_t horizontal, bool hDistribute, const std::string& hReference, int16_t vertical,
                      bool vDistribute, const std::string& vReference);
  // The object given the size its content needs, its top-left corner kept, one step; false when it
  // cannot be resized freely or has that size.
  bool ResizeToContent(LayoutObject* object);
  // The objects of the page of the same kind as the one given join the selection.
  bool SelectSimilar(const LayoutObject* like);
  // Layers (LayoutEditorLayers.cpp): the selected objects of the current page moved to a layer, the
  // objects of a shown layer selected and the others not, a layer's objects deselected; whether
  // anything changed (the form is then marked modified when objects moved). Layers past 9 do nothing.
  bool MoveSelectionToLayer(uint8_t layer);
  bool SelectLayerObjects(uint8_t layer);
  void DeselectLayer(uint8_t layer);
  // The form as it shows in the editor: without the objects of the layers that are hidden.
  bool WriteShownForm(std::vector<uint8_t>* out);
  // The editing history: a step begun before a change, labelled with what the change touches, and
  // taken back when the change changed nothing. Undo (true) puts the form back as it was before the
  // last step, redo (false) as it was undone from; false with no step. Objects are made again by
  // either: pointers to them do not survive it.
  void BeginUndoStep(const std::string& label);
  void DropUndoStep() { fUndo.DropLastStep(); }
  bool Undo(bool undo);
  bool CanUndo() const { return fUndo.CanUndo(); }
  bool CanRedo() const { return fUndo.CanRedo(); }
  std::string UndoLabel(bool undo) const { return undo ? fUndo.UndoLabel() : fUndo.RedoLabel(); }
  void AddMethodToDelete(int16_t method);
  // A method listed for deletion that is in use again (a deletion undone) stays.
  void KeepMethod(int16_t method);
  // Deletes the listed methods that no object of the form holds now (an undone deletion keeps its
  // method), and the methods copied for pasted or dropped objects that the form no longer holds (an
  // undone paste), or all of them when the form was not saved.
  void DeleteListedMethods();
  const std::vector<int16_t>& MethodsToDelete() const { return fMethodsToDelete; }
  // The object methods the objects of every page hold.
  std::vector<int16_t> HeldObjectMethods() const;
  int16_t CurrentTool() const { return fTool; }
  void SetTool(int16_t tool) { fTool = tool; }

  bool Modified() const { return fModified; }
  bool ReadFromOlderForm() const { return fOlder; }
  void SetModified(bool modified = true) { fModified = modified; }

  // Coordinates: form to window and back, with the view's origin, scroll, inset and zoom.
  int16_t FormToWindow(int16_t c, bool horizontal) const;
  int16_t WindowToForm(int16_t w, bool horizontal) const;
  double WindowToFormReal(int16_t w, bool horizontal) const;
  TbPoint FormToWindowPoint(TbPoint p) const;
  TbPoint WindowToFormPoint(TbPoint p) const;
  TbRect FormToWindowRect(const TbRect& r) const;
  TbRect WindowToFormRect(const TbRect& r) const;
  double NextZoom(bool smaller) const;
  void SetZoom(double zoom) { fZoom = zoom; }
  double Zoom() const { return fZoom; }
  // The view at the factor, the form point under the window point kept at the view's centre (or its
  // top-left corner); the offsets never positive, the bars' ranges and values following
  // (LayoutZoom.cpp). False when the view was at that factor already.
  bool ZoomAround(double factor, TbPoint windowPoint, bool centre);
  // A selected object's knobs keep their size in the window at every factor: the knob's rectangle in
  // the window, and the knob (FindKnobAt's numbering, 0 for none) under a form point.
  TbRect KnobWindowRect(const LayoutObject& object, int16_t knob) const;
  int16_t KnobAt(const LayoutObject& object, TbPoint formPoint) const;
  TbRect viewRect{0, 0, 0, 0};
  int16_t hScroll = 0, vScroll = 0, viewInset = 0;
  // The window's two scroll bars (LayoutScrolling.cpp): a step is 8 pixels, so each offset is -8
  // times its bar's value; the maximum lets the form's farthest object come 200 pixels inside the view.
  struct ScrollBar {
    TbRect rect{0, 0, 0, 0};
    int16_t value = 0, maximum = 0, page = 0;
  };
  ScrollBar hBar, vBar;
  // The bars' ranges and pages for the form and the view as they stand; a value past its new maximum
  // comes back to it, and the view with it.
  void UpdateScrollBars();
  // A part of a bar pressed (20 and 21 the arrows, two steps; 22 and 23 the track, a view less two
  // steps; 129 the thumb, whose value the bar already holds): the bar's value within its range and
  // the offset of its axis from it. True when the view moved.
  bool ScrollByPart(bool horizontal, int16_t part);
  // The view scrolled to these offsets (0 or negative, multiples of 8); true when it moved.
  bool ScrollTo(int16_t horizontal, int16_t vertical);
  // The rulers' bands along the view's bottom and right sides, empty while the rulers are hidden.
  TbRect hRulerRect{0, 0, 0, 0}, vRulerRect{0, 0, 0, 0};

  // What the window shows besides the objects: bits of the form entry's display byte, kept with the
  // user's settings of the form (LayoutEditorDisplay.cpp). Each toggle redraws the window and marks the
  // form modified; the marker labels bring the markers with them; the form area insets the view by 20.
  enum : uint8_t {
    kShowRulers = 0x01,
    kShowPage0 = 0x02,
    kShowMarkers = 0x08,
    kShowMarkerLabels = 0x10,
    kShowFormArea = 0x20,
    kShowPageLimits = 0x40,
    kShowInheritedForm = 0x80,
  };
  bool Shows(uint8_t option) const { return (fDisplay & option) != 0; }
  uint8_t DisplayOptions() const { return fDisplay; }
  void SetDisplayOptions(uint8_t display);
  void ToggleInheritedForm(bool forceOn = false);
  void TogglePage0();
  void TogglePageLimits();
  void ToggleRulers();
  void ToggleMarkers();
  void ToggleMarkerLabels();
  void ToggleFormArea();
  // The options as the editor window's display pop-up holds them ("fe_display": bit 0 the form area,
  // 1 the rulers, 2 the page limits, 3 the inherited form, 4 page 0, 5 the markers), and that value
  // applied: each option whose bit differs is switched as its own command switches it.
  int32_t DisplayPopupValue() const;
  void ApplyDisplayOptions(int32_t value);
  // The output markers of the form's entry in use (index of the entry's table, position), footer first;
  // none without an entry.
  std::vector<std::pair<int16_t, int16_t>> MarkersInUse() const;
  // The markers as the rulers change them (LayoutEditorMarkers.cpp), by their index in the entry's table:
  // the counts in use, a position, and the markers in use from the top of the form down.
  int16_t BreakCount() const;
  int16_t HeaderCount() const;
  int16_t MarkerPosition(int16_t index) const;
  bool MarkerInUse(int16_t index) const;
  std::vector<int16_t> MarkersTopDown() const;
  // Where a marker in use may go between its neighbours; with `withBelow` the markers under it move
  // along and only the footer's room below bounds it. False for a marker not in use.
  bool MarkerLimits(int16_t index, bool withBelow, int16_t* low, int16_t* high) const;
  // The marker (with those below it) at the position; the caller keeps it within its limits.
  void MoveMarkerTo(int16_t index, int16_t position, bool withBelow);
  // An additional header, or a break while another stays, taken out; false for the others.
  bool RemoveMarker(int16_t index);
  // A copy of the marker made under it, answered as the marker to drag: the header's copy is the first
  // additional header; the footer and the detail make none and are dragged themselves (the detail
  // refused). -1 when a full set leaves nothing to drag; `refused` says the user is told (a beep).
  int16_t AddMarkerCopy(int16_t index, bool* refused);
  // The width marker: a horizontal position of the horizontal ruler, 0 to 1000.
  int16_t WidthMarker() const;
  void SetWidthMarker(int16_t position);
  // The printed page's width and height in form pixels for the page limits: the form's print settings,
  // else the program's, 600 by 800 without either; asked once.
  void PrintedPage(int16_t* width, int16_t* height) const;
  // The form pixels printed to the inch, which the rulers in centimetres and inches are graduated by.
  int16_t PrintResolution() const;
  // The form's extent: the fixed size, or its objects' largest right and bottom with the margins (640
  // by 480 for a form without objects).
  TbRect ExtentRect() const;

  // The name a new object of the class code gets from the form's counters.
  void NameNewObject(LayoutObject* object);
  // The language's reference to a field: the table's name in brackets and the field's name, at
  // most 65 characters; empty for an empty field name or a table number that names no table.
  static void BuildFieldLabel(const unsigned char* fieldName, unsigned char* label, int16_t table);

 private:
  void StoreChain();
  void TakeChain();
  // The selected objects of the current page as a stored form whose first page holds them.
  bool SelectedObjectsForm(std::vector<uint8_t>* bytes);
  // The objects of such a form put on the current page as one step under that label, selected, renamed
  // where their names are taken, with copies of their methods: moved to the form point when one is
  // given, else aside when they would cover the objects they came from. Fields of the form's own table
  // of another form (fromTable) keep naming that table.
  bool InsertObjectsForm(const std::vector<uint8_t>& bytes, const std::string& label, const TbPoint* at,
                         int16_t fromTable);
  // A dropped object, just linked into the page, kept when the form can still be written with it;
  // otherwise unlinked, deleted and its step dropped (false).
  bool KeepsFormWritable(LayoutObject* made);
  // What an object made as another kind takes from the structure or the picture library; false when
  // it cannot be had (the change is then refused).
  bool CompleteKindChange(const LayoutObject& from, LayoutObject& to);
  // An object's property as the list shows it, the structure's names for a field's table and field.
  bool ObjectProperty(const LayoutObject& object, int32_t property, PropertyValue* value) const;
  bool SetObjectProperty(LayoutObject& object, int32_t property, const PropertyValue& value);
  int16_t TableOfField(const FieldObject& field) const;  // 0 stands for the form's table
  // The rows whose choices are the database's groups, menu bars, help tips, choice lists and entry
  // filters (LayoutEditorSourceLists.cpp): the form's and an object's values as places in those
  // lists, their changes, and the lists; false for any other property.
  bool GetSourceListFormProperty(int32_t property, PropertyValue* value) const;
  bool SetSourceListFormProperty(int32_t property, const PropertyValue& value);
  bool SourceListObjectProperty(const LayoutObject& object, int32_t property, PropertyValue* value) const;
  bool SetSourceListObjectProperty(LayoutObject& object, int32_t property, const PropertyValue& value);
  bool SourceListChoices(int32_t property, std::vector<std::string>* names) const;
  // What a subform may show, each with its table number: none (0), a table k of the structure (-k), the
  // subtable of a field k of the form's table (k).
  std::vector<std::pair<int32_t, std::string>> SubformSources() const;
  // The forms of the subform tables of the selected subforms when they are one; none otherwise.
  std::vector<std::string> SubformFormChoices() const;
  // The names of the form's objects on every page, in page order.
  std::vector<std::string> ObjectNamesOfForm() const;
  // The size reference's fixed size: the objects' extent, 640 by 480 without objects.
  void FixSizeToExtent();
  bool StoreForm(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> EntrySnapshot() const {
    return fHasFormEntry ? std::vector<uint8_t>(fFormEntry.begin(), fFormEntry.end()) : std::vector<uint8_t>();
  }
  int16_t fResourceNumber;
  int16_t fFormNumber;
  FormSource fSource;
  int16_t fTable = 0;
  FormPages fPages;
  FormHeader fHeader;
  int16_t fCurrentPage = 0;
  LayoutObject* fFirst = nullptr;
  LayoutObject* fLast = nullptr;
  int16_t fTool = kToolArrow;
  bool fModified = false;
  double fZoom = 1.0;
  std::array<uint8_t, kFormListEntrySize> fFormEntry{};
  bool fHasFormEntry = false;
  bool fUserMode = false;
  uint8_t fDisplay = 0;
  void AskPrintedPage() const;
  mutable int16_t fPageWidth = 0, fPageHeight = 0, fPrintResolution = 0;  // 0 until asked
  std::vector<int16_t> fMethodsToDelete;
  std::vector<int16_t> fCopiedMethods;  // made for pasted and dropped objects in this editor
  UndoLayout fUndo;
  // A form of the older flat layout is written back in it.
  bool fOlder = false;
  bool fOlderBig = false;
  uint8_t fOlderSecond = 0;
};

// The editor tools of the palette: the arrow and one tool per kind of object it makes.
enum : int16_t {
  kToolField = 1,
  kToolText = 2,
  kToolRect = 3,
  kToolLine = 4,
  kToolOval = 5,
  kToolButton = 6,
  kToolPluginArea = 7,  // an area of no plug-in yet: the properties window's type names the plug-in's
};
