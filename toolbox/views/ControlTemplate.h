// ControlTemplate: a control's template resource, copied out of its file when the control is made
// (the file holds the resource only for the copy). Templates come from plug-ins and databases, so
// every field is read within the data: a field beyond its end reads as 0 and a text as far as the
// data goes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

class VResourceFile;
class VString;

class ControlTemplate {
 public:
  // Nothing is found without a file or a template id of 0.
  ControlTemplate(VResourceFile* file, TbTypeCode type, int16_t id);

  bool IsFound() const { return fFound; }
  int32_t GetSize() const { return int32_t(fData.size()); }
  int32_t GetLong(int32_t offset) const;
  int16_t GetShort(int32_t offset) const;
  uint8_t GetByte(int32_t offset) const;
  // The length-prefixed text at the offset, at most maxLength characters, through the file's text
  // look-up: ":list,index" names a string of a list, any other text stands as it is.
  void GetText(int32_t offset, int32_t maxLength, VString& text) const;

 private:
  VResourceFile* fFile;
  std::vector<uint8_t> fData;
  bool fFound = false;
};
