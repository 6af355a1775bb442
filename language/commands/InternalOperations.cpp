// InternalOperations: the numbers 2049 to 2065 that compiled code calls for what it cannot do
// inline: field access by reference, comparisons (answered as a 16-bit -1, 0 or 1 through the
// result cell), repeated strings, date arithmetic, operators by code, raising an error, group
// membership and single bytes of BLOB fields. Their results go through CurrentCommandResult.
#include "language/commands/InternalOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "language/commands/CommandErrors.h"
#include "language/commands/ShortValueScope.h"
#include "language/core/ApplicationServices.h"
#include "language/core/BinaryOperators.h"
#include "language/core/CommandDispatch.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageNameComparison.h"
#include "language/core/LanguageTask.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/DateArithmetic.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kOpReadField = 2049,
  kOpWriteField = 2050,
  kOpCompareValues = 2051,
  kOpCompareFieldRefs = 2052,
  kOpCompareNames = 2053,
  kOpCompareStringText = 2054,
  kOpCompareTextString = 2055,
  kOpRepeatString = 2056,
  kOpDateDifference = 2057,
  kOpDateMinusDays = 2058,
  kOpDatePlusDays = 2059,
  kOpApplyOperator = 2060,
  kOpShowError = 2061,
  kOpUserInGroup = 2062,
  kOpGetBlobFieldByte = 2064,
  kOpSetBlobFieldByte = 2065,
};

LangValue* Value(const CommandCall& call, int16_t n) {
  if (n >= call.paramCount || !call.params[n]) return nullptr;
  return ParamIsReference(call, n) ? nullptr : ParamValue(call, n);
}

const ValueReference* Field(const CommandCall& call, int16_t n) {
  if (n >= call.paramCount || !call.params[n] || !ParamIsReference(call, n)) return nullptr;
  const ValueReference* ref = ParamReference(call, n);
  return ref->kind == kReferenceField ? ref : nullptr;
}

// The characters of a text, a fixed string or a short string (the values' own reader), never null
// for an empty one; false for any other value.
bool TextCharacters(const LangValue& v, const uint8_t** bytes, int32_t* length) {
  static const uint8_t kNone = 0;
  if (!LangValueText(v, bytes, length)) return false;
  if (!*bytes) *bytes = &kNone;
  return true;
}

void AnswerComparison(int32_t sign) {
  if (CurrentCommandResult)
    *reinterpret_cast<int16_t*>(CurrentCommandResult) = int16_t(sign < 0 ? -1 : (sign > 0 ? 1 : 0));
}

// The language's order answers 1 for after and 2 for before.
void AnswerOrder(int16_t order) { AnswerComparison(order == kCompareEqual ? 0 : (order == kCompareAfter ? 1 : -1)); }

void KeepError(int16_t error) {
  if (error != 0 && PendingRuntimeError() == 0) PendingRuntimeError() = error;
}

void ReadField(const CommandCall& call) {
  const ValueReference* field = Field(call, 0);
  LangValue* target = Value(call, 1);
  if (!field || !target) return;
  int16_t error = 0;
  {
    ShortValueScope keepKind(gKeepKindFlag, 1);
    error = GetFieldReferenceValue(*field, *target);
  }
  KeepError(error);
}

void WriteField(const CommandCall& call) {
  const ValueReference* field = Field(call, 0);
  const LangValue* value = Value(call, 1);
  if (field && value) KeepError(SetFieldReferenceValue(*field, *value));
}

// Two texts in the language's order; other values in their own operators' order.
void CmdCompareTexts(const CommandCall& call) {
  LangValue* a = Value(call, 0);
  LangValue* b = Value(call, 1);
  if (!a || !b) return;
  const uint8_t *ta, *tb;
  int32_t la, lb;
  if (TextCharacters(*a, &ta, &la) && TextCharacters(*b, &tb, &lb)) return AnswerOrder(CompareText(ta, tb, la, lb, true));
  LangValue equal, below;
  ApplyBinaryOperator(*a, *b, kOpEqual, equal, false);
  if (equal.tag == kLangBoolean && equal.boolean) return AnswerComparison(0);
  ApplyBinaryOperator(*a, *b, kOpLess, below, false);
  AnswerComparison(below.tag == kLangBoolean && below.boolean ? -1 : 1);
}

// A reference's 16-bit words: its kind and mark, then its field and its table.
void ReferenceWords(const ValueReference& ref, int16_t words[3]) {
  std::memcpy(&words[0], &ref, sizeof words[0]);
  words[1] = ref.field.field;
  words[2] = ref.field.table;
}

// Two field references: by table, then field, then the kind word, each a signed 16-bit number.
void CmdCompareFieldRefs(const CommandCall& call) {
  if (call.paramCount < 2 || !call.params[0] || !call.params[1] || !ParamIsReference(call, 0) ||
      !ParamIsReference(call, 1))
    return;
  int16_t a[3], b[3];
  ReferenceWords(*ParamReference(call, 0), a);
  ReferenceWords(*ParamReference(call, 1), b);
  for (int word = 2; word >= 0; --word)
    if (a[word] != b[word]) return AnswerComparison(a[word] < b[word] ? -1 : 1);
  AnswerComparison(0);
}

