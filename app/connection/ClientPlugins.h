// ClientPlugins: the client's plug-ins at a database's opening. The folder loading is the one both
// programs share, above this folder: it is reached through ClientPluginServices, which the
// application shell installs (without it the client loads none). When every folder loaded, the
// server's plug-in table (request 60) disables each plug-in the server marks as not to be called
// for the user (by number below 15000, by name from 15000 on); then the plug-in menu lists are made
// and the command table cut to its count. The client-local folder is the one the opening made for
// the server, where the plug-ins fetched from it lie.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct ClientPluginServices {
  // Before the folders load: the plug-in files the server offers brought into the local folders;
  // 0 or the error that stops the opening.
  int16_t (*updatePluginCache)();
  // False when a plug-in was refused as a duplicate.
  bool (*loadPluginFolders)();
  // The plug-in menu lists and the command table cut to its count.
  void (*finishPluginLoading)();
  void (*unloadPlugins)();
};
template <>
const ClientPluginServices ServiceHook<ClientPluginServices>::kStandard;

constexpr int16_t kDuplicatePlugin = -9983;

// 0, -9983 when the folders' loading met a duplicate, or the error of the cache or of request 60.
int16_t LoadClientPlugins();
// Every plug-in released and the tables emptied.
void UnloadClientPlugins();

// The client's folder of the server it opened and that server's address; empty before an opening.
const std::string& ClientLocalFolder();
const std::string& ClientLocalServer();
void SetClientLocalFolder(const std::string& folder, const std::string& server);
