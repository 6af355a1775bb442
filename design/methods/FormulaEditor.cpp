// FormulaEditor: the working tokens are the editor's own copy; the text the user types is parsed
// again on each change so that OK is usable exactly when the formula holds no problem. A formula
// document is a 16-bit big-endian length and the text, written under a temporary name and renamed.
#include "design/methods/FormulaEditor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineCheck.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodTexts.h"
#include "language/core/ACommandEnabler.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VText.h"

namespace {

constexpr const char* kFormulaVariable = "vFormula";
constexpr int16_t kTextDelimiterItem = 5;
constexpr int16_t kLoadFailedMessage = 39;
constexpr int16_t kSaveFailedMessage = 40;
constexpr int16_t kSaveNamesList = 31;
constexpr int32_t kLongestFormulaText = 32767;
constexpr int16_t kFileError = -36;

bool IsControlKeyword(uint8_t k) {
  return (k >= kTokenWhile && k <= kTokenEndCase) || (k >= kTokenFor && k <= kTokenUntil);
}

TbHandle Descriptor(int16_t table) { return table > 0 ? TableDescriptor(table) : nullptr; }

std::string PascalText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void ToPascal(const std::string& s, unsigned char* p, size_t limit = 255) {
  p[0] = uint8_t(std::min(s.size(), limit));
  std::memcpy(p + 1, s.data(), p[0]);
}

// The number after the object name's first letter, or -1 when the rest is not a decimal number.
int32_t NameNumber(const unsigned char* name) {
  if (name[0] < 2) return -1;
  int32_t n = 0;
  for (int i = 2; i <= name[0]; ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 10000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

bool SameName(const unsigned char* name, const char* text) {
  return name && name[0] == std::strlen(text) && std::memcmp(name + 1, text, name[0]) == 0;
}

int16_t WriteFormulaFile(const std::string& path, const std::string& text) {
  if (text.size() > size_t(kLongestFormulaText)) return kFileError;
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return kFileError;
  std::vector<uint8_t> bytes{uint8_t(text.size() >> 8), uint8_t(text.size() & 0xFF)};
  bytes.insert(bytes.end(), text.begin(), text.end());
  bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return 0;
  std::remove(temporary.c_str());
  return kFileError;
}

// The text of a formula document; the length is bounded by what the file holds.
int16_t ReadFormulaFile(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kFileError;
  uint8_t head[2];
  int16_t e = 0;
  if (std::fread(head, 1, 2, f) != 2) {
    e = kFileError;
  } else {
    const int16_t length = int16_t((head[0] << 8) | head[1]);
    if (length < 0) {
      e = kFileError;
    } else {
      std::string read(size_t(length), '\0');
      if (std::fread(read.data(), 1, read.size(), f) != read.size()) e = kFileError;
      else text->swap(read);
    }
  }
  std::fclose(f);
  return e;
}

}  // namespace

int16_t CheckFormulaTokens(TbHandle tokens, bool refuseAssignment) {
  if (!tokens || !*tokens) return 0;
  std::vector<uint8_t> kinds;
  int32_t position = 0;
  for (TokenRecord r = ReadRecord(tokens, &position); r.Kind() != kTokenEndOfLine; r = ReadRecord(tokens, &position)) {
    if (r.Kind() == kTokenComment) return 7;
    if (IsControlKeyword(r.Kind())) return 10;
    if (refuseAssignment && r.Kind() == kTokenAssign) return 9;
    kinds.push_back(r.Kind());
  }
  const int16_t item = LineMessage(kinds);
  // Only the formula's messages: a keyword is already refused above.
  return item >= 1 && item <= 10 ? item : 0;
}

TbHandle ParseFormulaText(int16_t table, const std::string& text) {
  VText converted;
  converted.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac);
  std::u16string units;
  for (int32_t i = 1; i <= converted.GetLength(); ++i) units += converted.GetUniChar(i);
  CParser parser;
  parser.Parse(Descriptor(table), VSharedUniString(units.data(), int32_t(units.size())), false,
               GetCommandEnabler());
  if (parser.LineTooLong()) return nullptr;
  return parser.TakeStream();
}

std::string FormulaText(int16_t table, TbHandle tokens) {
  if (!tokens || !*tokens || TbGetHandleSize(tokens) < kLineHeadSize) return std::string();
  CTokens2Text writer(tokens, Descriptor(table));
  VSharedUniString styled;
  writer.GetText(styled);
  return PlainMacText(styled);
}

ADialEditCalc::ADialEditCalc(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave,
                             uint32_t fileType, bool acceptSubfields)
    : ADialQ9("Calc Editor"),
      fTable(table),
      fCallerTokens(callerTokens),
      fKind(kind),
      fAllowLoadSave(allowLoadSave),
      fFileType(fileType),
      fAcceptSubfields(acceptSubfields) {
  if (callerTokens && *callerTokens && TbGetHandleSize(callerTokens) >= kLineHeadSize) {
    fTokens = callerTokens;
    if (TbHandToHand(&fTokens) != 0) fTokens = nullptr;
  }
}

ADialEditCalc::~ADialEditCalc() {
  Close();
  if (fTokens) TbDisposeHandle(fTokens);
}

void ADialEditCalc::BeforeOpen() {
  DialogContext* c = GetContext();
  SetDialogVariableLong(c, "ope_type", fKind);
  SetDialogVariableLong(c, "acceptSubfields", fAcceptSubfields ? 1 : 0);
  SetDialogVariableLong(c, "nfe_table", fTable);
  ShowFormula();
}

void ADialEditCalc::AfterOpen() {
  if (!fAllowLoadSave) {
    EnableObject("bLoad", false);
    EnableObject("bSave", false);
  }
  Validate(false);
}

void ADialEditCalc::ShowFormula() {
  SetDialogVariableString(GetContext(), kFormulaVariable, FormulaText(fTable, fTokens));
}

void ADialEditCalc::Validate(bool fromVariable) {
  DialogContext* c = GetContext();
  std::string text;
  unsigned char typed[256];
  if (fromVariable) {
    text = DialogVariableString(c, kFormulaVariable);
  } else if (GetObjectText(kFormulaVariable, typed)) {
    text = PascalText(typed);
  } else {
    text = DialogVariableString(c, kFormulaVariable);
  }
  TbHandle parsed = ParseFormulaText(fTable, text);
  if (fTokens) TbDisposeHandle(fTokens);
  fTokens = parsed;
  if (fromVariable) ShowFormula();
  // A text that does not fit in one line is refused as untokenised.
  const int16_t item = fTokens ? CheckFormulaTokens(fTokens, fKind == 0) : (text.empty() ? 0 : 8);
  unsigned char message[256] = {0};
  if (item > 0) TbGetIndString(message, kLineMessagesList, item);
  SetDialogVariableText(c, "vMessage", message);
  fHasMessage = item > 0;
  EnableObject("bOK", !fHasMessage);
}

void ADialEditCalc::InsertText(const std::string& insert) {
  DialogContext* c = GetContext();
  unsigned char typed[256];
  std::string text = GetObjectText(kFormulaVariable, typed) ? PascalText(typed) : DialogVariableString(c, kFormulaVariable);
  if (text.size() + insert.size() > size_t(kLongestFormulaText)) return;
  text += insert;
  SetDialogVariableString(c, kFormulaVariable, text);
}

bool ADialEditCalc::HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                                      bool enabledActive) {
  ADialQ9::HandleDialogEvent(event, objectName, kind, enabledActive);
  if (kind == kEventKeyKind && SameName(objectName, kFormulaVariable)) Validate(false);
  return true;
}

