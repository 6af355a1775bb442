/*
 * Checks a screen painter that measures its text on a print session's printer. The fixture opens a
 * session on the PDF printer profile and gives a 300 by 40 canvas its font; a test then hands the
 * session to the painter and compares text widths, pen positions and the links between the two.
 * Painter and session point at each other, so the link has to be cut before either goes away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/TempFolder.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PdfPrinterProfile.h"
#include "toolbox/values/VString.h"

namespace {

// A painter of the screen measuring on the PDF printer (300 pixels per inch).
class ReferenceDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    fSession = std::make_unique<VPrintSession>();
    VStr<80> font;
    font.FromCString("Arial", kCharSetAnsi);
    fCanvas.painter.SetFontName(font);
    fCanvas.painter.SetFontSize(11, false);
  }
  void TearDown() override {
    // The canvas outlives the session here, so the painter must drop its pointer before the
    // session is destroyed.
    fCanvas.painter.ReleaseReferenceDevice();
    fSession.reset();
  }
  double PenX() {
    double x = 0, y = 0;
    fCanvas.painter.GetPenPosition(&x, &y);
    return x;
  }

  // Declared first, so the profile exists before the session and the canvas and is destroyed after
  // them.
  PdfPrinterProfile fProfile;
  std::unique_ptr<VPrintSession> fSession;
  Canvas fCanvas{300, 40};
};

TEST_F(ReferenceDevice, TheReferenceMeasuresAtItsOwnResolution) {
  VPainter& p = fCanvas.painter;
  p.SetReferenceDevice(fSession.get());
  ASSERT_EQ(p.GetReferenceDevice(), fSession.get());
  // 300 printer pixels cover 96 screen pixels, a scale of 3.125, so one printer pixel is 0.32 of a
  // painter pixel.
  EXPECT_DOUBLE_EQ(p.GetReferenceScaleX(), 300.0 / 96);
  const char16_t text[] = u"Reference";
  double referenced = p.MeasureText(text, 9, kCharSetUnicode, 1.0);
  p.ReleaseReferenceDevice();
  EXPECT_EQ(p.GetReferenceDevice(), nullptr);
  EXPECT_EQ(fSession->GetOwnerView(), nullptr) << "the session forgets the painter";
  double own = p.MeasureText(text, 9, kCharSetUnicode, 1.0);
  EXPECT_NEAR(referenced, own, own * 0.1) << "about the same width, measured on the printer";
  EXPECT_NE(referenced, std::floor(referenced)) << "in fractions of the painter's pixels";
}

TEST_F(ReferenceDevice, ConsecutiveRunsCarryTheirFraction) {
  VPainter& p = fCanvas.painter;
  p.SetReferenceDevice(fSession.get());
  const char16_t text[] = u"iiiillll";
  double ideal = 0;
  for (char16_t c : std::u16string(text)) ideal += p.GetCharWidth(c, 1.0);
  p.MovePenTo(5, 30, true);
  p.DrawTextRun(text, 4, kCharSetUnicode, 1.0);
  p.DrawTextRun(text + 4, 4, kCharSetUnicode, 1.0);
  // The fraction left by the first run must reach the second: two runs of 10.3 end 21 pixels on
  // (20.6 rounded), where rounding each run alone would give 20.
  EXPECT_EQ(PenX() - 5, std::trunc(ideal + 0.5)) << "the rounded total of the reference widths";
  EXPECT_LT(fCanvas.Count(kWhite), 300 * 40) << "the text is drawn";

  p.MovePenTo(5, 30, true);
  p.DrawTextRun(text, 8, kCharSetUnicode, 2.0);
  // The factor applies before rounding, so an ideal width of 10.3 moves the pen by 21.
  EXPECT_EQ(PenX() - 5, std::trunc(2 * ideal + 0.5)) << "the spacing factor widens every advance";
}

TEST_F(ReferenceDevice, APrinterPainterIsItsOwnReference) {
  TempFolder output;
  VStr<255> file;
  file.FromCString((output / "job.pdf").c_str(), kCharSetAnsi);
  fSession->SetOutput(kPrintToFile, file);
  VPainter* printer = fSession->StartJob(nullptr);
  ASSERT_NE(printer, nullptr);
  VPrintSession other;
  printer->SetReferenceDevice(&other);
  EXPECT_EQ(printer->GetReferenceDevice(), nullptr) << "refused while the device scale is active";
  fSession->EndJob();
}

TEST_F(ReferenceDevice, DetachingReleasesTheReference) {
  VPainter& p = fCanvas.painter;
  p.SetReferenceDevice(fSession.get());
  const char16_t a[] = u"a";
  p.MeasureText(a, 1, kCharSetUnicode, 1.0);
  EXPECT_EQ(fSession->GetOwnerView(), &p) << "measuring makes the painter the session's owner";
  HDC dc = p.GetDC();
  p.DetachDC(false);
  EXPECT_EQ(p.GetReferenceDevice(), nullptr);
  // The canvas gets its context back before the fixture uses the painter again in TearDown.
  p.AttachDC(dc);
}

}  // namespace
