// A selection printed in a client program against a real server, through an output form with two
// break levels (region, then city) and subtotals: the pages, read back as an outside reader sees
// them, hold every person once, each city's and each region's subtotal after its group and the
// grand total after the last record, in the order of the server's sorted selection.
#include <cstring>
#include <fstream>
#include <sstream>

#include "design/formeditor/TableForms.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/core/TableDescriptors.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

enum : int16_t { kName = 1, kAmount = 2, kCity = 3, kRegion = 4 };
const TestServerSettings kSettings{.fieldTypes = {kFieldText, kFieldLong, kFieldText, kFieldText}};
constexpr int16_t kFormList = 7, kOutputForm = 50, kFormMethod = 60;
// The areas: header, detail, break areas 1 (a city closes), 2 (a region closes), 3 (the end).
constexpr int16_t kHeader = 30, kDetail = 55, kCityBreak = 80, kRegionBreak = 105, kClosing = 130;

class ClientFormPrinting : public ClientMethodFixture {
 protected:
  ClientFormPrinting() : ClientMethodFixture(kSettings) {}

  void SetUp() override {
    ClientMethodFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
    SetAlertsAllowed(false);
    const int16_t list = kFormList;
    std::memcpy(*GetTableDescriptor(1) + kDescriptorFieldListNumber, &list, 2);
    TableFormEntry e;
    e.name = "Output";
    e.formNumber = kOutputForm;
    e.methodNumber = kFormMethod;
    e.breakCount = 3;
    e.markers[kMarkerHeader] = kHeader;
    e.markers[kMarkerDetail] = kDetail;
    e.markers[kMarkerFirstBreak] = kCityBreak;
    e.markers[kMarkerFirstBreak + 1] = kRegionBreak;
    e.markers[kMarkerFirstBreak + 2] = kClosing;
    e.markers[kMarkerFooter] = kClosing;
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    std::vector<uint8_t> forms{1, 0, 1, 0, 1, 0};  // one form, the input and the output form
    forms.insert(forms.end(), bytes, bytes + kFormListEntrySize);
    Replace(kTableFormListType, kFormList, forms);
    FormBytes f;
    f.Head(1);
    f.StaticText(5, 10, 25, 300, "People by region");
    f.Field(kHeader + 2, 10, kDetail - 2, 150, 0, kName, nullptr, std::string(), std::string(), 0);
    f.StaticText(kDetail + 3, 10, kCityBreak - 3, 300, "City <vSub> level <vLevel>");
    f.StaticText(kCityBreak + 3, 10, kRegionBreak - 3, 300, "Region <vSub> level <vLevel>");
    f.StaticText(kRegionBreak + 3, 10, kClosing - 3, 300, "Total <vSub> level <vLevel>");
    f.End();
    Replace(kFormResourceType, kOutputForm, f.bytes);
    AddCode(kFormMethod, AssembleMethod({command_names::Commands("vSub:=%SUBTOTAL%([1:2])"),
                                         command_names::Commands("vLevel:=%BREAK LEVEL%")}));
    SetPrintOutputFile(Pdf());
  }

  std::string Pdf() const { return fOutput / "people.pdf"; }
  std::string Text() const {
    const std::string out = fOutput / "people.txt";
    if (std::system(("pdftotext '" + Pdf() + "' '" + out + "'").c_str()) != 0) return "(pdftotext failed)";
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempFolder fOutput;
};

TEST_F(ClientFormPrinting, BreakAreasShowEachGroupsSubtotalAfterIt) {
  struct Person {
    const char* name;
    int amount;
    const char* city;
    const char* region;
  };
  // Made in no order of the sort.
  const Person people[] = {{"Di", 7, "Rome", "South"}, {"Bo", 20, "Oslo", "North"}, {"Fi", 2, "Nice", "South"},
                           {"Cy", 5, "Bergen", "North"}, {"Ann", 10, "Oslo", "North"}, {"Ed", 1, "Nice", "South"}};
  std::vector<std::string> lines;
  for (const Person& p : people)
    lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", std::string("[1:1]:=\"") + p.name + "\"",
                               "[1:2]:=" + std::to_string(p.amount), std::string("[1:3]:=\"") + p.city + "\"",
                               std::string("[1:4]:=\"") + p.region + "\"", "%STORE CURRENT RECORD%([1])"});
  lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:4];>;[1:3];>;[1:1];>)",
                             "%PRINT SELECTION%([1];>)", "printed:=OK"});
  const Outcome o = RunOnClient(lines, {"printed"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("printed"), "1");
  const std::string text = Text();
  // Level 2 (the city) closes with break area 1, level 1 (the region) with area 2, the end with area 3.
  const std::vector<std::string> expected = {
      "People by region", "Cy",  "City 5 level 2",  "Ann", "Bo", "City 30 level 2", "Region 35 level 1",
      "Ed",               "Fi",  "City 3 level 2",  "Di",  "City 7 level 2",      "Region 10 level 1",
      "Total 45 level 0"};
  size_t at = 0;
  for (const std::string& line : expected) {
    const size_t found = text.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "\"" << line << "\" after the lines before it in:\n" << text;
    at = found + line.size();
  }
  for (const Person& p : people) {
    const std::string line = std::string("\n") + p.name + "\n";
    EXPECT_EQ(text.find(line), text.rfind(line)) << p.name << " is printed once";
  }
}

}  // namespace
