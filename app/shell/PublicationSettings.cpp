#include "app/shell/PublicationSettings.h"

#include <algorithm>
#include <cctype>

#include "language/core/StoredResources.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kPublishedByDefault = 1;
constexpr char kDefaultPublicationName[] = "Q9 Server";
constexpr char kStructureExtension[] = ".Q9B";
constexpr char kServerNameObject[] = "vServerName";

void Publish() {}

std::string Text(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

std::string Stored(TbTypeCode type) {
  unsigned char text[256] = {0};
  ReadResourcePString(type, kPublicationSettingId, text);
  return Text(text);
}

int16_t Store(TbTypeCode type, const std::string& text) {
  unsigned char pascal[256];
  ToPString(text, pascal);
  return WriteResourcePString(type, kPublicationSettingId, pascal);
}

// The structure file's name before its first ".Q9B" (in any case, as Windows names it).
std::string StructureServerName() {
  VStr<255> name;
  VEngine::GetStructureName(name);
  unsigned char pascal[256];
  name.ToPString(pascal, 255, kCharSetMac);
  std::string text = Text(pascal);
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (const size_t at = upper.find(kStructureExtension); at != std::string::npos) text.resize(at);
  return text.substr(0, kServerNameCharacters);
}

std::string Typed(DialogContext* c, const char* name) {
  unsigned char text[256] = {0};
  GetDialogVariableText(c, name, text);
  return Text(text);
}

}  // namespace

template <>
const PublicationServices ServiceHook<PublicationServices>::kStandard{.publish = Publish};

void GetPublicationOption(int32_t* option) {
  *option = ReadResourceLong(kTypePublicationOption, kPublicationSettingId, kPublishedByDefault);
}

void GetPublicationName(std::string* name) {
  *name = Stored(kTypePublicationName);
  if (!name->empty()) return;
  *name = kDefaultPublicationName;
  if (ProgramIsServer()) Store(kTypePublicationName, *name);
}

void GetServerName(std::string* name) {
  *name = Stored(kTypeServerName).substr(0, kServerNameCharacters);
  if (!name->empty()) return;
  *name = StructureServerName();
  if (!name->empty() && ProgramIsServer()) Store(kTypeServerName, *name);
}

void EnablePublicationNameObjects(DialogContext* c, const char* optionVariable, const char* nameVariable) {
  const bool on = GetDialogVariableLong(c, optionVariable) != 0;
  EnableDialogObject(c, nameVariable, on);
  unsigned char pascal[64];
  CopyCStringToPascal(nameVariable, pascal);
  SetDialogObjectEnterable(c, pascal, on);
}

void FillServerNameObjects(DialogContext* c, const char* optionVariable, const char* nameVariable) {
  int32_t option = 0;
  GetPublicationOption(&option);
  SetDialogVariableLong(c, optionVariable, option != 0 ? 1 : 0);
  std::string name;
  GetPublicationName(&name);
  unsigned char pascal[256];
  ToPString(name, pascal);
  SetDialogVariableText(c, nameVariable, pascal);
  GetServerName(&name);
  ToPString(name, pascal);
  SetDialogVariableText(c, kServerNameObject, pascal);
  EnablePublicationNameObjects(c, optionVariable, nameVariable);
}

int16_t SaveServerNames(DialogContext* c, const char* optionVariable, const char* nameVariable) {
  int16_t first = WriteResourceLong(kTypePublicationOption, kPublicationSettingId,
                                    GetDialogVariableLong(c, optionVariable) != 0 ? 1 : 0);
  const auto note = [&first](int16_t error) {
    if (first == 0) first = error;
  };
  note(Store(kTypePublicationName, Typed(c, nameVariable)));
  note(Store(kTypeServerName, Typed(c, kServerNameObject).substr(0, kServerNameCharacters)));
  if (first == 0) Installed<PublicationServices>().publish();
  return first;
}
