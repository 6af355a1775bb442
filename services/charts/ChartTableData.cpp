/*
 * Reads chart data from a table's selection through engine call-backs, each with a fresh
 * EngineBlock. ReadTableSelection checks the fields and the record count before it touches the
 * plot, then moves from record to record and lets ReadField fetch the category label and the
 * values of the current one. Values are added into one array per value field, indexed by category.
 */
#include "services/charts/ChartTableData.h"

#include <cstdio>
#include <map>

#include "language/callback/EngineCallBack.h"
#include "language/callback/ValueArea.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "services/charts/ChartModel.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"

namespace {

constexpr int16_t kBadField = 7, kTooManyCategories = 28;
constexpr int32_t kMostCategories = 32767;

int16_t FieldKind(int16_t table, int16_t field) {
  EngineBlock b;
  b.table = table;
  b.field = field;
  CallEngineFromComponent(kSelGetFieldProperties, &b);
  return b.error == 0 ? int16_t(b.first) : -1;
}

// A failed call gives 0 fields, which makes ReadTableSelection refuse whatever category field it
// was given.
int16_t FieldCount(int16_t table) {
  EngineBlock b;
  b.table = table;
  CallEngineFromComponent(kSelCountFields, &b);
  return b.error == 0 ? int16_t(b.first) : 0;
}

bool IsCategoryKind(int16_t kind) {
  return kind == kFieldAlpha || kind == kFieldReal || kind == kFieldText || kind == kFieldDate ||
         kind == kFieldInteger || kind == kFieldLong || kind == kFieldTime;
}
bool IsValueKind(int16_t kind) { return kind == kFieldReal || kind == kFieldInteger || kind == kFieldLong; }

// The current record's field, its number and its text.
void ReadField(int16_t table, int16_t field, int16_t kind, double* number, std::string* text) {
  // Only numeric kinds and times set the number; texts and dates leave it at 0. A kind not handled
  // below leaves the text as the caller passed it.
  EngineBlock b;
  b.table = table;
  b.field = field;
  CallEngineFromComponent(kSelGetFieldValue, &b);
  *number = 0;
  char buffer[64] = {0};
  switch (kind) {
    case kFieldAlpha:
      // The first byte of secondText is the length and the characters follow it.
      text->assign(reinterpret_cast<const char*>(b.secondText + 1), b.secondText[0]);
      return;
    case kFieldText: {
      auto h = reinterpret_cast<TbHandle>(b.valueHandle);
      // The reported length is held between 0 and the handle's real size, so the copy cannot run
      // past the block. The handle is this function's to dispose of once the text is copied.
      if (h && *h) text->assign(*h, size_t(std::max<int32_t>(0, std::min<int32_t>(b.seventh, TbGetHandleSize(h)))));
      if (h) TbDisposeHandle(h);
      return;
    }
    case kFieldReal: *number = b.real; break;
    case kFieldInteger: *number = b.sixth; break;
    case kFieldLong: *number = double(b.fifth); break;
    case kFieldTime: {
      // Times are seconds since midnight: 3725 becomes 01:02:05.
      const int32_t s = int32_t(b.fifth);
      *number = s;
      std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
      *text = buffer;
      return;
    }
    case kFieldDate: {
      const DateRec d = AreaDate(b);
      std::snprintf(buffer, sizeof buffer, "%d/%d/%d", d.day, d.month, d.year);
      *text = buffer;
      return;
    }
    default: return;
  }
  // Fifteen significant digits keep binary rounding out of the labels: 0.1 reads as 0.1, not
  // 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.15g", *number);
  *text = buffer;
}

}  // namespace

int16_t ReadTableSelection(int16_t table, int16_t categoryField, const std::vector<int16_t>& valueFields, bool grouped,
                           ChartPlot* plot) {
  const int16_t fields = FieldCount(table);
  if (categoryField < 1 || categoryField > fields) return kBadField;
  const int16_t categoryKind = FieldKind(table, categoryField);
  if (!IsCategoryKind(categoryKind)) return kBadField;
  std::vector<int16_t> kinds;
  for (int16_t f : valueFields) {
    if (f < 1 || f > fields || !IsValueKind(FieldKind(table, f))) return kBadField;
    kinds.push_back(FieldKind(table, f));
  }
  EngineBlock count;
  count.table = table;
  CallEngineFromComponent(kSelRecordsInSelection, &count);
  const int32_t records = count.error == 0 ? int32_t(count.first) : 0;
  // Ungrouped, each record becomes a category, so the count decides before anything is read.
  // Grouped, many records may share a few labels, and the limit is tested as categories are added.
  if (!grouped && records > kMostCategories) return kTooManyCategories;
  // Earlier contents are dropped only now, so a refusal above leaves the plot as it was.
  plot->categories.clear();
  plot->values.assign(valueFields.size(), {});
  plot->seriesNames.clear();
  for (int16_t f : valueFields) {
    EngineBlock p;
    p.table = table;
    p.field = f;
    CallEngineFromComponent(kSelGetFieldProperties, &p);
    plot->seriesNames.emplace_back(reinterpret_cast<const char*>(p.text + 1), p.text[0]);
  }
  // Maps each label to its category index when grouping. Labels A, B, A with values 1, 2, 3 give
  // categories A and B, in order of first appearance, with sums 4 and 2.
  std::map<std::string, size_t> seen;
  for (int32_t position = 0; position < records; ++position) {
    EngineBlock go;
    go.table = table;
    go.record = position;
    // Positions in the selection count from 0. The move must come before ReadField, which reads
    // the current record; if it fails, reading ends and the records gathered so far are kept with
    // a result of 0.
    CallEngineFromComponent(kSelGotoSelectedRecord, &go);
    if (go.error != 0) break;
    double ignored = 0;
    std::string label;
    ReadField(table, categoryField, categoryKind, &ignored, &label);
    size_t at = plot->categories.size();
    if (grouped) {
      auto found = seen.find(label);
      if (found != seen.end()) at = found->second;
      else seen[label] = at;
    }
    if (at == plot->categories.size()) {
      if (at >= size_t(kMostCategories)) return kTooManyCategories;
      plot->categories.push_back(label);
      // Every series grows together with the categories, so that at is a valid index in each of
      // them for the addition below.
      for (auto& series : plot->values) series.push_back(0);
    }
    for (size_t k = 0; k < valueFields.size(); ++k) {
      double value = 0;
      std::string text;
      ReadField(table, valueFields[k], kinds[k], &value, &text);
      plot->values[k][at] += value;
    }
  }
  return 0;
}
