// ClientPluginCache: the plug-in files a client takes from its server before its plug-ins load.
// For the plug-in folders of kinds 5 and 3 the server's list (request 143, as a client of this
// platform) names the archives of its cache folder and its index "Cache.xml"; the client fetches
// the index (request 19), compares each item's signature with its own index (in the "Cache" of its
// local plug-in folder) and fetches the archives of the items that changed or are new, which are
// unpacked into its local plug-in folder; items the server no longer offers are removed, and so is
// everything taken from another server before (the index records the server). What the server
// sends is outside input: names are plain names (no separator, at most 31 characters), an
// archive unpacks only into the item it is named after, within 256 MB, inside the local folder.
// Nothing fetched is run here: the plug-ins of the local folders load afterwards as any others,
// and only those of the server the client is connected to are there.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

struct ClientServerCacheRow;

// 0, or the error of a request that failed because the connection did.
int16_t UpdateClientPluginCache();

// The steps it takes, for the client's upgrade too: the archive names of the server's list of a
// kind (143; false when the server gave none), an archive's bytes (19), and an archive unpacked
// into the folder when every entry of it is the row's item or lies inside it.
bool FetchServerList(int16_t listKind, std::vector<std::string>* names);
bool FetchServerArchive(int16_t listKind, const std::string& name, std::string* bytes);
bool UnpackServerItem(const std::string& archive, const std::string& folder, const ClientServerCacheRow& row);
// A name the server may give: no separator, not "." or "..", at most 31 characters.
bool PlainServerName(const std::string& name);
