/*
 * Turns language parameters into calls on the chart component. One command clears an area, gathers
 * labels, series names and values from variables, arrays or subrecords into a ChartData and asks
 * for a plot; another changes the scales, type, grids and labels of a plot already there; the
 * third checks a table's fields and opens a chart window through the installed services. Calls on
 * an area go through Block, which packs the parameters as an array of pointers. Variables are read
 * through one fetched value shared by the process, so a reader copies what it needs and clears
 * that value before the next read.
 */
#include "language/commands/ChartLanguageCommands.h"

#include <cstring>
#include <string>
#include <vector>

#include "language/commands/ChartComponentAccess.h"
#include "language/commands/ChartTypeMapping.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/ArrayElements.h"
#include "language/core/CommandDispatch.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/NumberResults.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueTexts.h"
#include "language/core/VariableReferences.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/VDate.h"

namespace {

enum : int16_t {
  kCmdChartTableFields = 148,
  kCmdChartFromData = 169,
  kCmdChartSetScales = 298,
};
// Runtime errors of the commands.
enum : int16_t {
  // The collecting functions return these numbers, with 0 for success, and CmdChartFromData raises
  // the error once at its end; the table command raises its own on the spot.
  kErrorWrongValueKind = 4,
  kErrorNoTable = 5,
  kErrorNoSubtable = 6,
  kErrorWrongFieldKind = 18,
  kErrorOtherTable = 22,
  kErrorNotNumericField = 28,
  kErrorNoFields = 45,
  kErrorBadLabelField = 47,
  kErrorBadSubrecordField = 41,
  kErrorNoArea = 59,
};
constexpr int32_t kCreationOption = 2;

// A command's parameter block, its values kept alive with it.
class Block {
 public:
  // pointers_ holds the addresses of elements in longs_ and reals_, so those vectors must not
  // reallocate. The reserve allows 16 longs and 16 reals in a block; the largest one here, in
  // SetScale, has six and four.
  Block() { longs_.reserve(16), reals_.reserve(16), texts_.reserve(16); }
  Block& L(int32_t v) { longs_.push_back(v), pointers_.push_back(&longs_.back()); return *this; }
  Block& R(double v) { reals_.push_back(v), pointers_.push_back(&reals_.back()); return *this; }
  Block& T(const unsigned char* text) {
    // Copies the length byte along with the text, so the caller's buffer may change afterwards.
    texts_.emplace_back(text, text + text[0] + 1);
    pointers_.push_back(texts_.back().data());
    return *this;
  }
  // The array is passed by address and not copied: it must outlive Run, and the component can fill
  // it, as the options query with command 86 relies on.
  Block& A(ChartArray* a) { pointers_.push_back(a); return *this; }
  // The result is preset to 0, so a missing component looks like "no plot" to callers that test
  // the number. A temporary Block lives to the end of the full expression, hence through the call.
  int32_t Run(int32_t command) {
    int32_t result = 0;
    CallChartComponent(command, pointers_.data(), &result);
    return result;
  }

 private:
  std::vector<int32_t> longs_;
  std::vector<double> reals_;
  std::vector<std::vector<unsigned char>> texts_;
  std::vector<void*> pointers_;
};

// Overwrites the value without releasing what it held; a caller that owns the payload must dispose
// it first.
void MakeUndefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.array = LangArrayPayload{0, nullptr, 0};
}

// Takes the length from the first byte, so the text may contain zero bytes.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

bool IsNumberTag(uint8_t tag) { return tag == kLangReal || tag == kLangInteger || tag == kLangLong; }
bool IsNumberArrayTag(uint8_t tag) {
  return tag == kLangRealArray || tag == kLangIntegerArray || tag == kLangLongArray;
}
bool IsLabelArrayTag(uint8_t tag) {
  return IsNumberArrayTag(tag) || tag == kLangDateArray || tag == kLangTextArray || tag == kLangStringArray;
}

double DayNumber(const LangValue& date) { return DayNumberOfDate(date.date.day, date.date.month, date.date.year); }

// What a variable parameter holds, read into the command's own lists.
struct VariableValue {
  // False means the parameter was not a readable variable, and the other members then keep their
  // defaults.
  bool variable = false;
  std::string name;
  uint8_t tag = kLangUndefined;
  double number = 0;                // a number, or a date's day number
  std::vector<double> numbers;      // an array's elements from 1 (dates as day numbers)
  std::vector<std::string> texts;   // an array's elements as texts
};

