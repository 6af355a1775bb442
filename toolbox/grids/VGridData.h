// The data of a grid column: VGridData is the abstract source, VGridVarData the one bound to an array
// variable of the language by scope and name. Nothing of the array is kept but its element count and a
// stamp of what was last seen: every read looks the variable up again, so the form's methods and the
// grid always see the same array. The variable is reached through the engine's variable bridge.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VGridFormat;
class VStream;
class VString;
class VValue;

// Every object bound to a variable: the variable data and the column header.
class VGridVarObject {
 public:
  virtual ~VGridVarObject() = default;
  // The 32-byte length-prefixed name and the scope, then EnsureVariable.
  virtual void SetVariable(const unsigned char* name, int32_t scope) = 0;
  // Makes the bound variable when it is still undefined.
  virtual void EnsureVariable() = 0;
};

class VGridData : public VObject {
 public:
  ~VGridData() override = default;
  virtual bool IsVariableData() const { return false; }
  virtual bool InsertElements(int32_t position, int32_t count) = 0;
  virtual bool DeleteElements(int32_t position, int32_t count) = 0;
  virtual void CopyFrom(const VGridData& other) { fElementCount = other.fElementCount; }
  virtual int32_t GetCachedCount() const { return fElementCount; }
  virtual int32_t GetValueKind() const = 0;
  virtual int32_t GetElementType() const = 0;
  // True when the data changed since the last call.
  virtual bool Refresh() = 0;
  virtual void SetCurrentElement(int32_t) {}
  virtual int32_t GetCurrentElement() const { return -1; }
  // The element as the cell shows it, through the column's format; empty outside 0 to the count.
  virtual void GetElementText(int32_t row, const VGridFormat& format, VString& text) const = 0;
  // Stores a text typed in a cell into the element, converted to the array's kind; false when it cannot.
  virtual bool SetElementText(int32_t row, const VString& text) = 0;
  // The element as a value of its own kind (an empty value outside 0 to the count or for an array
  // of no grid kind); writing converts the value to the array's kind, a null value being an empty one.
  virtual std::unique_ptr<VValue> GetElementValue(int32_t row) const = 0;
  virtual void SetElementValue(int32_t row, const VValue* value) = 0;

 protected:
  int32_t fElementCount = 0;
  int64_t changeStamp = -1;
};

class VGridVarData : public VGridData, public VGridVarObject {
 public:
  enum : int32_t { kScopeLocal = 0, kScopeProcess = 1, kScopeInterprocess = 2, kScopeNone = 10 };
  enum : uint8_t {
    kDataUnset = 0,
    kDataAlpha = 1,
    kDataText = 2,
    kDataNumber = 3,
    kDataDate = 4,
    kDataTime = 5,
    kDataPicture = 6,
    kDataBoolean = 7,
  };
  static constexpr int32_t kMostNameLength = 31;

  VGridVarData() = default;
  VGridVarData(const VString& name, int32_t defaultScope) { SetName(name, defaultScope); }

  // The name as the form gives it: with default scope 10 its prefix gives the scope ("<>" or the lozenge
  // interprocess, "$" local, none process) and is removed; else it is taken whole. A longer name is cut
  // to 31 characters. The resolved name used for the lookup is not touched.
  void SetName(const VString& name, int32_t defaultScope);
  void GetName(VString& name) const;  // "<>" in front of an interprocess name
  void GetNameText(VString& name) const { name = nameText; }
  int32_t GetScope() const { return fScope; }
  void SetDataKind(uint8_t kind) { fDataKind = kind; }
  uint8_t GetDataKind() const { return fDataKind; }
  void SetResolvedName(const unsigned char* bytes, int32_t length);
  void GetResolvedName(unsigned char* buffer, int32_t length) const;
  // The resolved name taken from the name text, as a database that is not compiled gives it.
  void ResolveFromNameText();
  bool HasResolvedName() const { return fResolvedName[0] != 0; }
  // The form whose variables the array is read among (GridVariableServices); null: the running process's.
  void SetVariableOwner(void* owner) { fOwner = owner; }

  // The variable's value, shallow: the handles stay the variable's. Undefined (tag 5) when absent.
  bool ReadArray(LangValue& value) const;
  // Stores the value back, its handles becoming the variable's.
  bool WriteArray(const LangValue& value) const;
  int32_t GetArrayType() const;
  int32_t GetElementCount() const;
  bool ResizeArray(int32_t count);
  // An undefined variable becomes an empty array of the kind dataKind names.
  void EnsureVariable() override;
  // A variable that is not an array of the type becomes an empty one (its contents are lost).
  void EnsureArrayType(uint8_t type);
  int32_t GetLongElement(int32_t n) const;
  void SetLongElement(int32_t n, int32_t value);
  bool GetBooleanElement(int32_t n) const;
  void SetBooleanElement(int32_t n, bool on);

  bool IsVariableData() const override { return true; }
  bool InsertElements(int32_t position, int32_t count) override;
  bool DeleteElements(int32_t position, int32_t count) override;
  void CopyFrom(const VGridData& other) override;
  int32_t GetValueKind() const override;
  int32_t GetElementType() const override;
  bool Refresh() override;
  void SetCurrentElement(int32_t n) override;
  int32_t GetCurrentElement() const override;
  void GetElementText(int32_t row, const VGridFormat& format, VString& text) const override;
  bool SetElementText(int32_t row, const VString& text) override;
  std::unique_ptr<VValue> GetElementValue(int32_t row) const override;
  void SetElementValue(int32_t row, const VValue* value) override;
  void SetVariable(const unsigned char* name, int32_t scope) override;

  // 'GVDT', the name, the scope and dataKind; reading starts after the code, which the caller read.
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;

 private:
  VStr<kMostNameLength> nameText;
  int32_t fScope = kScopeNone;
  uint8_t fDataKind = kDataAlpha;
  unsigned char fResolvedName[32] = {0};
  void* fOwner = nullptr;
};

// A variable name as given (at most 31 characters kept) into its bare name and scope: with scope 10 the
// prefix decides ("<>" or the lozenge interprocess, "$" local, none process) and is removed; with another
// scope the name is taken whole and that scope is the answer.
int32_t ParseVariableName(VString& bare, const VString& name, int32_t scope);

// The empty array of a type (14 to 22; another type gives a text array) in value, whose old contents are
// the caller's to free.
void MakeEmptyGridArray(LangValue& value, uint8_t type);
