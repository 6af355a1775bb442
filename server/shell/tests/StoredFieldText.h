// StoredFieldText: a record's text field as the client reads it from the server, for the entry
// tests to check what a save stored ("<none>" when it cannot be read, "<not a text>" for another kind).
#pragma once

#include <cstdint>
#include <string>

#include "language/commands/DatabaseAccess.h"
#include "toolbox/values/LangValue.h"

inline std::string StoredFieldText(int16_t table, int32_t record, int16_t field) {
  LangValue raw;
  if (!ReadStoredField(table, record, field, raw)) return "<none>";
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  std::string text = LangValueText(raw, &chars, &length) ? std::string(reinterpret_cast<const char*>(chars), size_t(length))
                                                         : std::string("<not a text>");
  DisposeValue(raw);
  return text;
}
