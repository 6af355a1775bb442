// VPointer: the value of the language's pointer kind (13): a pointer to a variable (its scope, name
// and element), to a table or to a field, held as the engine's pointer record and its type. A
// pointer by name is parsed by the engine; a name the engine cannot parse gives a nil pointer.
#pragma once

#include <cstdint>

#include "toolbox/values/EnginePointerRecord.h"
#include "toolbox/values/VValue.h"

class VString;

enum : int16_t {
  kPointerKindNil = 0,
  kPointerKindVariable = 1,
  kPointerKindTable = 2,
  kPointerKindField = 3,
};

constexpr int16_t kScopeInterprocess = 2;

class VPointer : public VValueSingle {
 public:
  VPointer();  // nil
  VPointer(const VPointer& other);
  VPointer(const EnginePointerRecord& record, int16_t type);
  explicit VPointer(int16_t table);
  VPointer(int16_t table, int16_t field);
  // A name of at most 31 characters without braces, the element (-1 for none) and the scope.
  VPointer(const VString& name, int32_t element, int16_t scope);
  VPointer(const unsigned char* name, int32_t element, int16_t scope);

  VValue* Clone() const override { return new VPointer(*this); }
  bool IsConvertible() const override { return false; }
  int32_t GetValueKind() const override { return 13; }
  int32_t CompareTo(const VValue&, int32_t = 0, int32_t = -1) const override { return -1000; }

  // After the value interface.
  virtual int16_t GetPointerKind() const;

  // A new block of the memory manager: the 40-byte record, then the type.
  TbHandle ToHandle() const;
  const EnginePointerRecord& GetRecord() const { return fRecord; }
  int16_t GetType() const { return fType; }

  static bool RecordsEqual(const EnginePointerRecord& a, const EnginePointerRecord& b);

 private:
  void ParseName(const unsigned char* name, int32_t element, int16_t scope);

  EnginePointerRecord fRecord{};
  int16_t fType = 0;
};
