// VEngine: the engine's answers about the language's pointers. Without an engine no text is a
// pointer, and two variables are one when they have the same scope and name.
#include <cstring>

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EnginePointerRecord.h"
#include "toolbox/values/VEngine.h"

TbHandle VEngine::ParsePointerText(const unsigned char* text) {
  EngineBlock block;
  block.table = 0;
  std::memcpy(block.text, text, size_t(text[0]) + 1);
  GetCallBack()(-kSelMakeFieldReference, &block);
  return block.error == 0 ? reinterpret_cast<TbHandle>(block.handle) : nullptr;
}

namespace {

// A name as a pointer record holds it: its length byte is read as at most 31.
uint8_t NameLength(const unsigned char* name) {
  return name[0] < kPointerNameSize ? name[0] : uint8_t(kPointerNameSize - 1);
}

void CopyName(uint8_t* destination, const unsigned char* name) {
  destination[0] = NameLength(name);
  std::memcpy(destination + 1, name + 1, destination[0]);
}

}  // namespace

bool VEngine::IsSameVariable(int16_t scope, const unsigned char* name, int16_t otherScope,
                             const unsigned char* otherName) {
  EngineBlock block;
  block.flag = uint8_t(scope);
  block.secondFlag = uint8_t(otherScope);
  CopyName(block.text, name);
  CopyName(block.secondText, otherName);
  GetCallBack()(-kSelSameVariableName, &block);
  if (block.error == 0) return block.first != 0;
  return scope == otherScope && NameLength(name) == NameLength(otherName) &&
         std::memcmp(name + 1, otherName + 1, NameLength(name)) == 0;
}
