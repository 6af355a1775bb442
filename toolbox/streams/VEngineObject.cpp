/*
 * Turns a field reference or a tokenised formula into display text, a value or a stored form
 * through calls to the engine. The constructors and ReadFromStream set the field numbers or the
 * formula handle, and UpdateText then caches the text that GetText answers. With both field
 * numbers above 0 the field wins over a formula for text and value, while Execute looks at the
 * formula alone. SetFieldReference and AdoptFormula leave the cached text as it was until
 * UpdateText runs. The object owns its formula handle, which Clear or the adoption of another
 * frees.
 */
#include "toolbox/streams/VEngineObject.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/EngineObjectEditServices.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kTag = 0x354F424A;     // '5OBJ'
constexpr int32_t kOldTag = 0x514F424A;  // 'QOBJ'
// The structure's numbers as the user sees them and back, when the language set titles.
constexpr int16_t kSelVirtualToRealField = 303;
constexpr int16_t kSelRealToVirtualField = 383;
// An old form's one format number: dates from 100, times from 200.
constexpr int16_t kOldDateFormats = 100;
constexpr int16_t kOldTimeFormats = 200;
// The ranges hold 99 numbers, so 100 to 198 are dates and 200 to 298 are times; 199 is neither.
constexpr int16_t kOldFormatRange = 99;

int32_t Reversed(int32_t tag) { return int32_t(__builtin_bswap32(uint32_t(tag))); }

// The block goes in by value: the caller's copy keeps what it sent, and the engine's answers are
// in the returned one. The callback takes selectors negated, so 303 is sent as -303.
EngineBlock Call(int16_t selector, EngineBlock block = EngineBlock()) {
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block;
}

bool TitlesAreSet() { return Call(kSelHasVirtualStructure).first != 0; }

// The numbers converted by the selector in place; left as they are on error.
void ConvertNumbers(int16_t selector, int16_t* table, int16_t* field) {
  EngineBlock block;
  block.table = *table;
  block.field = *field;
  block = Call(selector, block);
  if (block.error != 0) return;
  *table = block.table;
  *field = block.field;
}

// The handle is converted in place; the answer is not looked at, so the caller goes on with the
// same handle.
void SwapFormula(TbHandle formula) {
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(formula);
  Call(kSelSwapTokenisedCode, block);
}

// A Boolean's text by a format "true text;false text" (with no ";", true takes it all).
void BooleanText(bool value, const VString& format, VString& text) {
  // With "Yes;No" the semicolon is at 4 of 6 characters: true deletes 3 characters from 4 and
  // leaves "Yes", false deletes the first 4 and leaves "No". With "Yes" alone, false gives an
  // empty text.
  text.AssignString(format);
  const int32_t length = text.GetLength();
  const int32_t semicolon = text.FindChar(u';', 1);  // from 1, 0 when none
  if (semicolon == 0) {
    if (!value) text.DeleteChars(1, length);
  } else if (value) {
    text.DeleteChars(semicolon, length - semicolon + 1);
  } else {
    text.DeleteChars(1, semicolon);
  }
}

}  // namespace

VEngineObject::VEngineObject(const VString& formula) {
  // This handle carries the source text to the engine and is disposed here; the tokenised formula
  // comes back as another handle, which the object owns.
  TbHandle text = TbNewHandle(0);
  if (text) {
    formula.ToHandle(text, kCharSetMac, false);
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(text);
    fFormula = reinterpret_cast<TbHandle>(Call(kSelTokenizeText, block).first);
    TbDisposeHandle(text);
  }
  UpdateText();
}

VEngineObject::VEngineObject(int16_t table, int16_t field, bool userNumbers) : fTable(table), fField(field) {
  // The members hold real numbers from here on; UpdateText converts copies back to the user's
  // numbers for display.
  if (userNumbers && TitlesAreSet()) ConvertNumbers(kSelVirtualToRealField, &fTable, &fField);
  UpdateText();
}

VEngineObject::VEngineObject(TbHandle formula, bool swap) : fFormula(formula) {
  if (swap && fFormula) SwapFormula(fFormula);
  UpdateText();
}

// A stream that does not open leaves an empty object with the members' default values. The data is
// needed during construction only, because the formula is read into a handle of its own.
VEngineObject::VEngineObject(const void* data, int32_t size) {
  VPtrStream stream(data, size);
  if (stream.OpenReading() != 0) return;
  ReadFromStream(stream);
  stream.CloseReading();
}

VEngineObject::VEngineObject(VStream& stream) { ReadFromStream(stream); }

VEngineObject::~VEngineObject() { Clear(); }