void CmdCompareNames(const CommandCall& call) {
  const LangValue* a = Value(call, 0);
  const LangValue* b = Value(call, 1);
  unsigned char nameA[256], nameB[256];
  if (!a || !b || !GetValueText255(*a, nameA) || !GetValueText255(*b, nameB)) return;
  AnswerOrder(CompareLanguageNames(nameA, nameB));
}

// A fixed string against a text, in the order the parameters give; an empty text answers from the
// fixed string alone.
void CompareFixedAndText(const CommandCall& call, bool fixedFirst) {
  const LangValue* fixed = Value(call, fixedFirst ? 0 : 1);
  const LangValue* text = Value(call, fixedFirst ? 1 : 0);
  const uint8_t *s, *t;
  int32_t ls, lt;
  if (!fixed || !text || text->tag != kLangText || !TextCharacters(*fixed, &s, &ls) || !TextCharacters(*text, &t, &lt))
    return;
  if (lt == 0) return AnswerComparison(ls == 0 ? 0 : (fixedFirst ? 1 : -1));
  AnswerOrder(fixedFirst ? CompareText(s, t, ls, lt, true) : CompareText(t, s, lt, ls, true));
}

void CmdCompareFixedWithText(const CommandCall& call) { CompareFixedAndText(call, true); }
void CmdCompareTextWithFixed(const CommandCall& call) { CompareFixedAndText(call, false); }

bool IsCount(const LangValue* v) { return v && (v->tag == kLangReal || v->tag == kLangLong || v->tag == kLangLong8); }

// The text repeated count times: one parameter is the text, the other the count, in either order.
// A fixed-string result takes the copies that fit its capacity; a text result at most 32,766
// characters.
void CmdRepeatText(const CommandCall& call) {
  constexpr int32_t kMaxRepeatedText = 32766;
  const LangValue* first = Value(call, 0);
  const LangValue* second = Value(call, 1);
  const LangValue* count = IsCount(first) ? first : second;
  const LangValue* text = count == first ? second : first;
  const uint8_t* bytes;
  int32_t length;
  if (!CurrentCommandResult || !count || !text || !TextCharacters(*text, &bytes, &length)) return;
  int32_t n = std::max<int32_t>(ValueToLong(*count), 0);
  LangValue& result = *CurrentCommandResult;
  if (result.tag == kLangFixedString) {
    const int32_t capacity = std::clamp<int32_t>(result.fixed.capacity, 0, 255);
    int32_t at = 0;
    for (int32_t i = 0; i < n && length > 0 && at + length <= capacity; ++i, at += length)
      std::memcpy(result.fixed.string + 1 + at, bytes, size_t(length));
    result.fixed.string[0] = uint8_t(at);
    return;
  }
  if (length == 0) n = 0;
  if (int64_t(n) * length > kMaxRepeatedText) n = kMaxRepeatedText / length;
  TbHandle copies = n > 0 ? NewMemHandle(n * length) : nullptr;
  if (n > 0 && !copies) return KeepError(-108);  // out of memory
  for (int32_t i = 0; i < n; ++i) std::memcpy(*copies + size_t(i) * size_t(length), bytes, size_t(length));
  result.tag = kLangText;  // the slot is the caller's: like the operators, no old value is freed
  result.text = LangTextPayload{int16_t(copies ? n * length : 0), copies};
}

void CmdDateDifference(const CommandCall& call) {
  const LangValue* a = Value(call, 0);
  const LangValue* b = Value(call, 1);
  if (!a || !b || !CurrentCommandResult) return;
  const DateRec da{a->date.day, a->date.month, a->date.year};
  const DateRec db{b->date.day, b->date.month, b->date.year};
  double daysA = 0, daysB = 0;
  DateToDays(da, &daysA);
  DateToDays(db, &daysB);
  const double days = daysA - daysB;
  LangValue& result = *CurrentCommandResult;
  if (result.tag == kLangLong) result.longValue = int32_t(days);
  else if (result.tag == kLangLong8) result.long8 = int64_t(days);
  else {
    result.tag = kLangReal;
    result.real = days;
  }
}

void ShiftDate(const CommandCall& call, uint8_t op) {
  const LangValue* date = Value(call, 0);
  const LangValue* days = Value(call, 1);
  if (!date || !days || !CurrentCommandResult) return;
  KeepError(ApplyDateOperator(*date, double(ValueToLong(*days)), op, *CurrentCommandResult));
}

void CmdDateMinusDays(const CommandCall& call) { ShiftDate(call, kOpSubtract); }
void CmdDatePlusDays(const CommandCall& call) { ShiftDate(call, kOpAdd); }

