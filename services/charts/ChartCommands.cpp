/*
 * Runs the chart component's numbered commands on untyped parameters and reports each outcome as
 * an error code. `RunChartCommand` is the entry: it finds the chart named by parameter 1, makes it
 * current and hands over to `RunOnChart`, or to `RunWithoutChart` for the few commands that do
 * their own lookup. The functions behind them read their parameters by number from 1, mostly find
 * a plot with `FindPlot`, and check the input before storing it. The code returned is also kept in
 * the shared state, where command 13 reads it back.
 */
#include "services/charts/ChartCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

#include "language/commands/ChartComponentAccess.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartPicture.h"
#include "services/charts/ChartTableData.h"
#include "services/charts/ChartsState.h"

namespace {

// The component's error codes.
enum : int16_t {
  kDone = 0,
  kBadChart = 1,
  kBadTable = 6,
  kBadObjectReference = 11,
  kNoSuchObject = 12,
  kWrongObjectKind = 13,
  kPositionOutOfRange = 14,
  kNothingSelected = 15,
  kNoObjects = 16,
  kCancelled = 20,
  kNoCategories = 27,
  kSizesDiffer = 29,
  kArrayTooLong = 30,
  kRefusedType = 31,
  kBadCreationOption = 32,
  kBadUnit = 34,
  kBadArrayType = 35,
  kBadAxis = 47,
  kBadGridKind = 48,
  kNotApplicable = 55,
  kBadDisplayOption = 62,
};
constexpr int16_t kLastErrorWithText = 66;
// Used both ways: as the answer of a number command that found nothing, and as the input that
// leaves a scale's value as it is.
constexpr int32_t kMissing = -32000;

using Parameters = void**;

// Parameters count from 1, as in the language, so number `n` is slot `n - 1`. A null list or slot
// reads as 0, which the callers cannot tell from a given 0. The copy by bytes makes no demand on
// the pointer's alignment.
int32_t Long(Parameters p, int n) {
  int32_t v = 0;
  if (p && p[n - 1]) std::memcpy(&v, p[n - 1], sizeof v);
  return v;
}
double Real(Parameters p, int n) {
  double v = 0;
  if (p && p[n - 1]) std::memcpy(&v, p[n - 1], sizeof v);
  return v;
}
// The slot's type is not checked here; a missing array comes back null, which the callers test.
const ChartArray* Array(Parameters p, int n) { return p ? static_cast<const ChartArray*>(p[n - 1]) : nullptr; }
ChartArray* OutArray(Parameters p, int n) { return p ? static_cast<ChartArray*>(p[n - 1]) : nullptr; }
// The text starts with its length in one byte, so it holds at most 255 bytes; a missing one reads
// as empty.
std::string Text(Parameters p, int n) {
  const auto* t = p ? static_cast<const unsigned char*>(p[n - 1]) : nullptr;
  return t ? std::string(reinterpret_cast<const char*>(t + 1), t[0]) : std::string();
}
void SetLongAt(void* at, int32_t v) {
  if (at) std::memcpy(at, &v, sizeof v);
}
void SetResult(void* result, int32_t v) { SetLongAt(result, v); }

// `kChartXYFromCategories` cannot be created, though `SetType` takes it as a change of an existing
// plot.
bool IsCreatableType(int32_t type) {
  return (IsTwoDimensionalType(int16_t(type)) && type != kChartXYFromCategories) || IsThreeDimensionalType(int16_t(type));
}

// The plot an object reference names: 0 the first selected, -1 the first, n the object of that number.
int16_t FindPlot(ChartRecord& chart, int32_t reference, ChartPlot** plot) {
  *plot = nullptr;
  if (reference < -1) return kBadObjectReference;
  // An empty chart still answers by the kind of reference: 3 is an object that does not exist, 0 a
  // missing selection, -1 a chart without objects.
  if (chart.plots.empty()) return reference > 0 ? kNoSuchObject : reference == 0 ? kNothingSelected : kNoObjects;
  if (reference == -1) {
    *plot = &chart.plots.front();
    return kDone;
  }
  // The first match in the chart's order wins, so with several plots selected reference 0 reaches
  // only the first of them. On every error `*plot` stays null.
  for (ChartPlot& p : chart.plots)
    if (reference == 0 ? p.selected : p.number == reference) {
      *plot = &p;
      return kDone;
    }
  return reference == 0 ? kNothingSelected : kNoSuchObject;
}

// Only marks the chart; nothing is drawn here.
void Refresh(ChartRecord& chart) { chart.changed = true; }

// The labels of an array: its texts, or its numbers written out.
std::vector<std::string> Labels(const ChartArray& a) {
  // Texts win over numbers when an array holds both.
  if (!a.texts.empty()) return a.texts;
  std::vector<std::string> out;
  for (double v : a.numbers) {
    char text[64];
    // Fifteen significant digits write 0.1 as 0.1 and 3 as 3, without the binary rounding error or
    // trailing zeros.
    std::snprintf(text, sizeof text, "%.15g", v);
    out.push_back(text);
  }
  return out;
}

bool IsLabelArray(int16_t type) { return (type >= 14 && type <= 18) || type == 21 || type == 22; }
// These types are a subset of the label types, so a number array can serve as labels too.
bool IsNumberArray(int16_t type) { return type >= 14 && type <= 16; }

// A plot made by a creation command: its type's default options, the chart's next object number,
// the chart drawn again; the answer is the plot's number.
int16_t AddPlot(ChartRecord& chart, ChartPlot plot, void* result) {
  plot.options = DefaultChartOptions(plot.type);
  // Numbers are given in rising order and not by position, so a plot's number and its place in the
  // chart may differ.
  plot.number = chart.nextObjectNumber++;
  chart.plots.push_back(std::move(plot));
  Refresh(chart);
  // The number is read from the stored plot, as the local one has been moved from.
  SetResult(result, chart.plots.back().number);
  return kDone;
}

int16_t CreateFromArrays(ChartRecord& chart, Parameters p, void* result) {
  // Set first, so that each refusal below answers 0 as the plot's number.
  SetResult(result, 0);
  const int32_t type = Long(p, 2), option = Long(p, 3);
  const ChartArray *categories = Array(p, 4), *series = Array(p, 5), *values = Array(p, 6);
  if (!IsCreatableType(type)) return kRefusedType;
  if (option < 1 || option > 3) return kBadCreationOption;
  if (!categories || !series || !values) return kBadArrayType;
  // The values may be of one type more, 17, than `IsNumberArray` accepts.
  if (!IsLabelArray(categories->type) || !IsLabelArray(series->type) || values->type < 14 || values->type > 17)
    return kBadArrayType;
  const size_t n = categories->Count(), s = series->Count();
  if (n == 0) return kNoCategories;
  // Every series needs a value for every category: 3 categories and 2 series take exactly 6
  // values, neither more nor fewer.
  if (s == 0 || values->numbers.size() != n * s) return kSizesDiffer;
  ChartPlot plot;
  plot.type = int16_t(type);
  plot.categories = Labels(*categories);
  plot.seriesNames = Labels(*series);
  // The values lie series after series: with 3 categories, entries 0 to 2 are the first series and
  // 3 to 5 the second.
  for (size_t k = 0; k < s; ++k)
    plot.values.emplace_back(values->numbers.begin() + ptrdiff_t(k * n), values->numbers.begin() + ptrdiff_t((k + 1) * n));
  return AddPlot(chart, std::move(plot), result);
}

// Parameters after the chart: type, creation option, grouping flag, table, category field, array of
// value fields (a field reference's table in the high word is ignored).
int16_t CreateFromTable(ChartRecord& chart, Parameters p, void* result) {
  SetResult(result, 0);
  const int32_t type = Long(p, 2), option = Long(p, 3), table = Long(p, 5), categoryField = Long(p, 6);
  const ChartArray* fields = Array(p, 7);
  if (!IsCreatableType(type)) return kRefusedType;
  if (option < 1 || option > 3) return kBadCreationOption;
  if (table < 1 || table > 32767) return kBadTable;
  if (!fields || !IsNumberArray(fields->type)) return kBadArrayType;
  if (fields->numbers.size() >= 32768) return kArrayTooLong;
  if (fields->numbers.empty()) return kSizesDiffer;
  std::vector<int16_t> valueFields;
  // The mask keeps the low word: a reference of 131077, which is 2 * 65536 + 5, gives field 5.
  for (double f : fields->numbers) valueFields.push_back(int16_t(int32_t(f) & 0xFFFF));
  ChartPlot plot;
  plot.type = int16_t(type);
  // The plot is still local here, so a failed read leaves the chart unchanged and the answer 0.
  if (int16_t e = ReadTableSelection(int16_t(table), int16_t(categoryField), valueFields, Long(p, 4) != 0, &plot))
    return e;
  return AddPlot(chart, std::move(plot), result);
}

int16_t SetDisplayOption(ChartRecord& chart, Parameters p) {
  const int32_t which = Long(p, 2), how = Long(p, 3);
  // 0 turns the part off, 2 switches it over and any other number turns it on.
  auto set = [how](bool& flag) { flag = how == 0 ? false : how == 2 ? !flag : true; };
  switch (which) {
    case 1: set(chart.menuBar); break;
    case 2: set(chart.header); break;
    case 3: set(chart.toolPalette); break;
    case 6: set(chart.scrollBars); break;
    case 9: set(chart.rulers); break;
    default: return kBadDisplayOption;
  }
  return kDone;
}

// Changes one of the plot's two scales. Parameters 3 to 6 are the automatic flags and 7 to 10 the
// minimum, maximum, major and minor unit. A number is stored only when its flag is off after this
// call's flags are applied, so switching a flag off and giving its value work together in one
// call.
int16_t SetScale(ChartRecord& chart, Parameters p, bool horizontal) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  // The horizontal scale is open to `kChartXY` plots alone; pie and polar plots have no value
  // scale to set.
  if (horizontal && plot->type != kChartXY) return kRefusedType;
  if (!horizontal && (plot->type == kChartPie || plot->type == kChartPolar)) return kNotApplicable;
  // Edits a copy, so a refused unit leaves the plot's scale as it was, flags included.
  AxisScale s = horizontal ? plot->horizontalScale : plot->valueScale;
  bool* flags[] = {&s.autoMinimum, &s.autoMaximum, &s.autoMajorUnit, &s.autoMinorUnit};
  // A negative flag keeps the present setting, 0 clears it and a positive one sets it.
  for (int i = 0; i < 4; ++i)
    if (Long(p, 3 + i) >= 0) *flags[i] = Long(p, 3 + i) != 0;
  const double minimum = Real(p, 7), maximum = Real(p, 8), major = Real(p, 9), minor = Real(p, 10);
  // Units are judged only when they would be used. A null parameter reads as 0 and is refused for
  // a unit that is not automatic; -32000 passes and keeps the old unit.
  if ((!s.autoMajorUnit && major != kMissing && major <= 0) || (!s.autoMinorUnit && minor != kMissing && minor <= 0))
    return kBadUnit;
  if (!s.autoMinimum && minimum != kMissing) s.axisMinimum = minimum;
  if (!s.autoMaximum && maximum != kMissing) s.axisMaximum = maximum;
  if (!s.autoMajorUnit && major != kMissing) s.majorUnit = major;
  if (!s.autoMinorUnit && minor != kMissing) s.minorUnit = minor;
  (horizontal ? plot->horizontalScale : plot->valueScale) = s;
  Refresh(chart);
  return kDone;
}

