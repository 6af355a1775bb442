// Pictures crossing the engine bridge: a picture value becomes the language's picture handle with
// its six-byte tail and comes back as the same picture, alone or in a picture array.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VArrayImage.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Dereferencing the handle yields the start of its block, so h must be a live, non-null handle.
// The bytes are copied, which keeps the result usable after the handle is disposed of.
std::vector<uint8_t> BytesOf(TbHandle h) {
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
}

// The caller's word is the third of the four after opcode 0x0030, so two pictures built with
// different words have the same length and differ only there. A length check alone therefore
// cannot tell them apart.
PictBuilder SmallPicture(int16_t opcodeWord) {
  PictBuilder pict(20, 30);
  pict.Word(0x0030).Word(1).Word(2).Word(opcodeWord).Word(4).End();
  return pict;
}

// The same opcodes and frame, the size word holding the picture's own size.
::testing::AssertionResult SamePicture(TbHandle h, const PictBuilder& pict) {
  // The length is checked first, because the comparison from byte 2 on reads as many bytes of the
  // expected vector as the handle holds.
  std::vector<uint8_t> bytes = BytesOf(h);
  std::vector<uint8_t> expected = pict.Bytes();
  if (bytes.size() != expected.size())
    return ::testing::AssertionFailure() << bytes.size() << " bytes, not " << expected.size();
  int16_t word;
  std::memcpy(&word, bytes.data(), sizeof word);
  // The first word is compared with the length instead of with the builder's own first word, and
  // then left out of the byte comparison.
  if (word != int16_t(expected.size())) return ::testing::AssertionFailure() << "size word " << word;
  if (!std::equal(bytes.begin() + 2, bytes.end(), expected.begin() + 2))
    return ::testing::AssertionFailure() << "the bytes after the size word differ";
  return ::testing::AssertionSuccess();
}

TEST(PictureLangValues, APictureTakesANewHandleEndingInSixZeroBytes) {
  PictBuilder pict = SmallPicture(3);
  VPictData picture(pict.Data(), pict.Size());
  LangValue value;
  VEngine::ValueToLangValue(picture, value);
  ASSERT_EQ(value.tag, kLangPicture);
  // The unary plus passes the field's value as a temporary, so the macro does not bind a reference
  // to the field itself.
  ASSERT_NE(+value.sized.handle, picture.GetHandle());
  ASSERT_EQ(+value.sized.size, pict.Size() + 6);
  std::vector<uint8_t> bytes = BytesOf(value.sized.handle);
  // The tail counts in the payload size: the handle holds the picture's bytes followed by six
  // zeros, and the middle is compared from byte 2, leaving the size word out.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), std::vector<uint8_t>(6, 0));
  EXPECT_TRUE(std::equal(bytes.begin() + 2, bytes.end() - 6, pict.Bytes().begin() + 2));
  DisposeValue(value);
}

TEST(PictureLangValues, APictureComesBackWithoutItsTailKeptOrConsumed) {
  // Both flags are crossed. Consuming decides who ends up with the handle, while asking for a
  // metafile must change nothing here.
  const struct { bool consume; bool asMetafile; } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    PictBuilder pict = SmallPicture(7);
    VPictData picture(pict.Data(), pict.Size());
    LangValue value;
    VEngine::ValueToLangValue(picture, value);
    // The handle is noted before the conversion, since consuming sets the field to null and there
    // would be nothing left to compare with.
    TbHandle handle = value.sized.handle;
    std::unique_ptr<VValue> back(VEngine::LangValueToValue(value, c.consume, c.asMetafile));
    // Without an engine no metafile can be made: the picture stays a PICT.
    auto* same = dynamic_cast<VPictData*>(back.get());
    ASSERT_NE(same, nullptr) << "consume " << c.consume << " metafile " << c.asMetafile;
    EXPECT_TRUE(SamePicture(same->GetHandle(), pict)) << "consume " << c.consume;
    EXPECT_EQ(+value.sized.handle, c.consume ? nullptr : handle);
    // Consuming passes the very same handle on to the new picture; otherwise the picture gets
    // another one and the language value keeps its own. In both cases DisposeValue can follow, as
    // the field is then either null or still owned.
    EXPECT_EQ(same->GetHandle() == handle, c.consume);
    DisposeValue(value);
  }
}

TEST(PictureLangValues, ATruncatedOrEmptyPictureHandleGivesNoValue) {
  // Size 6 is the boundary case: the handle has room for the tail alone, so taking that off leaves
  // no picture bytes, just as with an empty handle.
  const int32_t sizes[] = {0, 6};
  for (int32_t size : sizes) {
    LangValue value;
    value.tag = kLangPicture;
    value.sized = LangSizedPayload{size, TbNewHandleClear(size)};
    EXPECT_EQ(VEngine::LangValueToValue(value, false, false), nullptr) << size;
    DisposeValue(value);
  }
}

