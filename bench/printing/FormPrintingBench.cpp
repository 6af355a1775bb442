// FormPrintingBench: people in ten towns and twenty codes, sorted by town, code and name, printed
// through an output form with two break levels (a subtotal of the ages per code and per town, a
// grand total, the page number in the header) into a PDF, at 10^3, 10^4 and 10^5 records; beside
// it, a plain Cairo program of ours writes the same pages (the same squares, texts, field frames and
// subtotals) from the same rows held in memory. Each line shows both times, the time per record (flat when
// the printing is linear) and the ratio, which should stay at or below 1.5.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "forms/printing/tests/PrintFixture.h"

namespace {

constexpr int kTowns = 10, kCodes = 20;
constexpr int16_t kBreak3 = 150, kBenchFooter = 180;
constexpr int16_t kBenchList = 8, kBenchForm = 51;

struct Person {
  int town;
  int code;
  int age;
};

std::vector<Person> Rows(int count) {
  std::vector<Person> rows;
  for (int i = 1; i <= count; ++i) rows.push_back({i % kTowns, i % kCodes, i % 90});
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Person& a, const Person& b) { return std::tie(a.town, a.code) < std::tie(b.town, b.code); });
  return rows;
}

// The same page as the form lays out, drawn with Cairo alone: 96 pixels to the inch on US Letter.
class CairoPages {
 public:
  explicit CairoPages(const std::string& path)
      : fSurface(cairo_pdf_surface_create(path.c_str(), 612, 792)), fCr(cairo_create(fSurface)) {
    cairo_scale(fCr, 72.0 / 96, 72.0 / 96);
    cairo_select_font_face(fCr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(fCr, 12);
    fPageHeight = 1056 - kMarginTop - kMarginBottom;
  }
  ~CairoPages() {
    cairo_destroy(fCr);
    cairo_surface_finish(fSurface);
    cairo_surface_destroy(fSurface);
  }
  void Print(const std::vector<Person>& rows) {
    Header();
    double town = 0, code = 0, all = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Person& p = rows[i];
      if (i > 0 && rows[i - 1].town != p.town) {
        Area(30, "Code " + Number(code));
        Area(30, "Town " + Number(town));
        town = code = 0;
      } else if (i > 0 && rows[i - 1].code != p.code) {
        Area(30, "Code " + Number(code));
        code = 0;
      }
      town += p.age, code += p.age, all += p.age;
      Detail(p);
    }
    Area(30, "Code " + Number(code));
    Area(30, "Town " + Number(town));
    Area(30, "Total " + Number(all));
    Footer();
    cairo_show_page(fCr);
  }
  int Pages() const { return fPage; }

 private:
  static std::string Number(double v) { return std::to_string(int64_t(v)); }
  void Square(int top, int left) {
    cairo_set_source_rgb(fCr, 1, 0, 0);
    cairo_rectangle(fCr, kMarginLeft + left, kMarginTop + top, kSquare, kSquare);
    cairo_fill(fCr);
  }
  void Text(int top, const std::string& text) {
    cairo_set_source_rgb(fCr, 0, 0, 0);
    cairo_move_to(fCr, kMarginLeft + 200, kMarginTop + top + 14);
    cairo_show_text(fCr, text.c_str());
  }
  void Header() {
    Square(10, 10);
    Text(10, "Page " + std::to_string(++fPage));
    fPosition = kHeader;
  }
  void Footer() {
    Square(fPageHeight - 30 + 5, 130);
    Text(fPageHeight - 25, "Footer");
  }
  // A detail as the form prints it: the square, and the name and the age each in its field's frame.
  void Detail(const Person& p) {
    Room(kDetail - kHeader);
    Square(fPosition + 2, 40);
    Field(fPosition + 2, 200, 300, "Person");
    Field(fPosition + 2, 310, 380, std::to_string(p.age));
    fPosition += kDetail - kHeader;
  }
  void Field(int top, int left, int right, const std::string& text) {
    cairo_set_source_rgb(fCr, 0, 0, 0);
    cairo_set_line_width(fCr, 1);
    cairo_rectangle(fCr, kMarginLeft + left - 0.5, kMarginTop + top - 0.5, right - left + 1, kDetail - kHeader - 3);
    cairo_stroke(fCr);
    cairo_move_to(fCr, kMarginLeft + left + 3, kMarginTop + top + 14);
    cairo_show_text(fCr, text.c_str());
  }
  void Room(int height) {
    if (fPosition + height > fPageHeight - 30) {
      Footer();
      cairo_show_page(fCr);
      Header();
    }
  }
  void Area(int height, const std::string& text) {
    Room(height);
    Square(fPosition + 2, 40);
    Text(fPosition + 2, text);
    fPosition += height;
  }

