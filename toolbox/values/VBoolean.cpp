/*
 * Converts between a stored 0 or 1 byte and the other value types, with nonzero input becoming
 * true. Setters for plain C++ types go through Store, while those taking a value or stream use Put
 * and, for values, set the null flag from the source themselves.
 */
#include "toolbox/values/VBoolean.h"

#include "toolbox/values/VString.h"

VValue* VBoolInMem::Clone() const { return new VBoolean(Value()); }

int32_t VBoolInMem::GetValueKind() const { return kValueBoolean; }

bool VBoolInMem::GetBoolean(int32_t) const { return Value(); }

int16_t VBoolInMem::GetWord(int32_t) const { return Value() ? 1 : 0; }

int32_t VBoolInMem::GetLong(int32_t) const { return Value() ? 1 : 0; }

int64_t VBoolInMem::GetLong8(int32_t) const { return Value() ? 1 : 0; }

int32_t VBoolInMem::GetHour(int32_t) const { return Value() ? 1 : 0; }

double VBoolInMem::GetReal(int32_t) const { return Value() ? 1.0 : 0.0; }

// Hands over a number, whereas GetValue hands over a Boolean, so the destination's own FromLong or
// FromBoolean decides the result.
void VBoolInMem::CopyToValue(VValue& destination, int32_t) const { destination.FromLong(Value() ? 1 : 0); }

void VBoolInMem::GetString(VString& destination, const VString* format, int32_t) const {
  destination.FromBoolean(Value());
  if (format && format->GetLength() > 0) destination.ApplyAlphaFormat(*format);
}

void VBoolInMem::GetValue(VValue& destination, int32_t) const { destination.FromBoolean(Value()); }

void VBoolInMem::FromBoolean(bool value, int32_t) { Store(value ? 1 : 0); }

void VBoolInMem::FromWord(int16_t value, int32_t) { Store(value != 0); }

void VBoolInMem::FromLong(int32_t value, int32_t) { Store(value != 0); }

void VBoolInMem::FromLong8(int64_t value, int32_t) { Store(value != 0); }

void VBoolInMem::FromHour(int32_t seconds, int32_t) { Store(seconds != 0); }

void VBoolInMem::FromReal(double value, int32_t) { Store(value != 0.0); }

void VBoolInMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  // A null source leaves the stored byte alone, unlike FromValue, which stores a reading in either
  // case.
  if (!source.IsNull()) Put(source.GetLong() != 0);
}

// A Boolean takes the string's reading even from a null string.
void VBoolInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  Put(source.GetBoolean());
}

void VBoolInMem::FromValue(const VValue& source, int32_t) {
  Put(source.GetBoolean());
  SetNull(source.IsNull());
}

int32_t VBoolInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  // False sorts before true, and the other side is reduced to a Boolean first.
  return CompareScalars<int>(Value(), other.GetBoolean());
}

int32_t VBoolInMem::ReadFromStream(VStream& stream, int32_t) {
  // Reads just the word, so a kind written by WriteToStream must already have been consumed. The
  // value is stored before the error is checked.
  int16_t word = stream.GetWord();
  Put(word != 0);
  return stream.GetError();
}

int32_t VBoolInMem::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKind(stream, tag);
  stream.PutWord(Value() ? 1 : 0);
  return stream.GetError();
}

// The flag goes through SetNull, so that Touch sees it, before the value is stored.
VBoolean::VBoolean(bool value) : VBoolInMem(&fStorage, false) {
  // The storage initializer runs after the base constructor, so the value has to be set in this
  // body.
  SetNull(false);
  fStorage = value ? 1 : 0;
}

// Carries over the value but not the null flag.
VBoolean::VBoolean(const VBoolean& other) : VBoolean(other.Value()) {}
