// PrintFixture: the commands' fixture (a real data file of people) with an output form for the
// people table, whose areas carry one small square each at their own column and texts that show
// the values the form method sets, and the pages of a print job read back as an outside reader
// sees them: rendered by pdftoppm at 96 pixels per inch (one painter unit a pixel) and read by
// pdftotext.
#pragma once

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/commands/tests/CommandFixture.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/ImageDecoders.h"

// The form's markers and where each area's square lies: its column and its top within the area.
struct AreaSquare {
  const char* area;
  int16_t left;
  int16_t top;  // from the area's top
};
constexpr int16_t kHeader = 40, kDetail = 60, kBreak1 = 90, kBreak2 = 120, kFooter = 150;
constexpr int16_t kSquare = 16;
constexpr AreaSquare kHeaderSquare{"header", 10, 10}, kDetailSquare{"detail", 40, 2}, kBreakSquare{"break", 70, 5},
    kClosingSquare{"closing", 100, 5}, kFooterSquare{"footer", 130, 5};
constexpr int16_t kMarginLeft = 50, kMarginTop = 60, kMarginRight = 50, kMarginBottom = 70;
constexpr int16_t kFormList = 7, kOutputForm = 50, kFormMethod = 60;

class PrintFixture : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    const int16_t list = kFormList;
    std::memcpy(*fDescriptors[0] + kDescriptorFieldListNumber, &list, 2);
    StoreFormList();
    StoreOutputForm();
    AddCode(kFormMethod, AssembleMethod({Commands("vPage:=%PRINTING PAGE%"), Commands("vSub:=%SUBTOTAL%([1:2])"),
                                         Commands("vLevel:=%BREAK LEVEL%"), Commands("vSum:=%SUM%([1:2])"),
                                         Commands("vMean:=%MEAN VALUE%([1:2])")}));
    SetPrintMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);  // for the test's own calls
    SetPrintOutputFile(Pdf());
  }

  std::string Pdf() const { return fOutput / "people.pdf"; }

  // Print margins are each process's own: every process the tests start takes the fixture's first.
  int16_t Spawn(std::function<void(LanguageTask*)> body, uint32_t slice = kSlice) {
    return CommandFixture::Spawn(
        [body = std::move(body)](LanguageTask* task) {
          SetPrintMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
          body(task);
        },
        slice);
  }
  void RunInProcess(std::function<void(LanguageTask*)> body) {
    const int16_t n = Spawn(std::move(body));
    ASSERT_GT(n, 0);
    Pass([n] { return !ProcessIsAlive(n); });
  }
  Outcome Run(const std::string& method, const std::vector<std::string>& variables = {}) {
    Outcome outcome;
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      unsigned char name[32];
      CStringToPString(method, name);
      RunMethodByName(name, &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
    return outcome;
  }
  Outcome RunLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    Method("test", lines);
    return Run("test", variables);
  }
  int16_t SpawnLines(const std::vector<std::string>& lines, const std::vector<std::string>& variables,
                     Outcome& outcome) {
    Method("test", lines);
    return Spawn([&outcome, variables](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04test"), &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
    });
  }

  // The form list with the output form; its stored print settings those given (none by default).
  void StoreFormList(const std::array<uint8_t, kFormEntryPrintTemplateSize>& printTemplate = {}) {
    TableFormEntry e;
    e.printTemplate = printTemplate;
    e.name = "Output";
    e.formNumber = kOutputForm;
    e.methodNumber = kFormMethod;
    e.breakCount = 2;
    e.markers[kMarkerHeader] = kHeader;
    e.markers[kMarkerDetail] = kDetail;
    e.markers[kMarkerFirstBreak] = kBreak1;
    e.markers[kMarkerFirstBreak + 1] = kBreak2;
    e.markers[kMarkerFooter] = kFooter;
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    std::vector<uint8_t> list{1, 0, 1, 0, 1, 0};  // one form, the input and the output form
    list.insert(list.end(), bytes, bytes + kFormListEntrySize);
    Replace(kTableFormListType, kFormList, list);
  }

  static FormBytes& Square(FormBytes& f, const AreaSquare& s, int16_t areaTop) {
    const int16_t top = int16_t(areaTop + s.top);
    return f.Shape(2, top, s.left, int16_t(top + kSquare), int16_t(s.left + kSquare), 2, 2);
  }

  void StoreOutputForm() {
    FormBytes f;
    f.Head(1);
    Square(f, kHeaderSquare, 0);
    f.StaticText(10, 200, 30, 400, "Page <vPage>");
    Square(f, kDetailSquare, kHeader);
    f.Field(kHeader + 2, 200, kDetail - 2, 300, 0, kName, nullptr, std::string(), std::string(), 0);
    f.Field(kHeader + 2, 310, kDetail - 2, 380, 0, kAge, nullptr, std::string(), std::string(), 0);
    Square(f, kBreakSquare, kDetail);
    f.StaticText(kDetail + 5, 200, kBreak1 - 5, 400, "Sub <vSub> level <vLevel>");
    Square(f, kClosingSquare, kBreak1);
    f.StaticText(kBreak1 + 5, 200, kBreak2 - 5, 400, "Total <vSub> level <vLevel>");
    Square(f, kFooterSquare, kBreak2);
    f.StaticText(kBreak2 + 5, 200, kFooter - 5, 400, "Sum <vSum> mean <vMean>");
    f.End();
    Replace(kFormResourceType, kOutputForm, f.bytes);
  }

  // Lines that add the people, select them all and sort them by city and name.
  static std::vector<std::string> People(const std::vector<std::pair<std::string, int>>& people,
                                         const std::vector<std::string>& cities) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < people.size(); ++i)
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"" + people[i].first + "\"",
                                 "[1:2]:=" + std::to_string(people[i].second), "[1:5]:=\"" + cities[i] + "\"",
                                 "%STORE CURRENT RECORD%([1])"});
    lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:5];>;[1:1];>)"});
    return lines;
  }

  // The page rendered at 96 pixels per inch; false when it could not be.
  bool Render(int page, DecodedImage* image) const {
    const std::string stem = fOutput / ("page" + std::to_string(page));
    const std::string command = "pdftoppm -r 96 -aa no -aaVector no -png -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " -singlefile '" + Pdf() + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0) return false;
    std::ifstream in(stem + ".png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(png.data(), int32_t(png.size()), image) == DecodeResult::kDone;
  }

  std::string Text(int page) const {
    const std::string out = fOutput / "text.txt";
    const std::string command = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                                Pdf() + "' '" + out + "'";
    if (std::system(command.c_str()) != 0) return "(pdftotext failed)";
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  int PageCount() const {
    const std::string out = fOutput / "info.txt";
    if (std::system(("pdfinfo '" + Pdf() + "' > '" + out + "'").c_str()) != 0) return -1;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind("Pages:", 0) == 0) return std::atoi(line.c_str() + 6);
    return -1;
  }

  // The tops (page pixels) of the runs of red in the square's column, from the page's top.
  static std::vector<int> RedRuns(const DecodedImage& page, const AreaSquare& s) {
    return RedTopsAt(page, kMarginLeft + s.left + kSquare / 2);
  }
  // The same in a column of the page.
  static std::vector<int> RedTopsAt(const DecodedImage& page, int x) {
    std::vector<int> tops;
    bool inside = false;
    for (int y = 0; y < page.height; ++y) {
      const uint32_t p = page.pixels[size_t(y) * page.width + x];
      const bool red = ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
      if (red && !inside) tops.push_back(y);
      inside = red;
    }
    return tops;
  }

  // The printer lays pages out in its own dots (300 to the inch), which round to a pixel of the
  // 96-pixel grid either way: a square stands within one pixel of its place.
  static void ExpectTops(const std::vector<int>& found, const std::vector<int>& expected, const char* area) {
    bool near = found.size() == expected.size();
    for (size_t i = 0; near && i < found.size(); ++i) near = std::abs(found[i] - expected[i]) <= 1;
    EXPECT_TRUE(near) << "the squares of the " << area << ": found " << ::testing::PrintToString(found)
                      << ", expected " << ::testing::PrintToString(expected);
  }

  TempFolder fOutput;
};
