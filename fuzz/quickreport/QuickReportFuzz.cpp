// QuickReportFuzz: a ".q9qr" report document from outside, read into a report as opening it and the
// language's BLOB command read it, in a structure of two tables of four fields. A document that reads
// is written again and must read back to the same bytes. The seeds are documents the writer makes: a
// list report with a sort, break texts, operations, fonts and borders, and a cross table.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartGraphics.h"
#include "language/core/TableDescriptors.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kTables = 2, kFields = 4;

std::vector<uint8_t> BytesOf(CQR_BuilderPlugin& area) {
  TbHandle h = nullptr;
  std::vector<uint8_t> bytes;
  if (!area.SaveReportToHandle(&h) || !h) return bytes;
  bytes.resize(size_t(gDefaultMemoryMgr->GetBlockSize(h)));
  if (!bytes.empty()) std::memcpy(bytes.data(), *h, bytes.size());
  DisposeMemHandle(h);
  return bytes;
}

VText Text(const char* text) {
  VText t;
  t.AppendBytes(text, int32_t(std::strlen(text)), kCharSetMac);
  return t;
}

std::vector<uint8_t> ListSeed() {
  CQR_BuilderPlugin area(1, true);
  CQR_Document& r = area.Report();
  for (int16_t c = 0; c < 3; ++c) {
    auto* column = new CQR_Column(&r);
    column->breakLines.Add(new CQR_BreakLine());
    column->SetReference(new CQR_Data_Field_Ref(1, int16_t(c + 1), 0));
    column->title.AssignString(Text("Title"));
    r.AppendObject(column);
  }
  r.SetSortOrder({1, -2});
  r.SetBreakText(0, 0, Text("Total # ##S"));
  r.SetBreakOperations(1, 1, kQRSum | kQRCount | kQRStandardDeviation);
  r.SetBandText(0, 2, Text("Page #p"));
  (*r.Border(2, -1))[CQR_CellBorders::kTop].kind = kQRTwoPointLine;
  return BytesOf(area);
}

std::vector<uint8_t> CrossSeed() {
  CQR_BuilderPlugin area(2, true);
  CQR_Document& r = area.Report();
  r.SetReportKind(kQRCrossTable);
  for (int16_t c = 0; c < 3; ++c) r.SetFieldReference(c, 2, int16_t(c + 1), 0);
  r.SetBreakOperations(1, 1, kQRSum);
  r.SetBreakOperations(2, 1, kQRAverage);
  r.SetBreakText(2, 0, Text("All"));
  return BytesOf(area);
}

}  // namespace

void FuzzStartUp() {
  StartGraphicsForFuzzing();
  SetProgramIsServer(true);
  ExtendDescriptorArray(kTables);
  for (int16_t t = 1; t <= kTables; ++t) SetTableDescriptor(t, NewTableDescriptor(t, kFields));
}

std::vector<FuzzSeed> FuzzSeeds() { return {{"list-report", ListSeed()}, {"cross-table", CrossSeed()}}; }

void FuzzOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> again;
  {
    CQR_BuilderPlugin area(1, true);
    if (area.LoadReportFromBytes(data, int32_t(size)) != 0) return;
    again = BytesOf(area);
  }
  CQR_BuilderPlugin reread(1, true);
  if (reread.LoadReportFromBytes(again.data(), int32_t(again.size())) != 0 || BytesOf(reread) != again)
    __builtin_trap();
}
