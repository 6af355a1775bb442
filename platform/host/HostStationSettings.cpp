/*
 * Reads settings from the station's INI file through the private-profile calls, with the section
 * fixed by each function.
 */
#include "platform/host/HostStationSettings.h"

#include "platform/host/HostIniFile.h"

int32_t ReadStationSetting(const char* key, int32_t defaultValue) {
  return int32_t(GetPrivateProfileIntA("Q9_Station", key, defaultValue, kStationSettingsFile));
}

int32_t ReadAllSetting(const char* key, int32_t defaultValue) {
  return int32_t(GetPrivateProfileIntA("All", key, defaultValue, kStationSettingsFile));
}

std::string ReadStationText(const char* key, const char* defaultValue) {
  // A text longer than 1023 characters is cut to fit with its terminator.
  char buffer[1024];
  GetPrivateProfileStringA("Q9_Station", key, defaultValue, buffer, sizeof buffer, kStationSettingsFile);
  return buffer;
}
