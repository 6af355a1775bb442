// CQR_Printer_Output: the output that prints a computed report on the pages of the process's print
// job (forms/printing's print session: PDF pages spooled or kept as a file): it lays every line out
// in the content rectangle inside the margins, breaks pages, draws the header and footer bands and
// frames cells with their borders. The cells of a line wait in cell buffers until the line ends,
// so the line's height is the tallest cell's. CQR_PrinterPreviewOutput prints to the preview.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "services/quickreport/CQR_CellBorders.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/CReportPrintSession.h"

class VPainter;

// One cell of the line being built.
class CQR_CellBuffer : public VObject {
 public:
  std::unique_ptr<CGenValueArray> values;
  CQR_Column* column = nullptr;
  int16_t rowKind = 0;
  int32_t x = 0;
  int32_t width = 0;
  uint8_t repeated = 0;
  CQR_CellBorders border;
};

// The cell frames of a page whose bottom lines are still to draw: per column position, the last
// cell drawn there with its borders.
class RectArray {
 public:
  struct Frame {
    TbRect rect{};
    CQR_CellBorders borders;
  };
  void Add(const TbRect& rect, const CQR_CellBorders& borders) { fFrames.push_back({rect, borders}); }
  int32_t Count() const { return int32_t(fFrames.size()); }
  const TbRect& RectAt(int32_t n) const { return fFrames[size_t(n)].rect; }
  const CQR_CellBorders& BordersAt(int32_t n) const { return fFrames[size_t(n)].borders; }
  void Replace(int32_t n, const TbRect& rect, const CQR_CellBorders& borders) { fFrames[size_t(n)] = {rect, borders}; }
  // The last frame whose left side is at left, -1 when none.
  int32_t FindLastWithLeft(int32_t left) const;
  void Clear() { fFrames.clear(); }

 private:
  std::vector<Frame> fFrames;
};

class CQR_Printer_Output : public CQR_Output {
 public:
  CQR_Printer_Output(CQR_Document& report, bool noDialog);
  ~CQR_Printer_Output() override;

  bool WouldOverflow(int32_t height) override;
  bool Begin() override;
  void End() override;
  bool BeginPage() override;
  void EndPage() override;
  void BeginTitleRow() override { fTitleHeight = 0; }
  void TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool first, bool last) override;
  void MeasureTitleCell(const VValue* value, CQR_Column& column, int16_t level, int32_t* width,
                        int32_t* height) override;
  void EndTitleRow() override;
  void BeginRow(int16_t level) override;
  void Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) override;
  void MeasureCell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag, int32_t* width,
                   int32_t* height) override;
  int32_t LineHeight() override { return fLineHeight; }
  void EndRow() override;
  void AddSpace(int32_t pixels) override { fY += pixels; }
  int32_t KindCode() const override;
  bool OffersPageSetup() const override { return true; }
  bool OffersHeadersFooters() const override { return true; }
  bool RunPageSetup() override;
  void GetDestinationText(VString& text) const override;
  VPainter* GetMeasuringPainter() override;
  int16_t GetDriverError() const override;
  int32_t GetPageWidth() const override;

  int16_t PageCount() const { return fPageCount; }

  // The session of the run, made on the job's settings when there is none.
  CReportPrintSession& EnsureSession();
  // Called before every page but the first.
  virtual void OnNewPage() {}
  // The paper at (0, 0) and the printable area inside it, in pixels; for a page sketch.
  void GetPageRects(TbRect* paper, TbRect* printable);
  // Left, top, width, height.
  const int32_t* ContentRect() const { return fContent; }

 private:
  // Measured with the painter carrying the cell's font: width and height including the insets.
  void MeasureBuffer(VPainter& painter, const CQR_CellBuffer& cell, int32_t available, int32_t* width,
                     int32_t* height) const;
  void DrawBuffer(VPainter& painter, const CQR_CellBuffer& cell, size_t index);
  void DrawBand(int32_t which);
  void DrawSides(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height, const CQR_CellBorders& set,
                 int32_t flags);
  void DrawVerticalLines(VPainter& painter, const CQR_CellBuffer& cell, size_t index, int32_t x, int32_t y,
                         int32_t width, int32_t height);
  const CQR_FontInfo& FontOf(const CQR_CellBuffer& cell) const;
  // Cells are measured on the page while a job is open: text on a printer's page can measure wider
  // than on the screen's measuring painter, and must still fit its box.
  VPainter* PagePainter() const;
  int16_t JustificationOf(const CQR_CellBuffer& cell) const;

  std::unique_ptr<CReportPrintSession> fSession;
  CReportPainter* fReportPainter = nullptr;  // the session's
  VPainter* fPainter = nullptr;              // the port of the open page
  bool fNoDialog = false;
  std::vector<std::unique_ptr<CQR_CellBuffer>> fLineCells;
  RectArray fFrames;
  const CQR_Column* fPreviousColumn = nullptr;  // of the cell drawn last, for a cross table's lines
  int32_t fY = 0;
  int32_t fLinesOnPage = 0;
  int32_t fSpacingAfter = 0;
  int32_t fLineLevel = -1000;
  int32_t fContent[4] = {0, 0, 0, 0};  // left, top, width, height
  int16_t fPageCount = 0;
  int16_t fLineHeight = 0;
  int16_t fTitleHeight = 0;
  bool fSameLevel = false;
};

class CQR_PrinterPreviewOutput : public CQR_Printer_Output {
 public:
  explicit CQR_PrinterPreviewOutput(CQR_Document& report);
  ~CQR_PrinterPreviewOutput() override;

 private:
  bool fPreviousPreview = false;
};