// Copies the variable of parameter n, counted from 1, into a value of its own, so the result stays
// valid when the next read replaces the shared fetched value.
VariableValue ReadVariable(CommandCall& call, int16_t n) {
  VariableValue out;
  // The parameter list and the reference helpers count from 0, hence n - 1. The count is tested
  // first, so params is not indexed past its end.
  if (n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1)) ||
      ParamReference(call, int16_t(n - 1))->kind != kReferenceVariable)
    return out;
  ValueReference* block = FetchVariableParameter(call, n);
  if (!block) return out;
  LangValue& v = CommandState().fetchedValue;
  out.variable = true;
  out.name = Text(block->name);
  out.tag = v.tag;
  if (IsNumberTag(v.tag)) out.number = ValueToReal(v);
  else if (v.tag == kLangDate) out.number = DayNumber(v);
  if (IsLabelArrayTag(v.tag)) {
    // Date and number arrays fill texts and numbers in step; text arrays leave numbers empty.
    // Language element i lands at index i - 1.
    for (int32_t i = 1; i <= v.array.count; ++i) {
      LangValue element;
      GetArrayElement(v, i, -1, false, element);
      unsigned char text[256] = {0};
      GetValueText255(element, text);
      out.texts.push_back(Text(text));
      if (v.tag == kLangDateArray) out.numbers.push_back(DayNumber(element));
      else if (IsNumberArrayTag(v.tag)) out.numbers.push_back(ValueToReal(element));
    }
  }
  // A value taken from a single array element is released here. A whole variable or an array is
  // not, and the next step merely detaches it from the shared slot.
  if (block->element != -1 && !IsLangArrayType(v.tag)) DisposeValue(v);
  MakeUndefined(v);
  return out;
}

// Makes the same test as ReadVariable but fetches nothing, so it leaves the shared value alone.
bool IsVariableParameter(const CommandCall& call, int16_t n) {
  return n <= call.paramCount && call.params[n - 1] && ParamIsReference(call, int16_t(n - 1)) &&
         ParamReference(call, int16_t(n - 1))->kind == kReferenceVariable;
}

// The area named by the long the variable of parameter 1 holds; 0 for none.
int32_t AreaReference(CommandCall& call) {
  // A parameter that is no variable is read directly as a long.
  if (!IsVariableParameter(call, 1)) return GetParamLong(call, 1);
  const VariableValue v = ReadVariable(call, 1);
  // A real loses its fraction, 12.9 naming area 12; a variable of another kind counts as no area.
  return IsNumberTag(v.tag) ? int32_t(v.number) : 0;
}

// A missing parameter is false; a value that is not Boolean is true when its number is not 0.
bool ParamBoolean(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (!v) return false;
  return v->tag == kLangBoolean ? v->boolean != 0 : ValueToReal(*v) != 0;
}

double ParamReal(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v ? ValueToReal(*v) : 0;
}

// The area's chart made plain: cleared, not editable, without its menu bar, header, tools, scroll
// bars and rulers, its options at their defaults.
void ResetAreaChart(int32_t area) {
  Block().L(area).Run(4);
  Block().L(area).L(0).L(1).Run(25);
  for (int32_t option : {1, 2, 3, 6, 9}) Block().L(area).L(option).L(0).Run(24);
  Block().L(area).L(-1).L(-1).L(-1).L(0).Run(105);
}

// The lists the command collects from its parameters.
struct ChartData {
  // Values are stored series after series: with 3 labels and 2 series of 3 values, numbers[4] is
  // the second value of the second series.
  ChartArray labels, series, values;
  bool dateMode = false;
};

// Scalar form: each variable a series of one value.
int16_t CollectScalars(CommandCall& call, const VariableValue& first, ChartData& d) {
  // Parameter 4 alone chooses the mode, and the loops then hold the remaining parameters to that
  // kind, so dates and numbers cannot be mixed.
  d.dateMode = IsVariableParameter(call, 4) && ReadVariable(call, 4).tag == kLangDate;
  if (d.dateMode) {
    // Dates make labels only: there are no values to draw.
    for (int16_t n = 4; n <= call.paramCount; ++n) {
      const VariableValue v = ReadVariable(call, n);
      if (!v.variable) return kErrorVariableExpected;
      if (v.tag != kLangDate) return kErrorWrongValueKind;
      d.labels.texts.push_back(v.name);
    }
    // Success with values still empty: CmdChartFromData then creates no plot and raises no error.
    return 0;
  }
  // A single empty label makes one category. Variables holding 5, 7 and 9 give three series names
  // and the values 5, 7, 9.
  d.labels.texts.push_back("");
  d.series.texts.push_back(first.name);
  d.values.numbers.push_back(first.number);
  for (int16_t n = 4; n <= call.paramCount; ++n) {
    const VariableValue v = ReadVariable(call, n);
    if (!v.variable) return kErrorVariableExpected;
    if (!IsNumberTag(v.tag)) return kErrorWrongValueKind;
    d.series.texts.push_back(v.name);
    d.values.numbers.push_back(v.number);
  }
  return 0;
}