  cairo_surface_t* fSurface;
  cairo_t* fCr;
  int fPageHeight = 0, fPosition = 0, fPage = 0;
};

class FormPrintingBench : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    const int16_t list = kBenchList;
    std::memcpy(*fDescriptors[0] + kDescriptorFieldListNumber, &list, 2);
    TableFormEntry e;
    e.name = "Output";
    e.formNumber = kBenchForm;
    e.methodNumber = kFormMethod;
    e.breakCount = 3;
    e.markers[kMarkerHeader] = kHeader;
    e.markers[kMarkerDetail] = kDetail;
    e.markers[kMarkerFirstBreak] = kBreak1;
    e.markers[kMarkerFirstBreak + 1] = kBreak2;
    e.markers[kMarkerFirstBreak + 2] = kBreak3;
    e.markers[kMarkerFooter] = kBenchFooter;
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    std::vector<uint8_t> forms{1, 0, 1, 0, 1, 0};
    forms.insert(forms.end(), bytes, bytes + kFormListEntrySize);
    Replace(kTableFormListType, kBenchList, forms);
    FormBytes f;
    f.Head(1);
    Square(f, kHeaderSquare, 0);
    f.StaticText(10, 200, 30, 400, "Page <vPage>");
    Square(f, kDetailSquare, kHeader);
    f.Field(kHeader + 2, 200, kDetail - 2, 300, 0, kName, nullptr, std::string(), std::string(), 0);
    f.Field(kHeader + 2, 310, kDetail - 2, 380, 0, kAge, nullptr, std::string(), std::string(), 0);
    for (int16_t top : {kDetail, kBreak1, kBreak2}) {
      Square(f, kBreakSquare, top);
      f.StaticText(int16_t(top + 5), 200, int16_t(top + 25), 400, "Sub <vSub> level <vLevel>");
    }
    Square(f, kFooterSquare, kBreak3);
    f.StaticText(kBreak3 + 5, 200, kBenchFooter - 5, 400, "Footer");
    f.End();
    Replace(kFormResourceType, kBenchForm, f.bytes);
  }
  void TestBody() override {}
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST_F(FormPrintingBench, TenToTheThreeFourAndFiveRecordsBesideAPlainCairoProgram) {
  std::printf("%10s %10s %16s %10s %16s %7s\n", "records", "form (s)", "form/record (us)", "cairo (s)",
              "cairo/record (us)", "ratio");
  bool first = true;
  for (int count : {1000, 10000, 100000}) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    // Town, code and age: the sort's three criteria give two break levels.
    ASSERT_EQ(RunLines({"For($i;1;" + std::to_string(count) + ")", Commands("%NEW CURRENT RECORD%([1])"),
                        "[1:1]:=\"Person\"", Commands("[1:2]:=%MODULO%($i;90)"), Commands("[1:10]:=%MODULO%($i;10)"),
                        Commands("[1:3]:=%MODULO%($i;20)"), Commands("%STORE CURRENT RECORD%([1])"), "End for",
                        Commands("%SELECT WHOLE TABLE%([1])"), Commands("%ORDER BY%([1];[1:10];>;[1:3];>;[1:1];>)")},
                       {})
                  .error,
              0);
    Method("print", {"%PRINT SELECTION%([1];>)"}, 2);
    // The print runs until its process ends, however many scheduler passes its pages take.
    std::filesystem::remove(Pdf());
    int16_t error = -1;
    const auto start = std::chrono::steady_clock::now();
    const int16_t process = Spawn([&error](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
      error = PendingRuntimeError();
    });
    ASSERT_GT(process, 0);
    ASSERT_TRUE(Pass([process] { return !ProcessIsAlive(process); }, std::numeric_limits<int>::max()));
    const double form = Seconds(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(error, 0);
    const std::vector<Person> rows = Rows(count);
    int cairoPages = 0;
    const auto cairoStart = std::chrono::steady_clock::now();
    {
      CairoPages pages(fOutput / "cairo.pdf");
      pages.Print(rows);
      cairoPages = pages.Pages();
    }
    const double cairo = Seconds(std::chrono::steady_clock::now() - cairoStart);
    // The form's document takes its name only once it is finished.
    ASSERT_GT(PageCount(), cairoPages * 9 / 10);
    std::printf("%10d %10.3f %16.2f %10.3f %16.2f %7.2f\n", count, form, form * 1e6 / count, cairo, cairo * 1e6 / count,
                form / cairo);
    std::fflush(stdout);
  }
}

}  // namespace
