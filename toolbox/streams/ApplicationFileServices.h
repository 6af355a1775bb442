// ApplicationFileServices: what the streams ask of the application shell: the application's
// folders by kind, and the byte order of the application's own resource types. The shell installs
// its own at start-up.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VPath;

enum : int16_t {
  kApplicationProgramFolder = 0,  // the folder of the program file (1 the same)
  kApplicationClientLocalFolder = 3,  // the client's folder of files from its server; the server's own folder
  kApplicationDataFolder = 5,  // the user's data of the program: settings, lists, the demo database
  kApplicationExtensionsFolder = 6,
  kApplicationClientTemporaryFolder = 17,  // the client's: "$TempoQ9Client" beside the program's folder
  kApplicationPlatformPluginsFolder = 9,  // the plug-ins of the platform's own form
  kApplicationOtherPlatformPluginsFolder = 10,
  kApplicationComponentsFolder = 13,  // in the extensions folder
  kApplicationNetworkFolder = 14,     // in the data folder
  kApplicationDataSubfolder = 15,     // string 14 of list 10135 in the data folder, none without it
  kApplicationClientUpgradeFolder = 16,  // the server's: the files it offers clients for their upgrade
  kApplicationLocalPluginsFolder = 18,
  kApplicationLocalPluginsCache = 20,  // "Cache" in each of these three: the archives offered to clients
  kApplicationPluginsFolder = 21,
  kApplicationPluginsCache = 23,
  kApplicationUpgradeFolder = 24,  // the files of an upgraded client
  kApplicationUpgradeCache = 25,
};

struct ApplicationFileServices {
  // A new path of the folder of that kind, null when it cannot be found; the caller deletes it.
  VPath* (*getApplicationFolder)(int16_t kind, int16_t flag);
  // direction: 1 into host order, 0 out of it. Answers 1 for a type it converts, 0 otherwise;
  // nothing beyond size bytes is touched.
  int32_t (*swapApplicationResource)(uint8_t direction, TbTypeCode type, int32_t size, void* data);
};

// Without the shell: the extensions folder beside the program, the application's types unchanged.
template <>
const ApplicationFileServices ServiceHook<ApplicationFileServices>::kStandard;

inline VPath* FindApplicationFolder(int16_t kind, int16_t flag) {
  return Installed<ApplicationFileServices>().getApplicationFolder(kind, flag);
}
inline int32_t ConvertApplicationResource(uint8_t direction, TbTypeCode type, int32_t size, void* data) {
  return Installed<ApplicationFileServices>().swapApplicationResource(direction, type, size, data);
}