// Array form: the first array the labels, each further one a series.
int16_t CollectArrays(CommandCall& call, const VariableValue& first, ChartData& d) {
  // Labels travel as texts even when the first array holds numbers or dates.
  d.labels.texts = first.texts;
  d.dateMode = IsVariableParameter(call, 4) && ReadVariable(call, 4).tag == kLangDateArray;
  // Type 17 tells the component that the numbers are day numbers; otherwise the type stays 14,
  // real.
  if (d.dateMode) d.values.type = 17;
  for (int16_t n = 4; n <= call.paramCount; ++n) {
    const VariableValue v = ReadVariable(call, n);
    if (!v.variable || !IsLangArrayType(v.tag)) return kErrorVariableExpected;
    if (d.dateMode ? v.tag != kLangDateArray : !IsNumberArrayTag(v.tag)) return kErrorWrongValueKind;
    d.series.texts.push_back(v.name);
    // The whole array is appended, so the series follow one another in parameter order.
    d.values.numbers.insert(d.values.numbers.end(), v.numbers.begin(), v.numbers.end());
  }
  return 0;
}

bool IsFieldParameter(const CommandCall& call, int16_t n) {
  return n <= call.paramCount && call.params[n - 1] && ParamIsReference(call, int16_t(n - 1)) &&
         ParamReference(call, int16_t(n - 1))->kind == kReferenceField;
}

// The subfield of the subtable a field parameter names; 0 when it names none of that subtable.
int16_t Subfield(CommandCall& call, int16_t n, SubrecordField* sub) {
  // The reference is used without a check, so parameter n must already have passed
  // IsFieldParameter. A table number of 0 stands for the call's default table.
  const ValueReference& r = *ParamReference(call, int16_t(n - 1));
  const int16_t table = r.field.table != 0 ? r.field.table : DefaultTableOf(call);
  int16_t subfield = 0;
  if (!ResolveSubtableField(r, table, sub, &subfield)) return 0;
  return subfield;
}

// Cuts the text to limit bytes, on top of the 255 its buffer allows.
std::string FieldValueText(const LangValue& v, size_t limit) {
  unsigned char text[256] = {0};
  GetValueText255(v, text);
  std::string out = Text(text);
  if (out.size() > limit) out.resize(limit);
  return out;
}

// Subrecord form: the first field's values in the current record's subrecords are the labels,
// each further field of the same subtable a series.
int16_t CollectSubrecords(CommandCall& call, ChartData& d) {
  SubrecordField sub;
  const int16_t labelField = Subfield(call, 3, &sub);
  if (labelField == 0) return kErrorBadSubrecordField;
  if (!sub.subtable) return kErrorNoSubtable;
  const uint8_t labelType = FieldType(sub.subtable, labelField);
  const bool labelTexts = labelType == kFieldAlpha || labelType == kFieldText;
  if (!labelTexts && labelType != kFieldReal && labelType != kFieldDate && labelType != kFieldInteger &&
      labelType != kFieldLong && labelType != kFieldTime)
    return kErrorBadSubrecordField;
  std::vector<int16_t> valueFields;
  for (int16_t n = 4; n <= call.paramCount; ++n) {
    if (!IsFieldParameter(call, n)) return kErrorOtherTable;
    SubrecordField other;
    const int16_t field = Subfield(call, n, &other);
    if (field == 0 || other.subtable != sub.subtable) return kErrorOtherTable;
    // The first value field sets the mode for the rest: if it is a date, the later ones must be
    // dates too; otherwise they must be real, integer or long.
    if (n == 4) d.dateMode = FieldType(sub.subtable, field) == kFieldDate;
    const uint8_t type = FieldType(sub.subtable, field);
    if (d.dateMode ? type != kFieldDate : !(type == kFieldReal || type == kFieldInteger || type == kFieldLong))
      return kErrorWrongFieldKind;
    unsigned char name[256] = {0};
    DescriptorFieldName(sub.subtable, field, name);
    d.series.texts.push_back(Text(name));
    valueFields.push_back(field);
  }
  if (d.dateMode) d.values.type = 17;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // The walk goes record by record while the component gets series after series, so values are
  // kept per field and joined at the end. Subrecords (1, 10) and (2, 20) become 1, 2, 10, 20.
  std::vector<std::vector<double>> bySeries(valueFields.size());
  for (TbHandle s = AllSubrecordsHead(sub); s; s = SubrecordLink(s, kLinkAll)) {
    LangValue label;
    // An unreadable label still adds an empty text, just as an unreadable value adds 0, so labels
    // and values stay in step.
    if (form.fieldValue(sub.subtable, s, labelField, &label)) d.labels.texts.push_back(FieldValueText(label, 80));
    else d.labels.texts.emplace_back();
    DisposeValue(label);
    for (size_t k = 0; k < valueFields.size(); ++k) {
      LangValue v;
      const bool read = form.fieldValue(sub.subtable, s, valueFields[k], &v);
      bySeries[k].push_back(!read ? 0 : v.tag == kLangDate ? DayNumber(v) : ValueToReal(v));
      DisposeValue(v);
    }
  }
  for (const auto& series : bySeries) d.values.numbers.insert(d.values.numbers.end(), series.begin(), series.end());
  return 0;
}

