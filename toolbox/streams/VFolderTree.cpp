// VFolder::GetFileTree: the listing of a folder tree for the folder archives. Links are followed
// (a folder reached through one is listed like any other), so the real paths of the folders being
// walked are kept, and a folder whose real path is among them is skipped: a link to a folder above
// would otherwise be walked without end.
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostPaths.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/streams/VFileIterator.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kTreeFlags = kIterateFolders | kIterateFiles | kIterateHidden | kIterateResolveShortcuts | kIterateKept;

bool ListTree(VFolder& folder, bool recursive, std::vector<std::string>& walking, VArrayString& list) {
  walking.push_back(HostRealPath(folder.GetNativePath()));
  VFileIterator items(folder, kTreeFlags);
  bool listed = true;
  for (std::unique_ptr<VPath> item(items.First()); item && listed; item.reset(items.Next())) {
    VText path;
    item->GetFullPath(path);
    if (!item->IsFolder()) {
      listed = list.AppendString(path, false) > 0;
    } else if (recursive) {
      auto& sub = static_cast<VFolder&>(*item);
      const std::string real = HostRealPath(sub.GetNativePath());
      bool seen = false;
      for (const std::string& above : walking) seen |= above == real;
      if (!seen) {
        VArrayString tree(0);
        listed = ListTree(sub, true, walking, tree);
        for (int32_t n = tree.GetCount(); n >= 1 && listed; --n) listed = list.AppendString(*tree.GetElementString(n), false) > 0;
      }
    }
    VEngine::Idle(1);
  }
  walking.pop_back();
  return listed;
}

}  // namespace

VArrayString* VFolder::GetFileTree(bool recursive, const VString& start) {
  VText text(start);
  const int32_t length = text.GetLength();
  if (length > 1) {
    const char16_t last = text.GetUniChar(length);
    if (last == u'/' || last == u':' || last == u'\\') text.Truncate(length - 1);
  }
  VFolder folder(text);
  auto list = std::make_unique<VArrayString>(0);
  std::vector<std::string> walking;
  if (!ListTree(folder, recursive, walking, *list)) return nullptr;
  return list.release();
}
