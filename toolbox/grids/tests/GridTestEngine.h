// The variables of the language as the grid tests see them through the engine's bridge: a table of
// process and interprocess arrays by name, read shallow and stored back as the language does.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>
#include <string>
#include <utility>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VArraySort.h"
#include "toolbox/values/VStrInMem.h"

class GridTestEngine {
 public:
  GridTestEngine() : fSaved(VEngine::GetCallBack()) {
    gCurrent = this;
    VEngine::SetCallBack(&GridTestEngine::Entry);
  }
  ~GridTestEngine() {
    VEngine::SetCallBack(fSaved);
    gCurrent = nullptr;
    for (auto& [name, value] : fVariables) Free(value);
  }
  // The array, made with count elements (zero), or the existing one.
  LangValue& Array(const std::string& name, uint8_t tag, int32_t count) {
    LangValue& value = fVariables[name];
    Free(value);
    value = LangValue();
    value.tag = tag;
    VEngine::ResizeArray(value, count);
    return value;
  }
  LangValue* Find(const std::string& name) {
    auto found = fVariables.find(name);
    return found == fVariables.end() ? nullptr : &found->second;
  }

 private:
  static void Free(LangValue& value) {
    if (value.tag < kLangRealArray || value.tag > kLangBooleanArray) return;
    VEngine::DeleteArrayElements(value, 0, value.array.count + 1);
    if (value.array.handle) TbDisposeHandle(value.array.handle);
    value = LangValue();
  }
  static void Entry(int16_t selector, EngineBlock* block) {
    if (selector == kSelSortLinkedArrays) {
      gCurrent->SortLinked(block);
      return;
    }
    // A picture is drawn through its conversion, which the language's entry leaves to the toolbox.
    if (selector == kSelConvertPicture) {
      HENHMETAFILE made = uint32_t(block->fourth) == kTargetEmf ? EmfFromPict(reinterpret_cast<TbHandle>(block->handle))
                                                                 : nullptr;
      block->first = reinterpret_cast<intptr_t>(made);
      if (!made) block->error = -1;
      return;
    }
    const std::string name(reinterpret_cast<const char*>(block->text + 1), block->text[0]);
    auto* value = reinterpret_cast<LangValue*>(block->handle);
    const int16_t s = int16_t(-selector);
    if (s == kSelGetVariable || s == kSelGetInterprocessVariable) {
      LangValue* found = gCurrent->Find(name);
      if (found) *value = *found;
      else block->error = -1;
    } else if (s == kSelSetVariable || s == kSelSetInterprocessVariable) {
      LangValue& slot = gCurrent->fVariables[name];
      if (block->lastFlag) Free(slot);
      slot = *value;
    } else {
      block->error = -1;
    }
  }
  // The linked-array sort as the language gives it: a stable order of elements 1 to N of the first key's
  // array by the keys in turn, every named array of at least N elements rearranged along it. Long, real
  // and text keys; elements are moved as their bytes (Booleans as bits).
  void SortLinked(EngineBlock* block) {
    const uint8_t* area = EngineBlockArea(block);
    int16_t count = 0;
    std::memcpy(&count, area, sizeof count);
    std::vector<std::pair<LangValue*, uint8_t>> arrays;
    for (int16_t i = 0; i < count; ++i) {
      ArraySortEntry entry;
      std::memcpy(&entry, area + kArraySortEntriesAt + i * sizeof(ArraySortEntry), sizeof entry);
      LangValue* found = Find(std::string(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]));
      if (found) arrays.emplace_back(found, entry.key);
    }
    int32_t n = -1;
    for (auto& [array, key] : arrays)
      if (key != 0 && n < 0) n = array->array.count;
    if (n < 0) return;
    ++sorts;
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      for (auto& [array, key] : arrays) {
        if (key == 0) continue;
        const int c = Compare(*array, a, b);
        if (c != 0) return key == 5 ? c > 0 : c < 0;
      }
      return false;
    });
    for (auto& [array, key] : arrays) {
      if (array->array.count < n) continue;
      const int32_t size = ArrayElementSize(*array);
      if (size == 0) {
        std::vector<bool> bits;
        for (int32_t r : order) bits.push_back(GetBooleanElement(*array, r));
        for (int32_t r = 1; r <= n; ++r) SetBooleanElement(*array, r, bits[size_t(r - 1)]);
        continue;
      }
      std::vector<char> bytes;
      for (int32_t r : order) {
        const char* at = ArrayElementAddress(*array, r);
        bytes.insert(bytes.end(), at, at + size);
      }
      std::memcpy(ArrayElementAddress(*array, 1), bytes.data(), bytes.size());
    }
  }
  static int Compare(const LangValue& array, int32_t a, int32_t b) {
    if (array.tag == kLangLongArray) {
      const int32_t x = VEngine::GetArrayLong(array, a), y = VEngine::GetArrayLong(array, b);
      return x < y ? -1 : x > y;
    }
    if (array.tag == kLangTextArray) {
      VStr<255> x, y;
      VEngine::GetArrayText(array, a, x);
      VEngine::GetArrayText(array, b, y);
      for (int32_t i = 1; i <= std::min(x.GetLength(), y.GetLength()); ++i)
        if (x.GetUniChar(i) != y.GetUniChar(i)) return x.GetUniChar(i) < y.GetUniChar(i) ? -1 : 1;
      return x.GetLength() < y.GetLength() ? -1 : x.GetLength() > y.GetLength();
    }
    return 0;
  }

 public:
  int32_t sorts = 0;

 private:
  static inline GridTestEngine* gCurrent = nullptr;
  std::map<std::string, LangValue> fVariables;
  EngineCallBackProc fSaved;
};
