// ExplorerItemTexts: what the explorer model's tests read back: an item's name and a group's stored
// words.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "design/structure/GroupMgr.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

inline std::string Name(ObjectQ9* item) {
  const unsigned char* p = item->GetNamePtr();
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

inline std::vector<int16_t> GroupWords(int16_t number) {
  TbHandle h = Get1PseudoResource(kGroupType, number);
  std::vector<int16_t> words;
  if (!h || !*h) return words;
  words.resize(size_t(TbGetHandleSize(h) / 2));
  std::memcpy(words.data(), *h, words.size() * 2);
  return words;
}
