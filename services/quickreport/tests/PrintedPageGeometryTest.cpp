// The printed page's places, read back from the PDF by pdftotext's word boxes: the page header in
// the content rectangle's top left, the footer's page numbers at its bottom right, the content moved
// by the report's margins, and following the paper when a margin is negative.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "forms/printing/PrintJobs.h"
#include "services/quickreport/CQR_Printer_Output.h"
#include "services/quickreport/tests/QuickReportFixture.h"
#include "toolbox/graphics/GraphicsGlobals.h"

namespace {

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
  int page;
};

class PrintedPageGeometryTest : public QuickReportFixture {
 protected:
  static std::vector<Word> Words(const std::string& pdf) {
    std::string out;
    if (FILE* pipe = popen(("pdftotext -bbox " + pdf + " - 2>/dev/null").c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      pclose(pipe);
    }
    std::vector<Word> words;
    int page = 0;
    const auto attribute = [](const std::string& line, const std::string& name) {
      const size_t at = line.find(name + "=\"");
      return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + name.size() + 2);
    };
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("<page ") != std::string::npos) ++page;
      const size_t open = line.find("<word "), close = line.find("</word>");
      if (open == std::string::npos || close == std::string::npos) continue;
      const size_t start = line.find('>', open) + 1;
      if (start == 0 || start > close) continue;
      words.push_back(Word{attribute(line, "xMin"), attribute(line, "yMin"), attribute(line, "xMax"),
                           attribute(line, "yMax"), line.substr(start, close - start), page});
    }
    return words;
  }

  static const Word* Find(const std::vector<Word>& words, const std::string& text, int page = 1) {
    for (const Word& w : words)
      if (w.text == text && w.page == page) return &w;
    return nullptr;
  }

  // Prints the people's names with a header and a footer; the output's content rectangle comes back.
  std::vector<Word> Print(const int16_t margins[4], int16_t readBack[4], int32_t content[4], TbRect* paper, TbRect* printable,
                          int16_t* pages) {
    const std::string pdf = Path("geometry.pdf");
    SetPrintOutputFile(pdf);
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      CQR_Document& r = area.Report();
      ASSERT_TRUE(r.InsertColumn(0, T("[People]Name")));
      r.SetMargins(margins);
      r.SetBandHeight(0, 30);
      r.SetBandHeight(1, 30);
      r.SetBandText(0, 0, T("Heading"));
      r.SetBandText(1, 2, T("Page #p of #p"));
      auto* output = new CQR_Printer_Output(r, true);
      r.SetOutput(output);
      ASSERT_TRUE(r.Run());
      r.GetMargins(readBack);
      for (int i = 0; i < 4; ++i) content[i] = output->ContentRect()[i];
      *pages = output->PageCount();
      output->GetPageRects(paper, printable);
    });
    return Words(pdf);
  }
};

struct MarginCase {
  int16_t margins[4];  // as the report's setter takes them: left, top, right, bottom
  bool followsPaper;
};

class PrintedPageMargins : public PrintedPageGeometryTest, public testing::WithParamInterface<MarginCase> {};

