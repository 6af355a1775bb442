// PublicationSettings: how the server is published on the network, kept in the structure: whether it
// is published ('PUBL' -1, on by default), the name it is published under ('PBNM' -1, "Q9 Server"
// when empty) and its server name ('SENM' -1, at most 30 characters, by default the structure file's
// name before its first ".Q9B"). An empty name read on the server is replaced by its default and
// written, so that the structure carries what the network was given.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct DialogContext;

constexpr TbTypeCode kTypePublicationOption = TbFourCC("PUBL");
constexpr TbTypeCode kTypePublicationName = TbFourCC("PBNM");
constexpr TbTypeCode kTypeServerName = TbFourCC("SENM");
constexpr int16_t kPublicationSettingId = -1;
constexpr size_t kServerNameCharacters = 30;

// The network is given the settings again once they were stored; the server installs its publication.
struct PublicationServices {
  void (*publish)();
};
template <>
const PublicationServices ServiceHook<PublicationServices>::kStandard;

void GetPublicationOption(int32_t* option);
// Both names in the Macintosh character set, as the structure keeps them.
void GetPublicationName(std::string* name);
void GetServerName(std::string* name);

// The dialog's long variable and "PubName@" objects take the publication option (the name's
// objects are enterable only while it is on), the text variable the publication name and
// "vServerName" the server name.
void FillServerNameObjects(DialogContext* c, const char* optionVariable, const char* nameVariable);
// Enables the objects of the publication name as the option variable says.
void EnablePublicationNameObjects(DialogContext* c, const char* optionVariable, const char* nameVariable);
// Stores the three settings from the dialog ("vServerName" cut to 30 characters) and has them
// published; the first error of the writes, 0 when all were stored.
int16_t SaveServerNames(DialogContext* c, const char* optionVariable, const char* nameVariable);
