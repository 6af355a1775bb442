// FavouritesFuzz: the server's list of databases it opened (its XML settings file in the user's data
// folder) as the opening dialog reads it: loaded, its recent items read, an item added in front and
// one removed, the list replaced and saved. The saved file must load again with the same items. The
// seeds are files the list's own writer makes.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "server/shell/FavouritesFile.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/ValueCodes.h"

namespace {

std::unique_ptr<VXmlQ9PrefsFile> Open(const std::string& path) {
  return std::make_unique<VXmlQ9PrefsFile>(new VFile(path.c_str(), kCharSetUtf8, 0, 0, 0));
}

VText Text(const char* text) {
  VText t;
  t.FromCString(text, kCharSetUtf8);
  return t;
}

// The paths of the recent items, in their order, and their marks.
std::vector<std::pair<std::string, int32_t>> Items(const VXmlQ9PrefsFile& file) {
  VXmlComplexList list;
  file.ReadRecentItems(list);
  std::vector<std::pair<std::string, int32_t>> items;
  for (int32_t n = 1; n <= list.GetCount(); ++n) {
    const auto* item = static_cast<const VXmlFavorisDatabases*>(list.GetNth(n));
    std::vector<char> bytes(size_t(item->GetPath().GetLength()) * 4 + 1);
    item->GetPath().ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
    items.emplace_back(bytes.data(), item->GetMark());
  }
  return items;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string path = FuzzScratchFolder() + "/seed.xml";
  std::remove(path.c_str());
  std::vector<FuzzSeed> seeds;
  {
    auto file = Open(path);
    file->Load();
    file->AddRecentItem(Text("/srv/q9/Demo/Demo.Q9B"), 0);
    file->AddRecentItem(Text("/home/ada/Caf\xC3\xA9/Ventes.Q9B"), 1);
    if (!file->Save()) std::abort();
  }
  seeds.push_back({"two-databases", ReadFuzzScratchFile(path)});
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzScratchFile("Favourites.XML", data, size);
  std::vector<std::pair<std::string, int32_t>> saved;
  {
    auto file = Open(path);
    if (!file->Load()) return;
    const auto items = Items(*file);
    file->AddRecentItem(Text("/srv/q9/New.Q9B"), 0);
    if (!items.empty()) file->RemoveRecentItem(Text(items.back().first.c_str()));
    std::vector<std::string> paths;
    for (const auto& item : Items(*file)) paths.push_back(item.first);
    file->ReplaceRecentItems(paths);
    saved = Items(*file);
    if (!file->Save()) return;
  }
  auto again = Open(path);
  if (!again->Load() || Items(*again) != saved) std::abort();
}
