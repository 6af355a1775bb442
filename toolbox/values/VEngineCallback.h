// VEngineCallback: a project method of the application called by name with toolbox values as its
// parameters; the method's number is looked up once and kept until the name changes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VValue;

class VEngineCallback : public VObject {
 public:
  VEngineCallback() = default;
  explicit VEngineCallback(const VString& name);
  void SetName(const VString& name);
  void CopyFrom(const VEngineCallback& other);

  // The method's result as a new value owned by the caller; null when the method is not found or
  // gave nothing convertible.
  VValue* Call(std::span<const VValue* const> values);
  // The same without reading the result; false when the method is not found.
  bool CallWithoutResult(std::span<const VValue* const> values);
  // The values are handed over: deleted after the call.
  VValue* CallValues(std::initializer_list<VValue*> values);
  bool CallValuesWithoutResult(std::initializer_list<VValue*> values);

 private:
  int16_t MethodNumber();
  bool Run(std::span<const VValue* const> values, VValue** result);

  VStr<31> fName;
  int16_t fMethod = 0;  // 0: not looked up
};
