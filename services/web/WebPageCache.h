// WebPageCache: files of the web folder kept in memory after they were sent, one cache for the
// program, bounded by the 'wpgc' size when 'wpgo' is on, ordered by hits (the least hit go first
// when room is needed). An entry is found by the URL path that reached it; the caller checks it
// against its file again once it is older than a minute.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct CachedPage {
  std::string key;   // the URL path
  std::string real;  // the file, resolved inside the web folder
  std::string mime;
  uint16_t kinds = 0;
  time_t modified = 0;
  time_t lastCheck = 0;
  int32_t hits = 1;
  std::string data;
  int64_t charge = 0;
};

constexpr time_t kPageCheckSeconds = 60;
constexpr int64_t kMostCachedPicture = 0x20000;

// All entries freed, the maximum taken from the settings (at the server's start, "/Q9CACHECLEAR").
void ResetPageCache(int64_t maximum);
void ClearPageCache();
// A new maximum for the running cache: the least hit entries go until the rest fits.
void ApplyPageCacheSettings(int64_t maximum);
// The entry of the URL path, counted as a hit and moved toward the head; null when not cached.
CachedPage* FindCachedPage(const std::string& key);
// Whether a file of these kinds and size may be kept.
bool PageMayBeCached(uint16_t kinds, int64_t size);
// Keeps a copy (replacing an entry of the same key, whose hits it keeps); nothing without room.
void CachePageFile(const std::string& key, const std::string& real, const std::string& mime, uint16_t kinds,
                   time_t modified, const std::string& data, time_t now);
// The entry of the key takes its file's new path, date and bytes, keeping its type and hits; null
// when there is no such entry or no room for the new bytes (the entry is then gone).
CachedPage* UpdateCachedPage(const std::string& key, const std::string& real, time_t modified, const std::string& data,
                             time_t now);
void RemoveCachedPage(const std::string& key);
// The percentage in use (0 with the cache off) and the number of entries.
void GetPageCacheStatistics(int32_t* percent, int32_t* count);
// Entry n (from 1, most hit first): its URL path, kinds and hits; false past the last.
bool GetCachedPageInfo(int32_t n, std::string* name, uint16_t* kinds, int32_t* hits);
