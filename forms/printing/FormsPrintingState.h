// FormsPrintingState: the program's one print state (who holds the printer, the document and page
// under way, the page position, the printable rectangle, the abort flag and the last error) and the
// running accumulators of the selection being printed. A print session of the toolbox stands for
// the print manager; it lives while a job is open.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/PrintAccumulators.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "platform/porting/TbTypes.h"

class VOffscreenPainter;
class VPainter;
class VPrintSession;
struct TbPrintRecord;
struct DialogContext;
struct LabelRecord;
struct TbWindowRecord;
class VDialQ9;

// The pages of a job printed to the preview, and how the dialog shows them.
struct PrintPreviewState {
  std::vector<std::unique_ptr<VOffscreenPainter>> pages;
  int32_t shown = 0;  // from 1; 0 none
  bool fullSize = false;
  DialogContext* dialog = nullptr;
  ObjectRect displayRect{};              // where a fitted page is drawn in the window
  int16_t scrollV = 0, scrollH = 0;     // a full-size page's offsets, 0 or below
};

// The progress display of the running job.
struct PrintProgressState {
  DialogContext* dialog = nullptr;
  int16_t nesting = 0;
  int16_t previousPosition = -1;  // the page position drawn last
  int16_t drawnFillBottom = -1;   // where the fill drawn last ends, -1 when the area must be drawn
  uint32_t drawnTick = 0;         // when it was drawn
  bool polled = false;            // the job has looked at the events since the dialog opened
  uint32_t polledTick = 0;        // when it looked last
  int16_t unpolledCalls = 0;      // the calls since, within that tick
  int16_t savedFrontmost = 0;     // the process in front before the dialog opened
  bool hooked = false;                    // a plug-in's print hook stands for the dialog in this job
  TbWindowRecord* hookWindow = nullptr;  // the window the hook gave, its events go to the hook
  int32_t hookPrivate = 0;                // the hook's own long
};

// The label editor while it runs, and what outlives it: the undo snapshot and the palette.
struct LabelEditorState {
  DialogContext* dialog = nullptr;
  VDialQ9* object = nullptr;
  TbWindowRecord* window = nullptr;
  int16_t table = 0;
  LabelPalette palette;
  std::vector<uint8_t> snapshot;
  std::vector<uint8_t> layoutPicture;  // the layout form's picture, empty when none
};

// A table's own label grid, printed through its output form: margins in points, labels across and
// down the printable area.
struct TableLabelGrid {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  int16_t across = 3, down = 7;
};

struct FormsPrintingState {
  FormsPrintingState();
  ~FormsPrintingState();
  FormsPrintingState(FormsPrintingState&&) noexcept;
  FormsPrintingState& operator=(FormsPrintingState&&) noexcept;

  std::unique_ptr<VPrintSession> session;  // the print manager, while a job is open
  VPainter* pendingPort = nullptr;         // the painter of the document under way
  int16_t pageFinished = 1;
  int16_t pagePosition = -1;               // -1 before the first page, -2 right after a page began
  int16_t pageNumber = 0;
  TbRect printableRect{};                  // top, left, bottom, right in pixels of the paper
  TbRect paperRect{};                      // the paper itself, in the same pixels
  std::string documentName;
  std::string outputFile;                  // a PDF file the next jobs write (empty: the printer's way)
  bool abort = false;
  int16_t lastPrintError = 0;
  int16_t printError = 0;                  // the print manager's last result
  bool documentOpen = false;
  int16_t printingProcess = 0;             // the process printing a selection, 0 none
  int16_t currentBreakLevel = 0;
  int16_t breakLevels = 0;
  bool breakLevelsExplicit = false;
  int16_t pageBreakLevel = 0;
  bool breakProcessing = true;
  PrintProgressState progress;
  PrintPreviewState preview;
  PrintAccumulators accumulators;
  std::unique_ptr<LabelRecord> label;  // the program's one label, made on first use
  int32_t labelError = 0;              // the result of the last snapshot written
  LabelEditorState labelEditor;
  std::map<int16_t, TableLabelGrid> tableLabelGrids;  // made on a table's first label job
  // The program's print options, made from the default printer on first use; jobs opened after a
  // change print with them.
  std::unique_ptr<TbPrintRecord> printRecord;
  bool printSettingsChanged = false;
  bool printerChanged = false;
  bool printSettingsChosen = false;  // the print dialogs were confirmed: prints do not ask again
  std::vector<uint8_t> pageSetup;   // a form's stored page set-up the next jobs take, empty for none
  int16_t dialogOwner = 0;      // the process whose print dialog is up, 0 none
  bool previewOffered = false;  // the print dialog shows the preview box
  DialogContext* shownDialog = nullptr;  // the page set-up or print dialog while it is up
  std::string keptOptionText;
  uint8_t keptOptionByte = 0;
};

// Inline: a printed record asks for the state dozens of times, and a call each time showed.
inline FormsPrintingState& CurrentFormsPrintingState() {
  static FormsPrintingState state;
  return state;
}
// The program's print options, made from the default printer on first use.
TbPrintRecord& ProgramPrintRecord();
void ResetFormsPrintingState();
