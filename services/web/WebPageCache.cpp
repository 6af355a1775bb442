// WebPageCache: a list ordered by hits with an index by key; an entry is charged its data size and
// a fixed overhead, rounded down to four bytes. Web processes share it on the program's one thread
// and nothing here yields.
#include "services/web/WebPageCache.h"

#include <list>
#include <unordered_map>

#include "services/web/WebCodes.h"
#include "services/web/WebState.h"

namespace {

constexpr int64_t kEntryOverhead = 293;
constexpr int32_t kMostHits = 1073741822;


PageCacheState& Cache() { return CurrentWebState().pageCache; }

int64_t Charge(int64_t size) { return (size + kEntryOverhead) & ~int64_t(3); }

void Remove(std::list<CachedPage>::iterator it) {
  PageCacheState& c = Cache();
  c.used -= it->charge;
  c.byKey.erase(it->key);
  c.pages.erase(it);
}

// Frees the least hit entries until the room is there; false when it never can be.
bool MakePageCacheRoom(int64_t size) {
  PageCacheState& c = Cache();
  const int64_t needed = Charge(size);
  if (needed > c.maximum) return false;
  while (c.maximum - c.used < needed && !c.pages.empty()) Remove(std::prev(c.pages.end()));
  return c.maximum - c.used >= needed;
}

}  // namespace

void ClearPageCache() {
  PageCacheState& c = Cache();
  c.pages.clear();
  c.byKey.clear();
  c.used = 0;
}

void ResetPageCache(int64_t maximum) {
  ClearPageCache();
  Cache().maximum = maximum > 0 ? maximum : 0;
}

void ApplyPageCacheSettings(int64_t maximum) {
  PageCacheState& c = Cache();
  if (maximum < 0) maximum = 0;
  while (c.used > maximum && !c.pages.empty()) Remove(std::prev(c.pages.end()));
  c.maximum = maximum;
}

CachedPage* FindCachedPage(const std::string& key) {
  PageCacheState& c = Cache();
  const auto found = c.byKey.find(key);
  if (found == c.byKey.end()) return nullptr;
  auto it = found->second;
  if (it->hits < kMostHits + 1) ++it->hits;
  // Toward the head past every entry hit less often.
  auto before = it;
  while (before != c.pages.begin() && std::prev(before)->hits < it->hits) --before;
  if (before != it) c.pages.splice(before, c.pages, it);
  if (c.pages.front().hits > kMostHits)
    for (CachedPage& p : c.pages) p.hits /= 2;
  return &*it;
}

bool PageMayBeCached(uint16_t kinds, int64_t size) {
  if (Cache().maximum <= 0 || !(kinds & (kKindTemplate | kKindPicture))) return false;
  return !((kinds & kKindPicture) && size > kMostCachedPicture);
}

void CachePageFile(const std::string& key, const std::string& real, const std::string& mime, uint16_t kinds,
                   time_t modified, const std::string& data, time_t now) {
  PageCacheState& c = Cache();
  if (c.maximum <= 0 || key.empty()) return;
  int32_t hits = 1;
  if (const auto found = c.byKey.find(key); found != c.byKey.end()) {
    hits = found->second->hits;
    Remove(found->second);
  }
  if (!MakePageCacheRoom(int64_t(data.size()))) return;
  CachedPage page{key, real, mime, kinds, modified, now, hits, data, Charge(int64_t(data.size()))};
  auto at = c.pages.end();
  while (at != c.pages.begin() && std::prev(at)->hits < hits) --at;
  const auto it = c.pages.insert(at, std::move(page));
  c.byKey[key] = it;
  c.used += it->charge;
}

CachedPage* UpdateCachedPage(const std::string& key, const std::string& real, time_t modified, const std::string& data,
                             time_t now) {
  PageCacheState& c = Cache();
  auto found = c.byKey.find(key);
  if (found == c.byKey.end()) return nullptr;
  const std::string mime = found->second->mime;
  const uint16_t kinds = found->second->kinds;
  CachePageFile(key, real, mime, kinds, modified, data, now);
  found = c.byKey.find(key);
  return found == c.byKey.end() ? nullptr : &*found->second;
}

void RemoveCachedPage(const std::string& key) {
  const auto found = Cache().byKey.find(key);
  if (found != Cache().byKey.end()) Remove(found->second);
}

void GetPageCacheStatistics(int32_t* percent, int32_t* count) {
  const PageCacheState& c = Cache();
  *count = int32_t(c.pages.size());
  *percent = c.maximum >= 1024 ? int32_t((c.used / 1024) * 100 / (c.maximum / 1024)) : 0;
}

bool GetCachedPageInfo(int32_t n, std::string* name, uint16_t* kinds, int32_t* hits) {
  if (n < 1 || size_t(n) > Cache().pages.size()) return false;
  auto it = Cache().pages.begin();
  std::advance(it, n - 1);
  *name = it->key;
  *kinds = it->kinds;
  *hits = it->hits;
  return true;
}
