// PropertyPanelTexts: what the properties panel shows of a property, as the tests read it: a value's
// text in the language's characters, the row's value as text and the texts of its choices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/formeditor/PropertiesWindow.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"

inline std::string Std(const VString& text) {
  char buffer[256] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

inline std::vector<std::string> PanelChoices(PropertiesPanel* panel, int32_t property) {
  std::vector<std::string> names;
  VCommand* command = panel->GetCommand(property);
  VArrayValue* choices = command ? command->GetValueArray() : nullptr;
  for (int32_t i = 1; choices && i <= choices->GetCount(); ++i) {
    VStr<255> text;
    choices->GetString(text, nullptr, i);
    names.push_back(Std(text));
  }
  return names;
}

inline std::string PanelShown(PropertiesPanel* panel, int32_t property) {
  VStr<255> text;
  panel->GetCommand(property)->GetValueText(text);
  return Std(text);
}
