// VEngineObject: a field reference or a formula of the language that the toolbox stores, shows as
// text and evaluates through the engine. A formula is kept in the engine's tokenised form; the
// stored form starts with the tag '5OBJ' ('QOBJ', an older form, is read only).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VStream;
class VValue;

class VEngineObject : public VObject {
 public:
  // A formula from its text; no formula when the engine does not parse it.
  explicit VEngineObject(const VString& formula);
  // A field reference; numbers as the user sees the structure are turned into real ones.
  VEngineObject(int16_t table, int16_t field, bool userNumbers);
  // Adopts a tokenised formula, converted from the other byte order when swap is set.
  VEngineObject(TbHandle formula, bool swap);
  // Read from the stored form in memory or in a stream.
  VEngineObject(const void* data, int32_t size);
  explicit VEngineObject(VStream& stream);
  ~VEngineObject() override;
  VEngineObject(const VEngineObject&) = delete;
  VEngineObject& operator=(const VEngineObject&) = delete;

  // The display text: "[table]field" in the user's names for a field reference, the formula's
  // text otherwise; empty when the engine gives neither.
  void UpdateText();
  // A new value owned by the caller with the display format applied, or null when the formula
  // fails, the field cannot be read or there is neither.
  VValue* Evaluate(bool consume);
  // Runs the formula as a statement in the current process.
  void Execute();
  // The stored form in a new handle owned by the caller, or null.
  TbHandle SaveToNewHandle() const;

  int32_t ReadFromStream(VStream& stream, int32_t tag = 0) override;
  int32_t WriteToStream(VStream& stream, int32_t tag = 0) const override;

  void GetFieldReference(int16_t* table, int16_t* field) const;
  void GetText(VString& value) const;
  void GetFormat(VString& value) const;
  void SetFormat(const VString& value);
  int32_t GetDateFormat() const { return fDateFormat; }
  void SetDateFormat(int32_t format) { fDateFormat = format; }
  int32_t GetTimeFormat() const { return fTimeFormat; }
  void SetTimeFormat(int32_t format) { fTimeFormat = format; }
  TbHandle GetFormula() const { return fFormula; }
  // Real table and field numbers; a field reference replaces no formula by itself.
  void SetFieldReference(int16_t table, int16_t field) {
    fTable = table;
    fField = field;
  }
  // Takes the tokenised formula (null for none), freeing the one held.
  void AdoptFormula(TbHandle formula);
  // Lets the user change the field or formula and its format in the window framework's dialog:
  // true when accepted (the object has then been changed in place).
  bool Edit();

 private:
  void Clear();
  VValue* Formatted(VValue* value) const;

  int16_t fTable = 0;
  int16_t fField = 0;
  VStr<255> fText;
  VStr<255> fFormat;
  TbHandle fFormula = nullptr;
  int32_t fDateFormat = 0;
  int32_t fTimeFormat = 0;
};
