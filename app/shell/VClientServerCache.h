// VClientServerCache: the index of a cache folder of server files ("Cache.xml"): one row per
// archive, four parallel columns: the archive's name in the cache folder, the name of the item it
// holds (a plug-in file or folder; backslashes removed), "File" or "Folder", and the item's
// signature, whose change means the item changed. The server keeps one per plug-in cache folder for
// the archives it offers; a client keeps its own for what it fetched, with the server it came from.
#pragma once

#include <string>
#include <vector>

struct ClientServerCacheRow {
  std::string archiveName;
  std::string sourceName;
  std::string kind;  // "File" or "Folder"
  std::string signature;
};

constexpr char kCacheIndexFileName[] = "Cache.xml";
constexpr char kCacheKindFile[] = "File";
constexpr char kCacheKindFolder[] = "Folder";

class VClientServerCache {
 public:
  // The index of the cache folder (ending in '/').
  explicit VClientServerCache(const std::string& folder);

  // False when the file does not parse (the rows are then empty); a missing file has no rows.
  bool Load();
  // Reads an index fetched from elsewhere.
  bool Parse(const std::string& bytes);
  bool Save() const;

  std::vector<ClientServerCacheRow> rows;
  std::string server;  // a client's: the server the archives came from

 private:
  std::string fPath;
};

// True when the name is "Cache.xml" without regard to case.
bool IsCacheIndexFileName(const std::string& name);
// The name with every backslash removed.
std::string RemoveBackslashes(std::string name);
