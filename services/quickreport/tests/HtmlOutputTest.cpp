// The HTML output opened in headless Chromium: the document the browser builds from the file (its DOM,
// serialised by the browser) holds a header row of the titles and one table row per printed line,
// with the texts escaped as HTML, the break rows' counts those of SQLite's GROUP BY, the header's two
// lines apart and a bold title font as a bold element.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "services/quickreport/tests/QuickReportFixture.h"

namespace {

class HtmlOutputTest : public QuickReportFixture {
 protected:
  // The DOM Chromium makes of the file, as the browser serialises it.
  std::string BrowserDom(const std::string& file) {
    const std::string profile = Path("chromium-profile");
    const std::string command = "timeout 60 chromium --headless --no-sandbox --disable-gpu --user-data-dir=" +
                                profile + " --dump-dom file://" + file + " 2>/dev/null";
    std::string dom;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) dom.append(buffer, n);
      pclose(pipe);
    }
    return dom;
  }

  // The cells of each row of the DOM's table, their markup inside.
  static std::vector<std::vector<std::string>> Rows(const std::string& dom) {
    std::vector<std::vector<std::string>> rows;
    const std::regex row("<tr>([\\s\\S]*?)</tr>"), cell("<t[dh][^>]*>([\\s\\S]*?)</t[dh]>");
    for (auto r = std::sregex_iterator(dom.begin(), dom.end(), row); r != std::sregex_iterator(); ++r) {
      std::vector<std::string> cells;
      const std::string inside = (*r)[1];
      for (auto c = std::sregex_iterator(inside.begin(), inside.end(), cell); c != std::sregex_iterator(); ++c)
        cells.push_back((*c)[1]);
      rows.push_back(cells);
    }
    return rows;
  }

  // The text of a cell's markup: its elements left out.
  static std::string TextOf(const std::string& markup) { return std::regex_replace(markup, std::regex("<[^>]*>"), ""); }
};

TEST_F(HtmlOutputTest, TheBrowsersDocumentHoldsTheTitlesTheLinesAndTheBreakCounts) {
  FillPeople(80, 9, {"Ann", "Bob"}, {"Lyon", "A&B <Town>", "Oslo"});
  const std::string file = Path("people.html");
  InProcess([&] {
    CQR_BuilderPlugin area(kPeople, true);
    CQR_Document& r = area.Report();
    ASSERT_TRUE(r.InsertColumn(0, T("[People]City")));
    ASSERT_TRUE(r.InsertColumn(1, T("[People]Name")));
    r.SetSortOrder({1});
    r.SetBreakText(0, 0, T("#"));
    r.SetBreakOperations(1, 0, kQRCount);
    r.SetRowHidden(-3, true);
    CQR_FontInfo bold = r.Column(0)->titleFont;
    bold.style = 1;
    r.SetFont(0, kQRTitleRow, bold);
    r.SetBandText(0, 1, T("Our people\rby city"));
    r.SetOutput(new CQR_HTML_Output(r, file));
    ASSERT_TRUE(r.Run());
  });
  const std::string dom = BrowserDom(file);
  ASSERT_NE(dom.find("<table"), std::string::npos) << "Chromium gave no document:\n" << dom;
  const auto rows = Rows(dom);
  ASSERT_EQ(rows.size(), 1 + fPeople.size() + 3);
  ASSERT_EQ(rows[0].size(), 2u);
  EXPECT_NE(rows[0][0].find("<b>"), std::string::npos) << rows[0][0];
  EXPECT_EQ(TextOf(rows[0][0]), "City");
  EXPECT_EQ(TextOf(rows[0][1]), "Name");
  EXPECT_NE(dom.find("Our people<br>by city"), std::string::npos);
  std::map<std::string, std::string> counts;
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 2u);
    // A break row: its count in the Name column; detail rows hold a name.
    if (TextOf(rows[i][1]) != "Ann" && TextOf(rows[i][1]) != "Bob") counts[TextOf(rows[i][0])] = TextOf(rows[i][1]);
  }
  const auto expected = Query("SELECT city, COUNT(*) FROM people GROUP BY city");
  ASSERT_EQ(counts.size(), expected.size());
  for (const auto& row : expected) {
    // The browser keeps the escapes of the markup: "&" and "<" come back as entities.
    const std::string markup = std::regex_replace(std::regex_replace(row[0], std::regex("&"), "&amp;"),
                                                  std::regex("<"), "&lt;");
    const std::string text = std::regex_replace(markup, std::regex(">"), "&gt;");
    EXPECT_EQ(counts[text], row[1]) << row[0];
  }
}

}  // namespace