int16_t SetGrid(ChartRecord& chart, Parameters p) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  const int32_t axis = Long(p, 3), kind = Long(p, 4);
  // Both checks must precede the store below, which uses the numbers as indexes.
  if (axis < 0 || axis > 2) return kBadAxis;
  if (kind < 0 || kind > 1) return kBadGridKind;
  plot->grid[axis][kind] = Long(p, 5) != 0;
  Refresh(chart);
  return kDone;
}

// Answers the object number at a position, counted from 1, among all plots for list -1 or the
// selected ones for list 0. With plots 1, 2 and 4, of which 2 and 4 are selected, position 2 of
// list 0 is object 4. A failure leaves the missing mark as the answer.
int16_t ObjectAtPosition(ChartRecord& chart, Parameters p, void* result) {
  SetResult(result, kMissing);
  const int32_t list = Long(p, 2), position = Long(p, 3);
  if (list > 0) {
    ChartPlot* plot;
    // The lookup comes first so that a number no plot has is told apart from a plot that is the
    // wrong kind.
    if (int16_t e = FindPlot(chart, list, &plot)) return e;
    return kWrongObjectKind;  // a plot is no group
  }
  if (list < -1) return kBadObjectReference;
  std::vector<int32_t> members;
  for (const ChartPlot& plot : chart.plots)
    if (list == -1 || plot.selected) members.push_back(plot.number);
  if (members.empty()) return list == -1 ? kNoObjects : kNothingSelected;
  if (position < 1 || size_t(position) > members.size()) return kPositionOutOfRange;
  SetResult(result, members[size_t(position - 1)]);
  return kDone;
}

