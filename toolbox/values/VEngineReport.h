// VEngineReport: one quick report of the engine, held by its handle, and driven through the
// report selectors: edited, loaded from a document, run into text, given columns, rows shown or
// hidden, statistics, cell texts and repeated values. It holds at most one report and disposes it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VString;

// The codes of the report settings at 272.
constexpr int32_t kReportShow = 0x53484F57;        // 'SHOW'
constexpr int32_t kReportHide = 0x48494445;        // 'HIDE'
constexpr int32_t kReportStatistics = 0x53544154;  // 'STAT'
constexpr int32_t kReportCellText = 0x5449544C;    // 'TITL'
constexpr int32_t kReportRepeated = 0x52455054;    // 'REPT'

class VEngineReport : public VObject {
 public:
  VEngineReport() = default;
  ~VEngineReport() override;

  void SetTable(int16_t table) { fTable = table; }
  TbHandle GetReport() const { return fReport; }

  // True when the editor answered a report, which replaces the one held.
  bool Edit();
  // The old report is disposed first; ok when the engine made one of the document.
  bool Load(const void* data, int32_t length);
  void AddColumn(int16_t table, int16_t field, bool sorted);
  // False when the engine answers no text.
  bool RunToText(VString& text);
  // These four do nothing without a report.
  void ShowRow(int32_t row, bool show);
  void SetStatistics(int32_t column, int32_t row, int32_t statistic);  // statistic 0 to 4
  void SetCellText(int32_t column, int32_t row, const VString& text);
  void SetColumnRepeated(int32_t column, bool repeated);

 private:
  void Dispose();

  int16_t fTable = 0;
  TbHandle fReport = nullptr;
};