// The area is cleared before the data are checked, so a parameter error leaves it without its
// former chart.
void CmdChartFromData(CommandCall& call) {
  const int32_t area = AreaReference(call);
  if (area == 0) {
    RaiseCommandError(kErrorNoArea, call);
    return;
  }
  ResetAreaChart(area);
  int32_t type = GetParamLong(call, 2);
  int16_t variant = 0;
  // Rewrites type from the language's number to the component's; a variant other than 0 is sent as
  // an option once the plot exists.
  MapChartType(&type, &variant);
  ChartData d;
  // Labels and series must have a text type, because Count then measures texts, the list the
  // collectors fill.
  d.labels.type = d.series.type = 21;
  int16_t error = 0;
  // Parameter 3 picks the form: a field means subrecords, a numeric variable scalars, a label
  // array arrays. An expression is an error; a variable of another kind draws nothing and raises
  // nothing.
  if (call.paramCount >= 3 && IsFieldParameter(call, 3)) {
    error = CollectSubrecords(call, d);
  } else if (call.paramCount >= 3 && IsVariableParameter(call, 3)) {
    const VariableValue first = ReadVariable(call, 3);
    if (IsNumberTag(first.tag)) error = CollectScalars(call, first, d);
    else if (IsLabelArrayTag(first.tag)) error = CollectArrays(call, first, d);
  } else if (call.paramCount >= 3 && !ParamIsReference(call, 2)) {
    error = kErrorVariableExpected;
  }
  if (error == 0 && !d.values.numbers.empty()) {
    const int32_t plot = Block().L(area).L(type).L(kCreationOption).A(&d.labels).A(&d.series).A(&d.values).Run(27);
    // With no component installed, Run answers 0 and the steps on the new plot are skipped.
    if (plot > 0) {
      if (variant != 0) {
        ChartArray options;
        options.type = 16;
        options.numbers = {0, double(variant), 100, 50};
        Block().L(area).L(plot).A(&options).Run(87);
      }
      if (type == 5) {
        const unsigned char empty[1] = {0};
        Block().L(area).L(plot).L(1).L(2).L(0).T(empty).Run(109);
      }
      Block().L(area).L(-1).L(0).Run(75);
    }
  }
  if (error != 0) RaiseCommandError(error, call);
}

// One scale from a pair of bounds: automatic when both are 0.
void SetScale(int32_t command, int32_t area, int32_t plot, double minimum, double maximum) {
  // Bounds 0 and 0 send both flags as 1 with -32000 in place of the bounds; 0 and 100 send both
  // flags as 0 with the bounds themselves.
  const bool automatic = minimum == 0 && maximum == 0;
  Block b;
  b.L(area).L(plot).L(automatic).L(automatic).L(-1).L(-1);
  b.R(automatic ? -32000 : minimum).R(automatic ? -32000 : maximum).R(-32000).R(-32000);
  b.Run(command);
}

