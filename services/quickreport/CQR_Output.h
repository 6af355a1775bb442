// CQR_Output: what every destination of a quick report offers the computing engine: a run, pages and
// rows, title cells and value cells (or their measured sizes), whether a row still fits and whether
// the output failed. The engine knows only this interface; the printer, text file, HTML, graph and
// spreadsheet outputs derive from it. An output stores its kind code and its own settings in the
// report document's 'Outp' chunk.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class CGenValueArray;
class CIFF_File;
class CQR_Column;
class CQR_Document;
class VPainter;
class VString;
class VValue;
struct IFFContext;

constexpr uint32_t kQROutputChunk = TbFourCC("Outp");

class CQR_Output : public VObject {
 public:
  explicit CQR_Output(CQR_Document& report) : fReport(&report) {}

  virtual bool WouldOverflow(int32_t) { return false; }
  virtual bool Begin() = 0;
  virtual void End() {}
  virtual bool BeginPage() {
    fPageOpen = 1;
    return true;
  }
  virtual void EndPage() { fPageOpen = 0; }
  virtual bool IsPageOpen() const { return fPageOpen != 0; }
  virtual void BeginTitleRow() {}
  // The value stays the caller's.
  virtual void TitleCell(const VValue*, CQR_Column&, int16_t, bool, bool) {}
  virtual void MeasureTitleCell(const VValue*, CQR_Column&, int16_t, int32_t*, int32_t*) {}
  virtual void EndTitleRow() {}
  virtual void BeginRow(int16_t) {}
  // The output takes the values over.
  virtual void Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag);
  virtual void MeasureCell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag, int32_t* width,
                           int32_t* height);
  virtual int32_t LineHeight() { return 0; }
  virtual void EndRow() {}
  virtual void AddSpace(int32_t) {}
  virtual void SetTemplate(const VString&) {}
  virtual void GetTemplate(VString& text) const;
  virtual int32_t KindCode() const = 0;
  // Whether the editor offers its page set-up command (which runs RunPageSetup) and its headers and
  // footers command for this output.
  virtual bool OffersPageSetup() const { return false; }
  virtual bool OffersHeadersFooters() const { return false; }
  virtual bool RunPageSetup() { return false; }
  virtual void GetDestinationText(VString& text) const;
  virtual int32_t ReadSettings(CIFF_File&, IFFContext&) { return 0; }
  virtual VPainter* GetMeasuringPainter() { return nullptr; }
  virtual TbHandle GetPrintSettings() const { return nullptr; }
  virtual void SetPrintSettings(TbHandle settings);
  virtual int16_t GetDriverError() const { return 0; }
  virtual int32_t GetPageWidth() const { return 0; }
  virtual int32_t WriteSettings(CIFF_File&, IFFContext&) const { return 0; }

  CQR_Document& Report() const { return *fReport; }

 protected:
  CQR_Document* fReport;
  uint8_t fPageOpen = 0;
};

// A new output of a kind code for the report (printer with the print-job dialog, text file without a
// path, graph, spreadsheet area, HTML with the empty template); null for an unknown kind.
CQR_Output* NewOutputOfKind(int32_t kind, CQR_Document& report);
// The 'Outp' chunk: the kind code, then the output's own settings.
int32_t WriteOutputChunk(const CQR_Output& output, CIFF_File& file, IFFContext& context);
// Inside the 'Outp' chunk: a new output, or null (the kind unknown or its settings unreadable).
CQR_Output* ReadOutputChunk(CIFF_File& file, IFFContext& context, CQR_Document& report);
