// CReportPrintSession: one printed run of a quick report bound to the process's print job (forms/
// printing): it takes the printer, knows the page's geometry, opens and closes the document and its
// pages, and owns the CReportPainter through which the printer output draws. Lengths of the
// geometry are thousandths of a centimetre, so that they do not depend on the page's resolution.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "services/quickreport/CQR_CellBorders.h"
#include "toolbox/values/VObject.h"

class VPainter;
class VPicture;
class VString;
class VValue;

struct QRPageGeometry {
  uint8_t landscape = 0;
  int32_t paperWidth = 0, paperHeight = 0;
  int32_t left = 0, right = 0, top = 0, bottom = 0;                  // unprintable margins
  int32_t minLeft = 0, minRight = 0, minTop = 0, minBottom = 0;      // the minimum margins
  int16_t scale = 100;
  int16_t horizontalResolution = 72, verticalResolution = 72;
};

// Pixels of the screen's resolution to thousandths of a centimetre and back, truncated toward zero.
int32_t QRPixelsToMillicm(int32_t pixels);
int32_t QRMillicmToPixels(int32_t length);

// Draws on the current page with the report's colours (0x00BBGGRR) and pens (points).
class CReportPainter : public VObject {
 public:
  explicit CReportPainter(VPainter* port) : fPort(port) {}
  ~CReportPainter() override;

  VPainter* Port() const { return fPort; }
  void SetPort(VPainter* port) { fPort = port; }

  void ResetColours();
  void SetFillColour(int32_t colour) { fFill = colour; }
  void SetFrameColour(int32_t colour) { fFrame = colour; }
  void SetTextColour(int32_t colour) { fText = colour; }
  int32_t TextColour() const { return fText; }
  void SetPenWidth(double points);
  double PenWidth() const { return fPenWidth; }
  void SetBorderPen(const CQR_BorderLine& line);

  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
  void FillBack(int32_t x, int32_t y, int32_t width, int32_t height);
  void FrameRect(int32_t x, int32_t y, int32_t width, int32_t height);

  void SetFont(int16_t fontNumber);
  void SetTextSize(int16_t points);
  void SetTextStyle(uint8_t style);

  // Flags: left 1, top 2, right 4, bottom 8, vertical inner 0x20, horizontal inner 0x40.
  void DrawBorders(int32_t x, int32_t y, int32_t width, int32_t height, const CQR_CellBorders& set, int32_t flags);

  void DrawPicture(VPicture& picture);
  void DrawPictureIn(VPicture& picture, const TbRect& box);

  // Wrapped to the width (32000 when 0).
  void MeasureText(const VString& text, int32_t* width, int32_t* height);
  // Alignment 1 centres, 2 aligns right, any other value aligns left; flags 1 keeps one line.
  void DrawText(const VValue& text, int32_t x, int32_t y, int32_t width, int32_t height, int16_t alignment,
                int32_t flags = 0);

  void PushClip();
  void PopClip();
  void PopAllClips();
  void ClipToBox(int32_t x, int32_t y, int32_t width, int32_t height);

 private:
  VPainter* fPort = nullptr;
  int32_t fFill = 0, fFrame = 0;
  int32_t fBack = 0xFFFFFF, fBack2 = 0xFFFFFF;
  int32_t fText = 0;
  double fPenWidth = 0.25;
  int32_t fClips = 0;
};

class CReportPrintSession : public VObject {
 public:
  // Ends a page, document and job the current process left open, then takes the printer.
  CReportPrintSession();
  ~CReportPrintSession() override;

  bool HoldsPrinter() const;
  // The first page opened; the painter, or none when the page could not be opened.
  CReportPainter* OpenDocument(const std::string& title);
  void CloseDocument();
  void GetGeometry(QRPageGeometry& geometry) const { geometry = fGeometry; }
  void GetMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  void GetMinimumMargins(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const;
  void GetPrintableSize(int32_t* width, int32_t* height) const;
  void GetPaperSize(int32_t* width, int32_t* height) const;
  bool NextPage();
  bool PageSetupDialog();
  bool JobDialog();
  CReportPainter* GetPainter() const { return fPainter.get(); }
  bool IsPageOpen() const { return fPageOpen; }

 private:
  void ComputeGeometry();

  QRPageGeometry fGeometry;
  bool fPageOpen = false;
  bool fJobTaken = false;
  std::unique_ptr<CReportPainter> fPainter;
};

// Placing pictures and texts in a box on a page. Horizontal 0 left, 1 centre, 2 right; vertical
// 0 top, 2 bottom.
void PlacePicture(VPainter& painter, VPicture& picture, int16_t horizontal, int16_t vertical, const TbRect& box);
void PlacePictureOnReport(CReportPainter& painter, VPicture& picture, int16_t horizontal, int16_t vertical,
                          const TbRect& box);
void DrawReportTextInBox(CReportPainter& painter, const VValue& text, int16_t alignment, const TbRect& box,
                         int32_t flags = 0);
