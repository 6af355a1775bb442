// VXmlComplexNode: a record that an XML settings document keeps as one element with one child
// element per field (VXmlPrefs::WriteComplex, ReadComplex). The users of the settings files derive
// their records from it and name and convert their fields; the base has no field of its own.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VString;

class VXmlComplexNode : public VObject {
 public:
  VXmlComplexNode(const char* elementName, int16_t fieldCount);
  ~VXmlComplexNode() override = default;

  // A new empty record of the same kind, null when the kind cannot make one.
  virtual VXmlComplexNode* NewInstance() const;
  // Fields from 1; false when there is no such field.
  virtual bool GetFieldName(int16_t field, VString& name) const;
  virtual bool GetFieldValue(int16_t field, VString& value) const;
  virtual void SetFieldValue(int16_t field, const VString& value);

  const VString& GetElementName() const { return fElementName; }
  int16_t GetFieldCount() const { return fFieldCount; }

 private:
  VStr<255> fElementName;
  int16_t fFieldCount;
};
