// ServerCacheFuzz: the index of a cache folder of server files ("Cache.xml") as a client reads one it
// fetched from a server, and as either side loads its own from disk. An index that reads is saved
// again and must load back with the same rows. The seeds are indexes the cache's own writer makes.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/VClientServerCache.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"

namespace {

std::string Folder(const char* name) {
  const std::string folder = FuzzScratchFolder() + "/" + name + "/";
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<uint8_t> Saved(const VClientServerCache& cache, const std::string& folder) {
  if (!cache.Save()) std::abort();
  return ReadFuzzScratchFile(folder + kCacheIndexFileName);
}

bool SameRows(const VClientServerCache& a, const VClientServerCache& b) {
  if (a.rows.size() != b.rows.size() || a.server != b.server) return false;
  for (size_t i = 0; i < a.rows.size(); ++i)
    if (a.rows[i].archiveName != b.rows[i].archiveName || a.rows[i].sourceName != b.rows[i].sourceName ||
        a.rows[i].kind != b.rows[i].kind || a.rows[i].signature != b.rows[i].signature)
      return false;
  return true;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string folder = Folder("seeds");
  VClientServerCache cache(folder);
  cache.server = "127.0.0.1:19813";
  cache.rows = {{"a1.q9a", "Charts.bundle", kCacheKindFolder, "2026-12-28 10:00:00 4096"},
                {"a2.q9a", "Spell.so", kCacheKindFile, "2026-12-27 09:30:00 812"}};
  std::vector<FuzzSeed> seeds{{"two-rows", Saved(cache, folder)}};
  cache.rows.clear();
  cache.server.clear();
  seeds.push_back({"no-rows", Saved(cache, folder)});
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  VClientServerCache fetched(Folder("fetched"));
  if (fetched.Parse(std::string(reinterpret_cast<const char*>(data), size))) {
    const std::string folder = Folder("again");
    VClientServerCache again(folder);
    again.rows = fetched.rows;
    again.server = fetched.server;
    Saved(again, folder);
    VClientServerCache back(folder);
    if (!back.Load() || !SameRows(back, again)) std::abort();
  }
  const std::string folder = Folder("loaded");
  WriteFuzzScratchFile(std::string("loaded/") + kCacheIndexFileName, data, size);
  VClientServerCache loaded(folder);
  (void)loaded.Load();
}