void VEngineObject::Clear() {
  if (fFormula) TbDisposeHandle(fFormula);
  fFormula = nullptr;
  fTable = fField = 0;
  fDateFormat = fTimeFormat = 0;
  fText.Clear();
  fFormat.Clear();
}

void VEngineObject::UpdateText() {
  fText.Clear();
  if (fTable > 0 && fField > 0) {
    // Copies are converted, because fTable and fField must stay real numbers for Evaluate and
    // WriteToStream.
    int16_t table = fTable, field = fField;
    if (TitlesAreSet()) ConvertNumbers(kSelRealToVirtualField, &table, &field);
    VEngine::GetQualifiedFieldName(fText, table, field);
    return;
  }
  if (!fFormula) return;
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(fFormula);
  block = Call(kSelFormulaToText, block);
  TbHandle text = reinterpret_cast<TbHandle>(block.handle);
  if (block.error == 0 && text && *text) fText.FromChars(*text, 0, TbGetHandleSize(text), kCharSetMac);
  // The engine's text handle is ours to free, also when it reported an error along with it.
  if (text) TbDisposeHandle(text);
}

// The consume flag reaches the field branch only; a formula is evaluated the same way with either
// setting.
VValue* VEngineObject::Evaluate(bool consume) {
  VValue* value = nullptr;
  if (fTable > 0 && fField > 0) {
    value = VEngine::GetFieldValue(fTable, fField, false, consume);
  } else if (fFormula) {
    LangValue result;
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(fFormula);
    // The engine writes its result through this pointer, so the LangValue must outlive the call.
    block.first = reinterpret_cast<intptr_t>(&result);
    block = Call(kSelEvaluateCode, block);
    if (block.error != 0) {
      DisposeValue(result);
      return nullptr;
    }
    value = VEngine::LangValueToValue(result, false, true);
    VEngine::ReleaseLangValue(result);
  }
  // Formatted takes over the value: it hands back the same object or deletes it and answers a text
  // instead.
  return value ? Formatted(value) : nullptr;
}

// The value, or a new text in its place by the display format.
VValue* VEngineObject::Formatted(VValue* value) const {
  const int32_t kind = value->GetValueKind();
  // Kinds outside the range from Boolean to string pass through unformatted.
  if (kind < kValueBoolean || kind > kValueString) return value;
  const bool noFormat = fFormat.GetLength() == 0;
  if (kind == kValueString) {
    // A string is formatted in place, so the caller gets the same object back.
    if (!noFormat) static_cast<VString*>(value)->ApplyAlphaFormat(fFormat);
    return value;
  }
  auto* text = new VStr<255>;
  // One length byte and up to 255 characters, as a Pascal string needs.
  unsigned char chars[256] = {0};
  switch (kind) {
    case kValueBoolean:
      if (noFormat) {
        value->GetString(*text);
      } else {
        BooleanText(value->GetBoolean(), fFormat, *text);
      }
      break;
    case kValueHour:
      // Times and dates become text even without a format string, since their formats are the
      // numbers fTimeFormat and fDateFormat.
      FormatTime(value->GetHour(), chars, int16_t(fTimeFormat));
      text->FromPString(chars, kCharSetMac);
      break;
    case kValueDate: {
      DateRec date{};
      value->GetDate(&date);
      FormatDate(date, chars, int16_t(fDateFormat));
      text->FromPString(chars, kCharSetMac);
      break;
    }
    default:
      // For the remaining kinds in the range, no format means that the value keeps its own kind;
      // the text made in advance is dropped.
      if (noFormat) {
        delete text;
        return value;
      }
      value->GetString(*text, &fFormat);
      break;
  }
  delete value;
  return text;
}

void VEngineObject::Execute() {
  if (!fFormula) return;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(fFormula);
  Call(kSelExecuteCode, block);
}

// The stream fills h through its address, so h may already be set when opening or closing fails
// and is then disposed here.
TbHandle VEngineObject::SaveToNewHandle() const {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  if (stream.OpenWriting() != 0) {
    if (h) TbDisposeHandle(h);
    return nullptr;
  }
  WriteToStream(stream);
  if (stream.CloseWriting(true) != 0) {
    if (h) TbDisposeHandle(h);
    return nullptr;
  }
  return h;
}