// Without an area or a plot it returns quietly, where the data command raises an error for a
// missing area.
void CmdChartSetScales(CommandCall& call) {
  const int32_t area = AreaReference(call);
  if (area == 0) return;
  const int32_t plot = Block().L(area).L(-1).L(1).Run(64);
  if (plot < 1) return;
  // Missing bounds read as 0, so leaving out a pair makes that scale automatic.
  const double first[2] = {ParamReal(call, 2), ParamReal(call, 3)};
  const double second[2] = {ParamReal(call, 4), ParamReal(call, 5)};
  const bool xy = ParamBoolean(call, 6), horizontalGrid = ParamBoolean(call, 7), verticalGrid = ParamBoolean(call, 8);
  const int32_t type = Block().L(area).L(plot).Run(92);
  if ((type == 4 || type == 5) && xy) {
    Block().L(area).L(plot).L(80).Run(93);
    // The type is asked for again because the change just requested decides this: the options go
    // to a plot that was 4 and now answers 8.
    if (type == 4 && Block().L(area).L(plot).Run(92) == 8) {
      ChartArray options;
      options.type = 16;
      options.numbers = {1, 1, 0};
      Block().L(area).L(plot).A(&options).Run(87);
    }
  } else if (type == 8 && !xy) {
    // The way back from type 8 starts with an empty array for the component to fill. Its second
    // option picks the type: the 1 written above for a former type 4 leads back to 4, while 0 or a
    // missing option gives 5.
    ChartArray options;
    options.type = 16;
    Block().L(area).L(plot).A(&options).Run(86);
    Block().L(area).L(plot).L(options.numbers.size() > 1 && options.numbers[1] != 0 ? 4 : 5).Run(93);
  }
  SetScale(41, area, plot, second[0], second[1]);
  // The first pair of bounds, parameters 2 and 3, has an effect just when parameter 6 is true.
  if (xy) SetScale(113, area, plot, first[0], first[1]);
  Block().L(area).L(plot).L(0).L(0).L(xy && horizontalGrid).Run(32);
  Block().L(area).L(plot).L(2).L(0).L(verticalGrid).Run(32);
  // Parameters from 9 on are label texts numbered from 1, so parameter 11 sets label 3.
  for (int16_t n = 9, label = 1; n <= call.paramCount; ++n, ++label) {
    unsigned char text[256] = {0};
    GetParamText(call, n, text);
    Block().L(area).L(plot).L(label).T(text).Run(95);
  }
}

bool IsLabelFieldType(int16_t type) {
  return type == kFieldAlpha || type == kFieldReal || type == kFieldText || type == kFieldDate ||
         type == kFieldInteger || type == kFieldLong || type == kFieldTime;
}
// Narrower than the label test: texts, dates and times can name categories but cannot be plotted
// as values here.
bool IsValueFieldType(int16_t type) { return type == kFieldReal || type == kFieldInteger || type == kFieldLong; }

void CmdChartTableFields(CommandCall& call) {
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n, kErrorNoTable);
  if (table <= 0) return;
  const int32_t type = GetParamLong(call, n++);
  int16_t xField = 0;
  std::vector<int32_t> yFields;
  for (; n <= call.paramCount; ++n) {
    if (!ParamIsReference(call, int16_t(n - 1)) || ParamReference(call, int16_t(n - 1))->kind != kReferenceField) {
      RaiseCommandError(kErrorOtherTable, call);
      return;
    }
    const ValueReference* r = ParamReference(call, int16_t(n - 1));
    // The field must name the chart's own table; a field of another table ends the command before
    // a window opens.
    if (r->field.table != table) {
      RaiseCommandError(kErrorOtherTable, call);
      return;
    }
    const int16_t fieldType = FieldType(GetTableDescriptor(table), r->field.field);
    // While xField is 0 no category field has been taken, so the first field becomes the category
    // and the later ones the values.
    if (xField == 0) {
      if (!IsLabelFieldType(fieldType)) {
        RaiseCommandError(kErrorBadLabelField, call);
        return;
      }
      xField = r->field.field;
    } else {
      if (!IsValueFieldType(fieldType)) {
        RaiseCommandError(kErrorNotNumericField, call);
        return;
      }
      // Table 3 and field 5 pack to 0x00030005. The cast to uint16_t keeps a sign extension of the
      // field number from overwriting the table half.
      yFields.push_back((int32_t(table) << 16) | uint16_t(r->field.field));
    }
  }
  // Type 0 may come without fields; the window call then gets xField 0 and a count of 0.
  if (type != 0 && (xField == 0 || yFields.empty())) {
    RaiseCommandError(kErrorNoFields, call);
    return;
  }
  // The chart's window is not to open behind a debugger window left waiting.
  ClosePendingDebugWindow();
  // The pointer leads into yFields, which is gone once this command returns, so the component must
  // copy what it wants to keep. With none installed the call does nothing.
  Installed<ChartComponentServices>().openTableChartWindow(table, type, xField, yFields.data(), int32_t(yFields.size()));
}

}  // namespace

// Stores the handlers only; an area or a component is first needed when a command runs.
void RegisterChartLanguageCommands() {
  RegisterCommandRoutine(kCmdChartFromData, CmdChartFromData);
  RegisterCommandRoutine(kCmdChartSetScales, CmdChartSetScales);
  RegisterCommandRoutine(kCmdChartTableFields, CmdChartTableFields);
}