int32_t ADialEditCalc::HandleObject(int16_t, const unsigned char* name, bool, bool* ended) {
  if (IsEventObject("bCancel")) return 0;
  if (!IsEventObject("bOK")) {
    ObjectEvent(name);
    *ended = false;
  }
  Validate(true);
  // OK with a problem left (typed after the last check) keeps the dialog open.
  if (IsEventObject("bOK") && fHasMessage) *ended = false;
  return 1;
}

void ADialEditCalc::ObjectEvent(const unsigned char* name) {
  if (!name || name[0] == 0) return;
  const int32_t n = NameNumber(name);
  if ((name[1] == 'a' || name[1] == 'd') && n >= 0) {
    const TokenRecord token = name[1] == 'a' ? SimpleToken(uint8_t(n)) : OperatorToken(uint8_t(n));
    if (name[1] == 'a' && n > kTokenNamedConstant) return;
    CTokens2Text writer(Descriptor(fTable));
    VSharedUniString styled;
    writer.WriteToken(styled, token);
    std::string text = PlainMacText(styled);
    if (text.size() > 255) text.resize(255);
    InsertText(text);
  } else if (SameName(name, "bGuillemet")) {
    unsigned char delimiter[256];
    TbGetIndString(delimiter, kSymbolsList, kTextDelimiterItem);
    InsertText(PascalText(delimiter));
  } else if (SameName(name, "bLoad")) {
    LoadFormula();
  } else if (SameName(name, "bSave")) {
    SaveFormula();
  }
}