// Collects the plots first and changes them after. `how` is 0 to deselect, 2 to switch over and
// anything else to select; list 0 takes the plots already selected, so switching those over
// deselects them all.
int16_t Select(ChartRecord& chart, Parameters p) {
  const int32_t list = Long(p, 2), how = Long(p, 3);
  std::vector<ChartPlot*> members;
  if (list > 0) {
    ChartPlot* plot;
    if (int16_t e = FindPlot(chart, list, &plot)) return e;
    members.push_back(plot);
  } else if (list == -1 || list == 0) {
    for (ChartPlot& plot : chart.plots)
      if (list == -1 || plot.selected) members.push_back(&plot);
    if (members.empty()) return list == -1 ? kNoObjects : kNothingSelected;
  } else {
    return kBadObjectReference;
  }
  for (ChartPlot* plot : members) plot->selected = how == 2 ? !plot->selected : how != 0;
  return kDone;
}

int16_t GetOptions(ChartRecord& chart, Parameters p) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  ChartArray* out = OutArray(p, 3);
  if (!out || !IsNumberArray(out->type)) return kBadArrayType;
  // `Labels` prefers texts, so old ones left in the array would hide the numbers written here.
  out->texts.clear();
  out->numbers.assign(plot->options.begin(), plot->options.end());
  return kDone;
}