// A negative margin makes the content the paper less the margins.
TEST_P(PrintedPageMargins, HeaderFooterAndLinesKeepToTheContentRectangle) {
  FillPeople(120, 4, {"Ann", "Bob"}, {"Lyon"});
  const MarginCase c = GetParam();
  {
    SCOPED_TRACE(testing::Message() << "margins " << c.margins[0] << " " << c.margins[1] << " " << c.margins[2]
                                    << " " << c.margins[3]);
    int32_t content[4];
    TbRect paper{}, printable{};
    int16_t pages = 0;
    int16_t m[4];
    const auto words = Print(c.margins, m, content, &paper, &printable, &pages);
    const int32_t paperWidth = paper.right - paper.left, paperHeight = paper.bottom - paper.top;
    if (c.followsPaper) {
      EXPECT_EQ(content[0], -m[0] - printable.left);
      EXPECT_EQ(content[1], -m[2] - printable.top);
      EXPECT_EQ(content[2], paperWidth + m[0] + m[1]);
      EXPECT_EQ(content[3], paperHeight + m[2] + m[3]);
    } else {
      EXPECT_EQ(content[0], m[0]);
      EXPECT_EQ(content[1], m[2]);
      EXPECT_EQ(content[2], printable.right - printable.left - m[0] - m[1]);
      EXPECT_EQ(content[3], printable.bottom - printable.top - m[2] - m[3]);
    }
    // The PDF's points from the page's pixels, whose origin is the printable area's corner.
    const double scale = 72.0 / GetScreenPixelsPerInchX();
    const double left = (printable.left + content[0]) * scale, top = (printable.top + content[1]) * scale;
    const double right = left + content[2] * scale, bottom = top + content[3] * scale;
    const double near = 3;
    ASSERT_GT(pages, 1);
    int names = 0;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page);
      // A band text at the page's very edge is not read back by pdftotext: its place is checked
      // with the content away from the edge.
      if (content[0] + printable.left >= 10) {
        const Word* heading = Find(words, "Heading", page);
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->xMin, left, near);
        EXPECT_NEAR(heading->yMin, top, near + 2);
      }
      // "#p" twice: the page number twice, the line's end at the content's right edge.
      const Word* number = nullptr;
      for (const Word& w : words)
        if (w.page == page && w.text == std::to_string(page) && w.yMin > (bottom - 30 * scale) - near) number = &w;
      ASSERT_NE(number, nullptr) << "the footer's page number";
      EXPECT_NEAR(number->xMax, right - 2 * scale, near);
      EXPECT_NEAR(number->yMin, bottom - 30 * scale, near + 2) << "the footer band at the content's bottom";
      for (const Word& w : words) {
        if (w.page != page) continue;
        names += w.text == "Ann" || w.text == "Bob";
        EXPECT_GE(w.xMin, left - near) << w.text;
        EXPECT_LE(w.xMax, right + near) << w.text;
        EXPECT_GE(w.yMin, top - near) << w.text;
        EXPECT_LE(w.yMax, bottom + near) << w.text;
      }
    }
    EXPECT_EQ(names, 120) << "every line printed once, none lost at a page break";
  }
}

// The space after a break row: a positive spacing is pixels, a negative one a percentage of the
// row's height. Measured as the distance from the break row's text to the next line's, against the
// distance with no spacing (the row's own height).
class BreakSpacing : public PrintedPageGeometryTest, public testing::WithParamInterface<int16_t> {
 protected:
  double GapAfterBreak(int16_t spacing) {
    const std::string pdf = Path("spacing.pdf");
    SetPrintOutputFile(pdf);
    InProcess([&] {
      CQR_BuilderPlugin area(kPeople, true);
      CQR_Document& r = area.Report();
      ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
      r.SetSortOrder({1});
      r.SetBreakText(0, 0, T("Total"));
      r.SetBreakSpacing(0, spacing);
      auto* output = new CQR_Printer_Output(r, true);
      r.SetOutput(output);
      ASSERT_TRUE(r.Run());
    });
    const auto words = Words(pdf);
    for (size_t i = 0; i + 1 < words.size(); ++i)
      if (words[i].text == "Total")
        for (size_t j = i + 1; j < words.size(); ++j)
          if (words[j].yMin > words[i].yMin + 1)
            return (words[j].yMin - words[i].yMin) * GetScreenPixelsPerInchX() / 72.0;
    ADD_FAILURE() << "no line after the break row";
    return 0.0;
  }
};

TEST_P(BreakSpacing, IsPixelsOrAPercentageOfTheRowHeight) {
  FillPeople(6, 4, {"Ann"}, {"Lyon", "Oslo"});
  const int16_t spacing = GetParam();
  const double none = GapAfterBreak(0), gap = GapAfterBreak(spacing);
  ASSERT_GT(none, 0);
  const double expected = spacing > 0 ? spacing : int(none * -spacing / 100);
  EXPECT_NEAR(gap - none, expected, 1.1);
}

INSTANTIATE_TEST_SUITE_P(Spacings, BreakSpacing, testing::Values(int16_t(5), int16_t(-50), int16_t(-100)));

INSTANTIATE_TEST_SUITE_P(Cases, PrintedPageMargins,
                         testing::Values(MarginCase{{20, 10, 30, 15}, false}, MarginCase{{40, 60, 5, 50}, false},
                                         MarginCase{{-1, 0, 0, 0}, true}, MarginCase{{0, 0, 0, -1}, true}));

}  // namespace
