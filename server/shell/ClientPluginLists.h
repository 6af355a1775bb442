// ClientPluginLists: the plug-in files the server offers its clients (request 143) and the archives
// fetched from them (request 19). For list kinds 5, 3 and 8 the server keeps a cache folder ("Cache"
// in the plug-in folders of kinds 5 and 3 and in the folder of the upgrade files) where every item of
// the source folder is one archive, indexed by "Cache.xml" (archive, source name, "File" or
// "Folder", signature); it is brought up to date at the first request of its kind after the start:
// archives of items that are gone deleted, an item whose signature changed archived again, a new
// one archived under a new name. The list gives the files of the cache folder (for a client of the
// other platform only the ".rsr" ones); another list kind lists its own folder and has no cache. A
// missing source or cache folder skips the refresh; a listing that fails answers the empty list.
// An archive is fetched by its name: a plain file directly inside the cache folder of the kind,
// its real place there too, at most as long as a reply may be; any other name is refused.
// Request 27 answers the version of the client offered for upgrades (the current version of the
// "info.xml" among the upgrade files; 0 without one), which a built client compares with its own.
#pragma once

#include <cstdint>
#include <string>

// The head of the reply and its entries.
constexpr int32_t kPluginListHeadBytes = 66;
constexpr int32_t kPluginListEntryBytes = 84;
constexpr int32_t kPluginListKindMask = 0x0F;
constexpr int32_t kPluginListWindowsClient = 0x10;
// Request 19: the list kind (32-bit, as for 143), then the archive's name in 32 bytes.
constexpr int32_t kPluginArchiveRequestBytes = 36;

// The kind's cache brought up to date now (the refresh of its first request).
void RefreshPluginCache(int16_t listKind);
// The refreshed marks cleared: the next request of each kind refreshes again.
void ForgetPluginCacheRefreshes();
// What the server hands its clients made again at an opening that asks for it: every cache brought
// up to date now, and the stamp of the client resources moved (StampClientResources).
void RebuildClientResources();
// One more on the 32-bit stamp 'Q9Q9' 0 of the structure's resource file, so that clients take
// their resources again; false when the file could not be updated.
bool StampClientResources();

void InstallClientPluginListHandlers();
