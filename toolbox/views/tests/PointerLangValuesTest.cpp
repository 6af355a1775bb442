// Pointer values crossing the engine bridge: the language value holds a new block of the
// pointer's record and its type. The language value is read as its bytes (tag at 0, the block's
// handle at 2): the pointer record of the view toolbox and that of the language share a name.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/VPointer.h"

namespace {

constexpr uint8_t kPointerTag = 23;

struct RawLangValue {
  alignas(8) unsigned char bytes[260];
  LangValue& Value() { return *reinterpret_cast<LangValue*>(bytes); }
  TbHandle Block() const {
    TbHandle h;
    std::memcpy(&h, bytes + 2, sizeof h);
    return h;
  }
};

TEST(PointerLangValues, APointerTakesANewBlockOfItsRecordAndType) {
  const VPointer pointers[] = {VPointer(), VPointer(int16_t(4)), VPointer(int16_t(4), int16_t(7))};
  for (const VPointer& pointer : pointers) {
    RawLangValue value;
    VEngine::ValueToLangValue(pointer, value.Value());
    ASSERT_EQ(value.bytes[0], kPointerTag);
    TbHandle block = value.Block();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(TbGetHandleSize(block), kPointerBlockSize);
    EXPECT_EQ(std::memcmp(*block, &pointer.GetRecord(), sizeof(PointerRecord)), 0) << pointer.GetPointerKind();
    int16_t type;
    std::memcpy(&type, *block + sizeof(PointerRecord), sizeof type);
    EXPECT_EQ(type, pointer.GetType());
    TbDisposeHandle(block);
  }
}

}  // namespace