// Replaces the options entry by entry. A shorter array changes only the leading ones and surplus
// entries are ignored; fractions are cut off, so 2.7 sets 2. An entry that cannot be used is
// passed over without an error.
int16_t SetOptions(ChartRecord& chart, Parameters p) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  const ChartArray* in = Array(p, 3);
  if (!in || !IsNumberArray(in->type)) return kBadArrayType;
  // The plot's own list stays untouched until the end, as the range checks below take the old
  // values from it.
  std::vector<int16_t> options = plot->options;
  for (size_t i = 0; i < std::min(options.size(), in->numbers.size()); ++i) {
    const double v = std::trunc(in->numbers[i]);
    if (v < -32768 || v > 32767) continue;
    if (v < 0) continue;  // a negative entry leaves the option as it is
    options[i] = int16_t(v);
  }
  // Stacking takes 0 to 2; overlap and gap 0 to 100.
  if ((plot->type == kChartColumn || plot->type == kChartPicture) && options.size() >= 4) {
    if (options[1] > 2) options[1] = plot->options[1];
    // Too large a percentage falls back to the old one: 120 given for an option at 50 leaves 50.
    if (options[2] > 100) options[2] = plot->options[2];
    if (options[3] > 100) options[3] = plot->options[3];
  }
  // A 3-D column plot: the gap modes and tops-only are flags, the percentages 0 to 100.
  if (plot->type == kChart3DColumn && options.size() >= 5) {
    // Any positive number counts as set, so 7 is stored as 1.
    for (size_t flag : {0, 1, 4}) options[flag] = options[flag] > 0 ? 1 : 0;
    for (size_t percent : {2, 3})
      if (options[percent] > 100) options[percent] = plot->options[percent];
  }
  plot->options = options;
  Refresh(chart);
  return kDone;
}

int16_t GetType(ChartRecord& chart, Parameters p, void* result) {
  SetResult(result, kMissing);
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  SetResult(result, plot->type);
  return kDone;
}

