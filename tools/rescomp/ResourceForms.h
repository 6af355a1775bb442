// ResourceForms: the readable forms in which resources are written in the sources, each turned
// into the resource's data in file form (big-endian). The string types, texts and menus have forms
// of their own; "fields" writes any fixed layout field by field; "hex" and "file" give raw bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rescomp/ScriptTokens.h"
#include "platform/porting/TbTypes.h"

struct CompiledResource {
  TbTypeCode type = 0;
  int16_t id = 0;
  uint8_t attributes = 0;
  bool named = false;
  std::string name;  // Mac Roman
  std::vector<uint8_t> data;
  std::string where;  // file and line of its statement
};

// The form a type is written in when the statement names none; null when the type has none.
const char* DefaultForm(TbTypeCode type);

// Reads a resource's body in the form named. Files read by a "file" form are added to the list.
bool EncodeForm(const std::string& form, TokenStream& tokens, const std::string& sourceFolder,
                CompiledResource* resource, std::vector<std::string>* readFiles);