int32_t VEngineObject::ReadFromStream(VStream& stream, int32_t) {
  Clear();
  int32_t tag = stream.GetLong();
  bool swap = false;
  // A tag that reads backwards shows that the data was written in the other byte order. The stream
  // is switched before the next read, so that the numbers, the format and the formula's length
  // come out right.
  if (tag == Reversed(kOldTag) || tag == Reversed(kTag)) {
    int16_t streamOrder = 0, hostOrder = 0;
    stream.GetByteOrder(&streamOrder, &hostOrder);
    stream.SetByteOrder(streamOrder == kByteOrderBigEndian ? kByteOrderLittleEndian : kByteOrderBigEndian,
                        kKeepByteOrder);
    tag = Reversed(tag);
    swap = true;
  }
  // An unknown tag leaves the object empty, as Clear made it, and the answer is just the stream's
  // own error state.
  if (tag != kOldTag && tag != kTag) return stream.GetError();
  fTable = stream.GetWord();
  fField = stream.GetWord();
  if (tag == kOldTag) {
    const int16_t number = stream.GetWord();
    // The old form has one word where the new one has two format bytes: 103 gives date format 3,
    // 205 gives time format 5, and a number outside both ranges leaves both at 0.
    if (number >= kOldDateFormats && number < kOldDateFormats + kOldFormatRange) fDateFormat = number - kOldDateFormats;
    if (number >= kOldTimeFormats && number < kOldTimeFormats + kOldFormatRange) fTimeFormat = number - kOldTimeFormats;
  } else {
    fDateFormat = stream.GetByte();
    fTimeFormat = stream.GetByte();
  }
  fFormat.ReadFromStream(stream, 0);
  const int32_t size = stream.GetLong();
  // The length comes from the stored data, so it must be positive and pass CanHold before a handle
  // of that size is allocated.
  if (stream.GetError() == 0 && size > 0 && stream.CanHold(size, 1)) {
    fFormula = TbNewHandle(size);
    int32_t count = size;
    // GetData puts the number of bytes read into count. A short read drops the formula, so a
    // partial one is not kept; the field numbers and formats read before it stay.
    if (!fFormula || stream.GetData(*fFormula, &count) != 0 || count != size) {
      if (fFormula) TbDisposeHandle(fFormula);
      fFormula = nullptr;
    } else if (swap) {
      // The formula was read as raw bytes, which the stream's byte order does not touch, so the
      // engine has to convert it.
      SwapFormula(fFormula);
    }
  }
  // The text is not part of the stored form; it is rebuilt so that it follows the engine's present
  // names.
  UpdateText();
  return stream.GetError();
}

// The order must match the '5OBJ' branch of ReadFromStream. Each format is stored as one byte, so
// only its low eight bits are written. No formula is written as length 0.
int32_t VEngineObject::WriteToStream(VStream& stream, int32_t) const {
  stream.PutLong(kTag).PutWord(fTable).PutWord(fField);
  stream.PutByte(uint8_t(fDateFormat)).PutByte(uint8_t(fTimeFormat));
  fFormat.WriteToStream(stream, 0);
  const int32_t size = fFormula ? TbGetHandleSize(fFormula) : 0;
  stream.PutLong(size);
  if (size > 0) stream.PutData(*fFormula, size);
  return stream.GetError();
}

void VEngineObject::GetFieldReference(int16_t* table, int16_t* field) const {
  *table = fTable;
  *field = fField;
}

// Adopting the handle already held frees nothing. A field reference still set keeps precedence in
// Evaluate, so it must be zeroed for the new formula to count there.
void VEngineObject::AdoptFormula(TbHandle formula) {
  if (fFormula && fFormula != formula) TbDisposeHandle(fFormula);
  fFormula = formula;
}

bool VEngineObject::Edit() { return Installed<EngineObjectEditServices>().edit(*this); }

void VEngineObject::GetText(VString& value) const { value.AssignString(fText); }
void VEngineObject::GetFormat(VString& value) const { value.AssignString(fFormat); }
void VEngineObject::SetFormat(const VString& value) { fFormat.AssignString(value); }

// For "Total {1+2} x" the braces are at 7 and 11, the formula is "1+2" and the result 3; with
// remove set, 5 characters from 7 go. The answer is -1 without a brace pair in order and 0 when
// the formula gives no value.
int32_t VEngine::EvaluateBracedFormula(VString& text, bool remove) {
  const int32_t open = text.FindChar(u'{', 1);
  const int32_t close = text.FindChar(u'}', 1);
  if (open == 0 || close == 0 || close < open) return -1;
  VText formula(text);
  // The tail goes first, because deleting the head would shift the position of the closing brace.
  formula.DeleteChars(close, formula.GetLength() - close + 1);
  formula.DeleteChars(1, open);
  VEngineObject object(formula);
  VValue* value = object.Evaluate(true);
  const int32_t result = value ? value->GetLong() : 0;
  delete value;
  if (remove) text.DeleteChars(open, close - open + 1);
  return result;
}