int16_t SetType(ChartRecord& chart, Parameters p) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  const int32_t type = Long(p, 3);
  // A plot keeps its number of dimensions.
  const bool flat = IsTwoDimensionalType(plot->type);
  // Types are only exchanged within the plot's own family, flat for flat and 3-D for 3-D.
  if (flat ? !IsTwoDimensionalType(int16_t(type)) : !IsThreeDimensionalType(int16_t(type))) return kRefusedType;
  // `kChartXYFromCategories` is never stored by this command; the plot becomes a `kChartXY`.
  const int16_t stored = type == kChartXYFromCategories ? kChartXY : int16_t(type);
  // Asking for the type the plot already has must not reach the lines below, which would reset its
  // options.
  if (stored == plot->type) return kDone;
  plot->type = stored;
  // The same position in the list means different things for different types, as the checks in
  // `SetOptions` show, so the old options cannot be carried over.
  plot->options = DefaultChartOptions(stored);
  Refresh(chart);
  return kDone;
}

int16_t SetSeriesName(ChartRecord& chart, Parameters p) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  const int32_t series = Long(p, 3);
  // A series number outside the plot's names is ignored and still answers success.
  if (series >= 1 && size_t(series) <= plot->seriesNames.size()) plot->seriesNames[size_t(series - 1)] = Text(p, 4);
  Refresh(chart);
  return kDone;
}

// A negative number leaves a flag alone, but a null parameter reads as 0 and clears it. The type
// is taken only from the two ranges tested; others keep the present default.
int16_t SetChartOptions(ChartRecord& chart, Parameters p) {
  if (Long(p, 2) >= 0) chart.printAcrossFirst = Long(p, 2) != 0;
  if (Long(p, 3) >= 0) chart.alertOption = Long(p, 3) != 0;
  const int32_t type = Long(p, 4);
  if ((type >= 1 && type <= 8) || (type >= kChart3DFirst && type <= kChart3DLast)) chart.defaultGraphType = int16_t(type);
  if (Long(p, 5) >= 0) chart.askToSave = Long(p, 5) != 0;
  return kDone;
}

int16_t SetValueLabels(ChartRecord& chart, Parameters p) {
  ChartPlot* plot;
  if (int16_t e = FindPlot(chart, Long(p, 2), &plot)) return e;
  const int32_t place = Long(p, 3), content = Long(p, 4), orientation = Long(p, 5);
  // Each of the three settings stands alone: one out of range is skipped while the others are
  // still stored.
  if (place >= 0 && place <= 7) plot->labelPlace = int16_t(place);
  if (content >= 1 && content <= 4) plot->labelContent = int16_t(content);
  if (orientation >= 0 && orientation <= 5) plot->labelOrientation = int16_t(orientation);
  // Tests the slot itself, as `Text` gives an empty string for a missing parameter too: an empty
  // text given clears the format, a missing one keeps it.
  if (p && p[5]) plot->labelFormat = Text(p, 6);
  Refresh(chart);
  return kDone;
}

int16_t Picture(ChartRecord& chart, Parameters p, void* result) {
  // This command answers a handle, not a long, so the whole handle is cleared before anything can
  // fail.
  if (result) std::memset(result, 0, sizeof(TbHandle));
  int32_t reference = Long(p, 2);
  // -2 and -3 are taken as -1, for which no single plot is looked up and `only` stays null.
  if (reference == -2 || reference == -3) reference = -1;
  const ChartPlot* only = nullptr;
  if (reference != -1) {
    ChartPlot* plot;
    if (int16_t e = FindPlot(chart, reference, &plot)) return e;
    only = plot;
  }
  TbHandle picture = MakeChartPicture(chart, only);
  if (result) std::memcpy(result, &picture, sizeof picture);
  return kDone;
}

// The commands that need no chart.
bool NeedsNoChart(int32_t command) { return command == 10 || command == 11 || command == 13; }

