/*
 * Handlers here turn command parameters into values of the program's shared print record and back.
 * Names, positions and sizes given by the language are looked up in the printer's capability
 * lists, which are parallel: an index found in one list is used in its companion. Sizes are in
 * points on the language side and in tenths of a millimetre on the printer side. Outcomes are
 * reported through the OK value, while a receiving variable of the wrong kind raises a runtime
 * error. Successful changes also set flags in the forms printing state.
 */
#include "forms/printing/PrinterOptionCommands.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrinterCapabilities.h"
#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbPrintOptions.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kOptionPaper = 1, kOptionSource = 5, kOptionOutput = 9, kOptionSides = 11;
constexpr int16_t kOptionKeptText = 12, kOptionKeptByte = 14;
constexpr int16_t kErrorNumberExpected = 7, kErrorTextExpected = 8;
constexpr int16_t kUnlistedSource = 15;
// An inch is 72 points or 254 tenths of a millimetre, so a width of 2100 tenths is 595.27 points.
constexpr double kPointsPerTenth = 72.0 / 254.0, kTenthsPerPoint = 254.0 / 72.0;

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

TbPrintRecord& Record() { return ProgramPrintRecord(); }

std::string TextParam(const CommandCall& call, int16_t n) {
  unsigned char text[256] = {0};
  GetParamText(call, n, text);
  // Byte 0 of the parameter text is its length and the characters follow. They are converted
  // because names are compared and passed on as UTF-8.
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

void PutText(unsigned char* out, const std::string& utf8) { ToPString(TbUtf8ToMacRomanApproximately(utf8), out); }

bool ParamIsText(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v && IsTextKind(v->tag);
}

// Nothing is cached: each call asks about the printer that the record names at that moment. An
// index is therefore good only while the printer stays the same.
PrinterCapability Read(int16_t capability) { return ReadPrinterCapability(Record(), capability); }

// The match is exact, including case, and the first of several equal names wins.
int32_t FindText(int16_t capability, const std::string& name) {
  const PrinterCapability c = Read(capability);
  for (int32_t i = 0; i < c.count; ++i)
    if (CapabilityTextAt(c, i) == name) return i;
  return -1;
}

int32_t FindCapabilityEntry(int32_t value, int16_t capability) {
  const PrinterCapability c = Read(capability);
  for (int32_t i = 0; i < c.count; ++i)
    if (CapabilityWordAt(c, i) == value) return i;
  return -1;
}

// The paper of that name: its index, and its size from the sizes; -1 when none.
int32_t FindPaperByName(const std::string& name, int32_t* width, int32_t* length) {
  const int32_t index = FindText(kTbCapabilityPaperNames, name);
  if (index < 0) return -1;
  // Names and sizes are separate lists in the same order, so the index of the name also picks the
  // size. If the sizes cannot be read, width and length come back as 0.
  const PrinterCapability sizes = Read(kTbCapabilityPaperSizes);
  *width = CapabilityLongAt(sizes, index, 0);
  *length = CapabilityLongAt(sizes, index, 1);
  return index;
}

// The paper source of that name: its number; false when none.
bool FindBinByName(const std::string& name, int32_t* number) {
  const int32_t index = FindText(kTbCapabilitySourceNames, name);
  *number = index < 0 ? -1 : CapabilityWordAt(Read(kTbCapabilitySourceNumbers), index);
  return *number >= 0;
}

// The paper of that size within two tenths of a millimetre; -1 when none.
int32_t FindPaperBySize(int32_t width, int32_t length) {
  const PrinterCapability c = Read(kTbCapabilityPaperSizes);
  // Each difference must be below 2. SetPaper turns 595 by 842 points into 2099 by 2970 tenths,
  // which still matches a listed 2100 by 2970, while 2102 by 2970 would not.
  for (int32_t i = 0; i < c.count; ++i)
    if (std::abs(CapabilityLongAt(c, i, 0) - width) < 2 && std::abs(CapabilityLongAt(c, i, 1) - length) < 2) return i;
  return -1;
}

// The items of a capability into the array of parameter n: texts, or numbers times the scale.
bool FillArrayFromCapability(CommandCall& call, int16_t n, int16_t capability, double scale, int32_t which = 0) {
  const PrinterCapability c = Read(capability);
  if (!c.ok) return false;
  // The item size tells the kind of list: 2 bytes are numbers, 8 bytes a pair of sizes of which
  // `which` picks one, and other sizes are texts.
  if (c.itemSize == 2 || c.itemSize == 8) {
    LangValue work{};
    // A nonzero return means the array could not be prepared, and the parameter is then not
    // stored.
    if (PrepareNumericArrayParameter(call, n, c.count, work)) return false;
    for (int32_t i = 0; i < c.count; ++i) {
      const double value = c.itemSize == 2 ? CapabilityWordAt(c, i) : CapabilityLongAt(c, i, which);
      // Item 0 goes to element 1. The cast drops the fraction after scaling, so 2100 tenths become
      // 595 points.
      SetNumericArrayElement(work, i + 1, int32_t(value * scale));
    }
    StoreNumericArrayParameter(call, n, work);
    return true;
  }
  PrepareTextArrayParameter(call, n, c.count);
  // Preparing a text array reports failure only through the pending runtime error, so it has to be
  // checked before the elements are set.
  if (PendingRuntimeError() != 0) return false;
  for (int32_t i = 0; i < c.count; ++i) {
    unsigned char text[256];
    PutText(text, CapabilityTextAt(c, i));
    SetFetchedTextArrayElement(i + 1, text);
  }
  StoreTextArrayParameter(call, n);
  return true;
}

// The flag is raised on success and never lowered here, so a refused option does not hide an
// earlier change.
void OptionChanged(bool ok) {
  if (ok) S().printSettingsChanged = true;
  SetOK(ok);
}

void CmdChoosePrinter(CommandCall& call) {
  // A change of printer has its own flag, apart from the one OptionChanged raises for the other
  // options.
  const bool ok = TbSetPrintOption(Record(), kTbPrintOptionPrinter, 0, 0, TextParam(call, 1));
  if (ok) S().printerChanged = true;
  SetOK(ok);
}

void CmdCurrentPrinterName(CommandCall& call) {
  std::string name;
  int32_t a = 0, b = 0;
  const bool ok = TbGetPrintOption(Record(), kTbPrintOptionPrinter, &a, &b, &name);
  // The text starts out empty, so a failed read still gives the caller a defined result.
  unsigned char text[256] = {0};
  if (ok) PutText(text, name);
  SetResultText(call, text);
  SetOK(ok);
}

void CmdListPrinters(CommandCall& call) {
  bool ok = FillArrayFromCapability(call, 1, kTbCapabilityPrinterNames, 1);
  // The fill stands before `&& ok` on purpose: with the operands swapped, a failure in the first
  // array would leave the later ones unfilled.
  if (call.paramCount >= 2) ok = FillArrayFromCapability(call, 2, kTbCapabilityPrinterDrivers, 1) && ok;
  if (call.paramCount >= 3) ok = FillArrayFromCapability(call, 3, kTbCapabilityPrinterPorts, 1) && ok;
  SetOK(ok);
}

// Only paper and source have lists. For another option the arrays stay as they are and OK becomes
// false.
void CmdListPrintOptionValues(CommandCall& call) {
  const int32_t option = GetParamLong(call, 1);
  bool ok = false;
  if (option == kOptionPaper) {
    ok = FillArrayFromCapability(call, 2, kTbCapabilityPaperNames, 1);
    // Array 3 takes the widths and array 4 the lengths, in points. The names alone decide OK, so a
    // printer that gives no sizes still succeeds.
    if (ok && call.paramCount >= 3) FillArrayFromCapability(call, 3, kTbCapabilityPaperSizes, kPointsPerTenth, 0);
    if (ok && call.paramCount >= 4) FillArrayFromCapability(call, 4, kTbCapabilityPaperSizes, kPointsPerTenth, 1);
  } else if (option == kOptionSource) {
    // The source numbers are optional too, and their result is not looked at.
    if (call.paramCount >= 3) FillArrayFromCapability(call, 3, kTbCapabilitySourceNumbers, 1);
    ok = FillArrayFromCapability(call, 2, kTbCapabilitySourceNames, 1);
  }
  SetOK(ok);
}

// Three parameters give a width and a length in points; two give a paper name, which must be in
// the printer's list.
bool SetPaper(CommandCall& call) {
  TbPrintRecord& r = Record();
  if (call.paramCount >= 3)
    return TbSetPrintOption(r, kOptionPaper, int32_t(GetParamLong(call, 2) * kTenthsPerPoint),
                            int32_t(GetParamLong(call, 3) * kTenthsPerPoint), std::string());
  int32_t width = 0, length = 0;
  const int32_t index = FindPaperByName(TextParam(call, 2), &width, &length);
  if (index < 0) return false;
  const int16_t number = CapabilityWordAt(Read(kTbCapabilityPaperNumbers), index);
  // A numbered paper is set with 0 as its second value, and GetPaper relies on that 0 to tell a
  // number from a size. A paper without a usable number is set by its listed size instead.
  if (number >= 1) return TbSetPrintOption(r, kOptionPaper, number, 0, std::string());
  return TbSetPrintOption(r, kOptionPaper, width, length, std::string());
}

bool SetSource(CommandCall& call) {
  int32_t number = -1;
  if (ParamIsText(call, 2)) {
    if (!FindBinByName(TextParam(call, 2), &number)) return false;
  } else {
    // A number is a position counted from 1, not the printer's own source number: 2 reads item 1.
    // Positions outside the list give -1, which the return below refuses.
    number = CapabilityWordAt(Read(kTbCapabilitySourceNumbers), GetParamLong(call, 2) - 1);
  }
  return number >= 0 && TbSetPrintOption(Record(), kOptionSource, number, 0, std::string());
}

void CmdSetPrintOption(CommandCall& call) {
  const int16_t option = int16_t(GetParamLong(call, 1));
  TbPrintRecord& r = Record();
  switch (option) {
    case kOptionPaper: return OptionChanged(SetPaper(call));
    case kOptionSource: return OptionChanged(SetSource(call));
    case kOptionOutput: {
      const int32_t value = GetParamLong(call, 2);
      // Other values are refused before the record is touched.
      if (value != 1 && value != 2) return SetOK(false);
      const std::string path = call.paramCount >= 3 ? TextParam(call, 3) : std::string();
      return OptionChanged(TbSetPrintOption(r, kOptionOutput, value, 0, path));
    }
    case kOptionSides: {
      const int32_t a = GetParamLong(call, 2);
      int32_t b = 0;
      GetOptionalParamLong(call, 3, &b);
      // The second value matters only when the first is nonzero. So 0 gives sides 1, 1 with 0
      // gives 2, 1 with 1 gives 3, and 1 with 2 is refused.
      if (a != 0 && b != 0 && b != 1) return SetOK(false);
      const int32_t sides = a == 0 ? 1 : b == 0 ? 2 : 3;
      return OptionChanged(TbSetPrintOption(r, kOptionSides, sides, 0, std::string()));
    }
    case kOptionKeptText: {
      // This text lives in the printing state and not in the print record, and it does not mark
      // the settings as changed. Leaving out the parameter clears it.
      S().keptOptionText = call.paramCount >= 2 ? TextParam(call, 2) : std::string();
      return SetOK(true);
    }
    case kOptionKeptByte:
      // Only the low byte is kept, so 256 is stored as 0. Unlike the kept text, this marks the
      // settings as changed.
      S().keptOptionByte = uint8_t(GetParamLong(call, 2));
      return OptionChanged(true);
    case 2: case 3: case 4: case 6: case 7: case 8:
      return OptionChanged(TbSetPrintOption(r, option, GetParamLong(call, 2), 0, std::string()));
    default: return SetOK(false);
  }
}

// Variables of the kinds asked for, or the runtime error that says which was expected.
bool Expect(CommandCall& call, int16_t n, bool text) {
  // A parameter that was not passed is accepted, so callers can check optional ones without
  // counting first.
  if (n > call.paramCount) return true;
  const int16_t tag = VariableParameterTag(call, n);
  const bool isText = tag >= 0 && IsTextKind(uint8_t(tag));
  const bool isNumber = tag >= 0 && (IsNumberKind(uint8_t(tag)) || tag == kLangDate || tag == kLangUndefined);
  // An undefined variable is accepted for either kind, since it has no type yet to conflict with
  // the value.
  if (text ? isText || tag == kLangUndefined : isNumber) return true;
  RaiseCommandError(text ? kErrorTextExpected : kErrorNumberExpected, call);
  return false;
}

void StoreNumber(CommandCall& call, int16_t n, double value) { SetVariableParamReal(call, n, value); }

void StoreText(CommandCall& call, int16_t n, const std::string& utf8) {
  unsigned char text[256] = {0};
  PutText(text, utf8);
  SetVariableParamText(call, n, text);
}

// With two parameters the second receives the paper's name; with three, the second and third
// receive width and length in points.
bool GetPaper(CommandCall& call) {
  const bool two = call.paramCount < 3;
  if (!Expect(call, 2, two) || !Expect(call, 3, false)) return false;
  int32_t a = 0, b = 0;
  TbGetPrintOption(Record(), kOptionPaper, &a, &b, nullptr);
  // A nonzero second value means the record holds a size; with 0, the first value is a paper
  // number.
  const int32_t index = b != 0 ? FindPaperBySize(a, b) : FindCapabilityEntry(a, kTbCapabilityPaperNumbers);
  if (index < 0) {
    // No listed paper means no name to store, so the two-parameter form fails and leaves the
    // variable alone.
    if (two) return false;
    StoreNumber(call, 2, std::trunc(a * kPointsPerTenth));
    StoreNumber(call, 3, std::trunc(b * kPointsPerTenth));
    return true;
  }
  if (two) {
    StoreText(call, 2, CapabilityTextAt(Read(kTbCapabilityPaperNames), index));
    return true;
  }
  const PrinterCapability sizes = Read(kTbCapabilityPaperSizes);
  // Fractions are dropped, not rounded: 2100 by 2970 tenths is reported as 595 by 841 points.
  StoreNumber(call, 2, std::trunc(CapabilityLongAt(sizes, index, 0) * kPointsPerTenth));
  StoreNumber(call, 3, std::trunc(CapabilityLongAt(sizes, index, 1) * kPointsPerTenth));
  return true;
}

void CmdGetPrintOption(CommandCall& call) {
  const int16_t option = int16_t(GetParamLong(call, 1));
  const TbPrintRecord& r = Record();
  int32_t a = 0, b = 0;
  std::string text;
  switch (option) {
    case kOptionPaper: return SetOK(GetPaper(call));
    case kOptionSource: {
      if (!Expect(call, 2, false)) return;
      TbGetPrintOption(r, kOptionSource, &a, &b, nullptr);
      int32_t index = FindCapabilityEntry(a, kTbCapabilitySourceNumbers);
      // When the record's source is not in the list, the entry numbered 15 stands in for it, if
      // the printer lists one.
      if (index < 0) index = FindCapabilityEntry(kUnlistedSource, kTbCapabilitySourceNumbers);
      if (index < 0) return SetOK(false);
      // The answer is the position from 1, the same form that SetSource takes as a number.
      StoreNumber(call, 2, index + 1);
      return SetOK(true);
    }
    case kOptionOutput:
      // Both variables are checked before either is written, so a wrong kind in the second leaves
      // the first unchanged.
      if (!Expect(call, 2, false) || !Expect(call, 3, true)) return;
      TbGetPrintOption(r, kOptionOutput, &a, &b, &text);
      StoreNumber(call, 2, a);
      if (call.paramCount >= 3) StoreText(call, 3, text);
      return SetOK(true);
    case kOptionSides:
      if (!Expect(call, 2, false) || !Expect(call, 3, false)) return;
      TbGetPrintOption(r, kOptionSides, &a, &b, nullptr);
      // Stored as set: one side 1, the long edge 2, the short edge 3.
      StoreNumber(call, 2, a == 1 ? 0 : 1);
      // Together the two values undo the mapping of the set command: 2 reads back as 1 and 0, 3 as
      // 1 and 1.
      if (call.paramCount >= 3) StoreNumber(call, 3, a == 3 ? 1 : 0);
      return SetOK(true);
    case kOptionKeptText:
      if (!Expect(call, 2, true)) return;
      StoreText(call, 2, S().keptOptionText);
      return SetOK(true);
    case kOptionKeptByte:
      if (!Expect(call, 2, false)) return;
      StoreNumber(call, 2, S().keptOptionByte);
      return SetOK(true);
    case 2: case 3: case 4: case 6: case 7: case 8:
      if (!Expect(call, 2, false)) return;
      // Here a failed read is reported through OK, and the variable keeps its value.
      if (!TbGetPrintOption(r, option, &a, &b, nullptr)) return SetOK(false);
      StoreNumber(call, 2, a);
      return SetOK(true);
    default: return SetOK(false);
  }
}

}  // namespace

// RegisterPrintingCommands calls this, so these commands reach the dispatcher together with the
// other printing commands.
void RegisterPrinterOptionCommands() {
  RegisterCommandRoutine(kCmdSetPrintOption, CmdSetPrintOption);
  RegisterCommandRoutine(kCmdGetPrintOption, CmdGetPrintOption);
  RegisterCommandRoutine(kCmdListPrintOptionValues, CmdListPrintOptionValues);
  RegisterCommandRoutine(kCmdChoosePrinter, CmdChoosePrinter);
  RegisterCommandRoutine(kCmdCurrentPrinterName, CmdCurrentPrinterName);
  RegisterCommandRoutine(kCmdListPrinters, CmdListPrinters);
}
