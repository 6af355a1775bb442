// LabelPrinting: a table's selection printed as labels of the program's label through the print
// session: one cell per label, the cells of a sheet filled across or down from the first label, as
// many labels per record as the label asks, each cell showing the label's objects with the current
// record's field values; the label's method runs once per record or once per label. Lengths of the label are points; the pages are laid out in the print
// painter's 96 pixels to the inch, from the paper's top-left corner.
#pragma once

#include <cstdint>
#include <string>

struct LabelRecord;
class VPainter;

// Where label number index (from 0, in fill order) of a sheet lies on the paper, in points.
struct LabelCell {
  int16_t left = 0;
  int16_t top = 0;
};
LabelCell LabelCellAt(const LabelRecord& label, int32_t index);
// The colour (an RGB value) a label object's colour number draws in: 255 + n the n-th of the
// palette's sixteen.
uint32_t LabelColorOfNumber(int16_t number);
// A length in points as pixels of the print painter.
int32_t LabelPointsToPixels(int32_t points);

// Draws object index of the program's label with the cell's top-left corner at (left, top) in
// points; printing shows a field object's values, the editor its caption.
void DrawLabelObject(VPainter& painter, int16_t index, int16_t originVertical, int16_t originHorizontal,
                     bool printing);

// Every object in order in the editor's zoom, or the layout form's picture when the label has one.
void DrawLabelObjects(VPainter& painter);

// Prints the table's selection as labels of the program's label (made when there is none), running
// the label's method before each record's labels or before each label, as the label asks. Sets
// the process's OK variable: true when every label was printed; false when nothing was (no
// selection, no printer) or the job was cancelled or failed.
bool PrintLabelsOfSelection(int16_t table);

// The name a caller gives for no document, so that the label editor decides the layout.
inline constexpr char kNoLabelDocument[] = ":::";

// What a label job asks: whether a label document decides the layout (else the table's label grid
// through its output form) and whether the label editor may be shown for it.
struct LabelRequest {
  int16_t table = 0;
  bool noDialogs = false;
  bool document = false;
  bool askDialog = false;
  // Set once the label editor was accepted: the print-job dialog must be confirmed too.
  bool askJobDialog = false;
};

// Labels may be printed for a table that is not hidden and has a field that is not.
bool CanPrintLabelsOf(int16_t table);
// The named label document made the program's label: ":::" is no document, the editor then asked
// for; a name is looked for as given, then with the extension "Q9LB"; no such file leaves no
// document (true); an empty name asks the user (false when cancelled). False, with a beep, for a
// file that is neither a label form nor an older settings record.
bool LoadLabelDocument(const std::string& name, LabelRequest* request);
// Runs the label editor when the request asks for it and has no document: true when it needed none
// or the user accepted it (the edited label is then the document, and the print-job dialog is
// still to be confirmed before printing).
bool RunLabelDialog(LabelRequest* request);
// The selection of the table (negative: without its output form's stored print settings) as
// labels: of the document's layout when document is set (name as LoadLabelDocument takes it), else
// of the table's label grid, each cell showing the output form's detail area for its record. Sets
// the process's OK variable as PrintLabelsOfSelection does.
bool PrintLabels(int16_t table, bool noDialogs, bool document, const std::string& name);