void ADialEditCalc::AfterEnd(bool cancelled) {
  if (cancelled || !fTokens || !fCallerTokens) return;
  const int32_t size = TbGetHandleSize(fTokens);
  TbSetHandleSize(fCallerTokens, size);
  if (TbMemError() != 0 || TbGetHandleSize(fCallerTokens) != size) return;
  std::memcpy(*fCallerTokens, *fTokens, size_t(size));
}

void ADialEditCalc::LoadFormula() {
  unsigned char path[256] = {0};
  if (ChooseDocumentToOpen(path, fFileType, false, nullptr, nullptr, true) != 0 || path[0] == 0) return;
  std::string text;
  if (const int16_t e = ReadFormulaFile(PascalText(path), &text); e != 0) {
    unsigned char name[256];
    ToPascal(PascalText(path).substr(PascalText(path).find_last_of('/') + 1), name);
    ReportFileError(kLoadFailedMessage, e, name);
    return;
  }
  SetDialogVariableString(GetContext(), kFormulaVariable, text);
}

void ADialEditCalc::SaveFormula() {
  const std::string text = DialogVariableString(GetContext(), kFormulaVariable);
  unsigned char path[256];
  ToPascal(fLastSaveName, path, 63);
  unsigned char proposed[256];
  TbGetIndString(proposed, kSaveNamesList, 1);
  int16_t result = 0;
  if (ChooseDocumentToSave(path, proposed, true, fFileType, false, nullptr, false, &result) != 0 || path[0] == 0)
    return;
  fLastSaveName = PascalText(path).substr(0, 63);
  if (const int16_t e = WriteFormulaFile(PascalText(path), text); e != 0) {
    unsigned char name[256];
    ToPascal(PascalText(path).substr(PascalText(path).find_last_of('/') + 1), name);
    ReportFileError(kSaveFailedMessage, e, name);
  }
}

bool EditFormula(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave, uint32_t fileType,
                 bool acceptSubfields) {
  ADialEditCalc dialog(table, callerTokens, kind, allowLoadSave, fileType, acceptSubfields);
  return dialog.DoModal() != 0;
}

bool EditFormulaText(int16_t table, TbHandle text) {
  if (!text) return false;
  if (table == 0) table = CurrentLanguageTask()->defaultTable;
  std::string source;
  if (*text && TbGetHandleSize(text) > 0) source.assign(*text, size_t(TbGetHandleSize(text)));
  TbHandle tokens = ParseFormulaText(table, source);
  if (!tokens) tokens = NewLineStream();
  if (!tokens) return false;
  const bool accepted = EditFormula(table, tokens, 3, true, kFormulaFileType, true);
  if (accepted) {
    const std::string result = FormulaText(table, tokens);
    TbSetHandleSize(text, int32_t(result.size()));
    if (TbMemError() == 0 && TbGetHandleSize(text) == int32_t(result.size()) && !result.empty())
      std::memcpy(*text, result.data(), result.size());
  }
  TbDisposeHandle(tokens);
  return accepted;
}