TEST(PictureLangValues, PictureArraysGoBothWaysWithEmptyElementsKept) {
  PictBuilder first = SmallPicture(1);
  PictBuilder third = SmallPicture(9);
  VArrayImage pictures(3);
  // Elements are numbered from 1. Each source picture is a temporary that is gone after its
  // statement, so the array cannot depend on it. Element 2 is deliberately left unset.
  pictures.SetElementFrom(VPictData(first.Data(), first.Size()), 1);
  pictures.SetElementFrom(VPictData(third.Data(), third.Size()), 3);
  pictures.SetCurrentElement(3);

  LangValue array;
  VEngine::StoreValueInLangValue(pictures, array);
  ASSERT_EQ(array.tag, kLangPictureArray);
  ASSERT_EQ(+array.array.count, 3);
  EXPECT_EQ(+array.array.current, 3);
  TbHandle element[4];
  // The language array has a slot 0 besides the counted elements, so a count of 3 means four
  // handles, read here as 0 to 3. Slot 0 and the unset element 2 hold null handles.
  for (int32_t i = 0; i <= 3; ++i) std::memcpy(&element[i], ArrayElementAddress(array, i), sizeof(TbHandle));
  EXPECT_EQ(element[0], nullptr);
  EXPECT_EQ(element[2], nullptr);
  ASSERT_NE(element[1], nullptr);
  EXPECT_EQ(TbGetHandleSize(element[1]), first.Size() + 6);

  // The order matters: the pass without consume leaves the handles in the array for the second
  // pass, which takes them away. Turned round, the second pass would find no pictures.
  for (bool consume : {false, true}) {
    std::unique_ptr<VValue> back(VEngine::LangValueToValue(array, consume, false));
    auto* images = dynamic_cast<VArrayImage*>(back.get());
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetCount(), 3);
    EXPECT_EQ(images->GetCurrentElement(), 3);
    auto* one = static_cast<VPictData*>(images->GetElementObject(1));
    auto* three = static_cast<VPictData*>(images->GetElementObject(3));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(images->GetElementObject(2), nullptr);
    EXPECT_TRUE(SamePicture(one->GetHandle(), first)) << consume;
    EXPECT_TRUE(SamePicture(three->GetHandle(), third)) << consume;
    // The slot is read again from the array, because element[1] is an earlier copy and would not
    // show that consuming has cleared it.
    TbHandle left;
    std::memcpy(&left, ArrayElementAddress(array, 1), sizeof left);
    EXPECT_EQ(left == nullptr, consume);
  }
  DisposeValue(array);
}

TEST(PictureLangValues, StoringAPictureReplacesTheTargetsHandle) {
  PictBuilder before = SmallPicture(2);
  PictBuilder after = SmallPicture(5);
  LangValue target;
  VEngine::StoreValueInLangValue(VPictData(before.Data(), before.Size()), target);
  ASSERT_EQ(target.tag, kLangPicture);
  // The target still holds the first picture's handle. Both pictures have the same length, so the
  // size check below would also pass for the old one; only comparing the bytes shows that word 5
  // has replaced word 2.
  VEngine::StoreValueInLangValue(VPictData(after.Data(), after.Size()), target);
  ASSERT_EQ(target.tag, kLangPicture);
  ASSERT_EQ(+target.sized.size, after.Size() + 6);
  std::unique_ptr<VValue> back(VEngine::LangValueToValue(target, false, false));
  EXPECT_TRUE(SamePicture(static_cast<VPictData*>(back.get())->GetHandle(), after));
  DisposeValue(target);
}

// A picture field's value area: a copy of the handle less its tail; with consume the handle is freed.
TEST(PictureLangValues, APictureFieldIsACopyOfItsHandleLessTheTail) {
  constexpr intptr_t kPictureField = 3;
  for (bool consume : {false, true}) {
    PictBuilder pict = SmallPicture(6);
    LangValue carrier;
    VEngine::ValueToLangValue(VPictData(pict.Data(), pict.Size()), carrier);
    EngineBlock block;
    // The block carries the field's type in first and the handle as an integer in valueHandle.
    block.first = kPictureField;
    block.valueHandle = reinterpret_cast<intptr_t>(carrier.sized.handle);
    std::unique_ptr<VValue> value(VEngine::FieldValueToValue(block, consume));
    auto* picture = dynamic_cast<VPictData*>(value.get());
    ASSERT_NE(picture, nullptr) << consume;
    // Unlike the conversion of a language value, this one gives the picture a handle of its own
    // even when consuming.
    EXPECT_NE(picture->GetHandle(), +carrier.sized.handle);
    EXPECT_TRUE(SamePicture(picture->GetHandle(), pict)) << consume;
    EXPECT_EQ(block.valueHandle == 0, consume);
    // After consume the carrier still holds the old handle value, but that handle has been freed,
    // so disposing of it here would free it twice.
    if (!consume) TbDisposeHandle(carrier.sized.handle);
  }
}

}  // namespace