int16_t RunWithoutChart(int32_t command, Parameters p, void* result) {
  ChartsState& s = CurrentChartsState();
  switch (command) {
    case 10: SetResult(result, NewHiddenChart()); return kDone;
    case 11: {
      const int32_t reference = Long(p, 1);
      // Reference -1 is refused before the lookup, so this command needs a chart's own number.
      ChartRecord* chart = reference == -1 ? nullptr : FindChart(reference);
      if (!chart) return kBadChart;
      // Only a hidden chart other than the default one is removed; any other stays, and the
      // command still answers success. `chart` must not be used once its entry is erased.
      if (chart->hidden && reference != s.defaultChart) {
        s.charts.erase(reference);
        // The current chart must not go on naming the erased entry, and the caller's variable is
        // zeroed for the same reason.
        if (s.currentChart == reference) s.currentChart = 0;
        if (p && p[0]) SetLongAt(p[0], 0);
      }
      return kDone;
    }
    default: return kDone;
  }
}

int16_t RunOnChart(int32_t command, ChartRecord& chart, Parameters p, void* result) {
  switch (command) {
    // Numbering starts again at 1, so an object number kept from before may later name a new plot.
    case 4: chart.plots.clear(); chart.nextObjectNumber = 1; Refresh(chart); return kDone;
    case 9: return Picture(chart, p, result);
    case 24: return SetDisplayOption(chart, p);
    case 25:
      chart.editingAllowed = Long(p, 2) != 0;
      // This command can only switch `compact` off; 0 leaves it as it is.
      if (Long(p, 3) != 0) chart.compact = false;
      return kDone;
    case 26: return CreateFromTable(chart, p, result);
    case 27: return CreateFromArrays(chart, p, result);
    case 32: return SetGrid(chart, p);
    case 41: return SetScale(chart, p, false);
    case 64: return ObjectAtPosition(chart, p, result);
    case 75: return Select(chart, p);
    case 86: return GetOptions(chart, p);
    case 87: return SetOptions(chart, p);
    case 92: return GetType(chart, p, result);
    case 93: return SetType(chart, p);
    case 95: return SetSeriesName(chart, p);
    case 105: return SetChartOptions(chart, p);
    case 109: return SetValueLabels(chart, p);
    case 113: return SetScale(chart, p, true);
    // Without the chart editor there is no creation dialog to accept: it counts as cancelled.
    case 500: SetResult(result, kCancelled); return kCancelled;
    // A command number not listed does nothing and answers success.
    default: return kDone;
  }
}

// The commands whose results are numbers, which an invalid chart fills with the missing mark.
bool AnswersNumber(int32_t command) { return command == 64 || command == 92; }

}  // namespace

std::string ChartErrorText(int16_t code) {
  // Code 0 and codes beyond the list give an empty text without touching the resource.
  if (code < 1 || code > kLastErrorWithText) return std::string();
  unsigned char text[256] = {0};
  TbGetIndString(text, kChartErrorTexts, code);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Commands other than 13 clear the last error, run, and store their own code, 0 on success, so the
// state always tells about the latest of them.
int16_t RunChartCommand(int32_t command, void** p, void* result) {
  ChartsState& s = CurrentChartsState();
  DefaultChart();
  // Handled before the reset below, so asking for the last error does not erase it and can be
  // repeated.
  if (command == 13) {
    SetResult(result, s.lastError);
    if (p && p[0]) {
      const std::string text = ChartErrorText(s.lastError);
      auto* out = static_cast<unsigned char*>(p[0]);
      // The text goes out with its length in the first byte, cut at 255, so the caller's buffer
      // needs room for up to 256 bytes.
      out[0] = uint8_t(std::min<size_t>(text.size(), 255));
      std::memcpy(out + 1, text.data(), out[0]);
    }
    return s.lastError;
  }
  s.lastError = 0;
  int16_t error = kDone;
  if (NeedsNoChart(command)) {
    error = RunWithoutChart(command, p, result);
  } else {
    const int32_t reference = Long(p, 1);
    ChartRecord* chart = FindChart(reference);
    if (!chart) {
      // A failed lookup also ends the previous chart's time as the current one.
      s.currentChart = 0;
      if (AnswersNumber(command)) SetResult(result, kMissing);
      // Cleared by its own size, as the result here is a handle; the missing mark is for the
      // number commands.
      if (command == 9 && result) std::memset(result, 0, sizeof(TbHandle));
      error = kBadChart;
    } else {
      s.currentChart = chart->reference;
      error = RunOnChart(command, *chart, p, result);
    }
  }
  s.lastError = error;
  return error;
}