void ApplyOperatorByCode(const CommandCall& call) {
  LangValue* a = Value(call, 0);
  LangValue* b = Value(call, 1);
  const LangValue* op = Value(call, 2);
  if (!a || !b || !op || !CurrentCommandResult) return;
  KeepError(ApplyBinaryOperator(*a, *b, uint8_t(ValueToLong(*op)), *CurrentCommandResult, false));
}

// Code n is raised (below 1: reported as a system error) unless an error method is installed;
// whatever was pending before stays pending, so the calling code goes on.
void CmdRaiseErrorCode(const CommandCall& call) {
  const LangValue* n = Value(call, 0);
  if (!n) return;
  const int32_t code = ValueToLong(*n);
  const int16_t saved = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (code <= 0) ReportError(0, int16_t(code));
  else if (!CurrentLanguageTask()->errorMethodArmed) RaiseCommandError(int16_t(code));
  PendingRuntimeError() = saved;
}

void UserInGroup(const CommandCall& call) {
  const LangValue* n = Value(call, 0);
  if (!n || !CurrentCommandResult) return;
  CurrentCommandResult->bytes[0] = Installed<ApplicationServices>().isUserInGroup(int16_t(ValueToLong(*n))) ? 1 : 0;
}

// The BLOB of the field in the current record; false when the field cannot be read as one.
bool ReadFieldBlob(const ValueReference& field, LangValue& blob) {
  return GetFieldReferenceValue(field, blob) == 0 && blob.tag == kLangBlob;
}

// The BLOB's bytes and their count; null when it holds none.
uint8_t* BlobBytes(const LangValue& blob, int32_t* size) {
  *size = 0;
  if (!blob.sized.handle || !*blob.sized.handle) return nullptr;
  *size = std::min<int32_t>(std::max<int32_t>(blob.sized.size, 0), TbGetHandleSize(blob.sized.handle));
  return *size > 0 ? reinterpret_cast<uint8_t*>(*blob.sized.handle) : nullptr;
}

// The byte at the index (from 0) into the holder as a long; a field that is no BLOB gives 0, an
// index outside the BLOB leaves the holder as it was.
void CmdGetBlobFieldByte(const CommandCall& call) {
  const ValueReference* field = Field(call, 0);
  LangValue* holder = Value(call, 1);
  const LangValue* index = Value(call, 2);
  if (!holder || !index) return;
  LangValue blob;
  if (!field || !ReadFieldBlob(*field, blob)) {
    DisposeValue(blob);
    DisposeValue(*holder);
    holder->tag = kLangLong;
    holder->longValue = 0;
    return;
  }
  int32_t size = 0;
  const uint8_t* bytes = BlobBytes(blob, &size);
  const int32_t n = ValueToLong(*index);
  if (bytes && n >= 0 && n < size) {
    DisposeValue(*holder);
    holder->tag = kLangLong;
    holder->longValue = bytes[n];
  }
  DisposeValue(blob);
}

// The byte at the index becomes the value's low byte; the BLOB is written back whenever it holds
// data, changed or not.
void CmdSetBlobFieldByte(const CommandCall& call) {
  const ValueReference* field = Field(call, 0);
  const LangValue* value = Value(call, 1);
  const LangValue* index = Value(call, 2);
  if (!field || !value || !index) return;
  LangValue blob;
  if (!ReadFieldBlob(*field, blob)) {
    DisposeValue(blob);
    return;
  }
  int32_t size = 0;
  uint8_t* bytes = BlobBytes(blob, &size);
  if (bytes) {
    const int32_t n = ValueToLong(*index);
    if (n >= 0 && n < size) bytes[n] = uint8_t(ValueToLong(*value) & 0xFF);
    KeepError(SetFieldReferenceValue(*field, blob));
  }
  DisposeValue(blob);
}

}  // namespace

void RunInternalOperation(CommandCall& call, int16_t number) {
  switch (number) {
    case kOpReadField: ReadField(call); break;
    case kOpWriteField: WriteField(call); break;
    case kOpCompareValues: CmdCompareTexts(call); break;
    case kOpCompareFieldRefs: CmdCompareFieldRefs(call); break;
    case kOpCompareNames: CmdCompareNames(call); break;
    case kOpCompareStringText: CmdCompareFixedWithText(call); break;
    case kOpCompareTextString: CmdCompareTextWithFixed(call); break;
    case kOpRepeatString: CmdRepeatText(call); break;
    case kOpDateDifference: CmdDateDifference(call); break;
    case kOpDateMinusDays: CmdDateMinusDays(call); break;
    case kOpDatePlusDays: CmdDatePlusDays(call); break;
    case kOpApplyOperator: ApplyOperatorByCode(call); break;
    case kOpShowError: CmdRaiseErrorCode(call); break;
    case kOpUserInGroup: UserInGroup(call); break;
    case kOpGetBlobFieldByte: CmdGetBlobFieldByte(call); break;
    case kOpSetBlobFieldByte: CmdSetBlobFieldByte(call); break;
    default: break;  // 2063 and the numbers without an operation
  }
}
