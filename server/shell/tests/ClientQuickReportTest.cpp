// A quick report run in a client program against a real server: its sort reaches the server's
// selection, and the rows come out in the sorted order, for a text field as for a number.
#include <cstring>
#include <fstream>

#include "language/commands/DatabaseAccess.h"
#include "server/shell/tests/ClientOfTestServer.h"
#include "server/shell/tests/RankedNames.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Data_Ref.h"
#include "services/quickreport/QRTextOutputs.h"
#include "tests/TempFolder.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kTable = 1;
TestServerSettings TextAndNumber() {
  TestServerSettings s;
  s.fieldTypes = {kFieldText, kFieldLong};
  return s;
}

class ClientQuickReport : public ClientOfTestServer {
 protected:
  ClientQuickReport() : ClientOfTestServer(TextAndNumber()) {}

  void SetUp() override {
    ClientOfTestServer::SetUp();
    MakeRankedNames(kTable);
  }

  // The names of the report's detail rows, in the order it wrote them, sorted by the given entries.
  std::vector<std::string> ReportedNames(const std::vector<int16_t>& sortOrder) {
    const std::string file = fFolder.Path() + "/report.txt";
    CQR_BuilderPlugin area(kTable, true);
    CQR_Document& report = area.Report();
    VText one;
    one.AppendBytes("1", 1, kCharSetMac);
    for (int32_t i = 0; i < 2; ++i) {
      if (!report.InsertColumn(i, one)) return {"no column"};
      report.SetReference(i, new CQR_Data_Field_Ref(kTable, int16_t(i + 1)));
    }
    report.SetSortOrder(sortOrder);
    report.SetOutput(new CQR_FileOutput(report, file));
    if (!report.Run()) return {"not run"};
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
      for (const RankedName& row : kRankedNames)
        if (line.rfind(row.name, 0) == 0) names.push_back(row.name);
    return names;
  }

  TempFolder fFolder;
};

TEST_F(ClientQuickReport, TheRowsComeOutInTheOrderOfTheSort) {
  ASSERT_TRUE(RecordsOnClient());
  const std::vector<std::string> byName = {"Atelier Nord", "Hopper Instruments", "Mercier & Fils"};
  const std::vector<std::string> byNameDown = {"Mercier & Fils", "Hopper Instruments", "Atelier Nord"};
  struct Case {
    const char* what;
    std::vector<int16_t> sortOrder;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"the text field up", {1}, byName},
      {"the text field down", {-1}, byNameDown},
      {"the number up", {2}, byName},
      {"the number down", {-2}, byNameDown},
  };
  for (const Case& c : cases) EXPECT_EQ(ReportedNames(c.sortOrder), c.names) << c.what;
  EXPECT_EQ(SelectionSizeOf(kTable), 3) << "the report keeps the selection";
}

}  // namespace
