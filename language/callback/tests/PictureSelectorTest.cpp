// The picture conversions that the toolbox's picture values and painters ask of the engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostGdi.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VWmfData.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/PictureScenes.h"
#include "language/callback/PictureSelector.h"
#include "tests/MemoryLimit.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// A scene on a canvas, its PICT and the Windows-metafile value the engine converts the PICT to;
// the value is null when either could not be made.
struct ConvertedScene {
  ConvertedScene() {
    DrawScene(source.painter);
    pict.reset(source.painter.GetPicture());
    if (pict) wmf = std::make_unique<VWmfData>(static_cast<const VImageData&>(*pict));
    if (wmf && !wmf->GetMetafile()) wmf.reset();
  }
  Canvas source{30, 20};
  std::unique_ptr<VPictData> pict;
  std::unique_ptr<VWmfData> wmf;
};

TEST(VWmfData, APictIsConvertedByTheEngineAndWrittenAsTheMetafilesBits) {
  ConvertedScene scene;
  ASSERT_NE(scene.wmf, nullptr);
  const Canvas& source = scene.source;
  const VWmfData& value = *scene.wmf;
  // As a picture value it shows nothing of the metafile.
  EXPECT_EQ(value.GetData(), nullptr);
  EXPECT_EQ(value.GetWidth(), 0);
  EXPECT_EQ(value.GetDataSize(), 0);
  EXPECT_EQ(value.Clone(), nullptr);

  std::vector<uint8_t> bits(GetMetaFileBitsEx(value.GetMetafile(), 0, nullptr));
  GetMetaFileBitsEx(value.GetMetafile(), uint32_t(bits.size()), bits.data());
  std::string text = HexText([&](VStream& out) { return value.WriteHex(out); });
  EXPECT_EQ(text, Hex(bits));
  EXPECT_EQ(text.substr(0, 12), "010009000003") << "a Windows metafile's header";

  // The bits draw the picture again in any viewport their window is mapped onto.
  HMETAFILE back = SetMetaFileBitsEx(uint32_t(bits.size()), bits.data());
  ASSERT_NE(back, nullptr);
  VOffscreenPainter target(30, 20, 32);
  HDC dc = target.GetDC();
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExtEx(dc, 30, 20, nullptr);
  EXPECT_TRUE(PlayMetaFile(dc, back));
  SetMapMode(dc, MM_TEXT);
  EXPECT_EQ(PixelsOf(dc, 30, 20), source.Pixels());
  DeleteMetaFile(back);
  EXPECT_EQ(VEngine::PictToWmf(nullptr), nullptr);
  VPictData empty;
  EXPECT_EQ(VWmfData(static_cast<const VImageData&>(empty)).GetMetafile(), nullptr);
}

// Stored, a Windows-metafile value keeps its picture: no value of its kind is made when a stream
// is read, so it goes as the enhanced metafile it converts to, which reads back and draws the same.
TEST(VWmfData, TheStreamFormKeepsThePicture) {
  ConvertedScene scene;
  ASSERT_NE(scene.wmf, nullptr);
  TbHandle h = WrittenAsValue(*scene.wmf);
  ASSERT_GT(TbGetHandleSize(h), 12) << "the picture's bytes are stored";

  VPtrStream in(*h, TbGetHandleSize(h));
  ASSERT_EQ(in.OpenReading(), 0);
  in.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  EXPECT_EQ(in.GetLong(), kValuePicture);
  std::unique_ptr<VImageData> back(ReadImageValue(in));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetImageKind(), kImageKindEmf);
  EXPECT_EQ(in.GetPos(), TbGetHandleSize(h)) << "read to its end";
  Canvas target(30, 20);
  RECT all{0, 0, 30, 20};
  PlayEnhMetaFile(target.painter.GetDC(), static_cast<VEmfData&>(*back).GetMetafile(), &all);
  EXPECT_EQ(target.Pixels(), scene.source.Pixels());
  TbDisposeHandle(h);
}

// A picture whose pixels need 64 MB, converted where memory is short: the entry answers the code
// for memory that ran out, and no exception leaves it.
TEST(PictureSelector, MemoryThatRunsOutIsAnsweredAsSuch) {
  if (!kMemoryLimitsHold) GTEST_SKIP() << "no address-space limit under the address sanitizer";
  PictBuilder pict(20, 20);
  pict.PackedMap(0, 4000, 4000, 4000).Zeros(2 * 4000).End();
  for (uint32_t target : {kTargetEmf, kTargetWmf}) {
    int code = RunWithMemoryRoom(24u << 20, [&] {
      EngineBlock block;
      block.handle = reinterpret_cast<intptr_t>(pict.NewHandle());
      block.fourth = intptr_t(target);
      ConvertPictureSelector(block);
      return block.first == 0 && block.error == kCallBackNoMemory ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "target " << std::hex << target;
  }
}

TEST(VEmfData, APictIsConvertedThroughTheEngine) {
  VOffscreenPainter source(20, 10, 32);
  DrawScene(source.GetDC(), 20, 10);
  std::unique_ptr<VPictData> pict(source.GetPicture());
  ASSERT_NE(pict, nullptr);
  VEmfData converted(static_cast<const VImageData&>(*pict));
  ASSERT_TRUE(converted.HasData());
  EXPECT_EQ(converted.GetWidth(), 20);
  EXPECT_EQ(converted.GetHeight(), 10);

  VPictData back(static_cast<const VImageData&>(converted));
  ASSERT_TRUE(back.HasData());
  EXPECT_EQ(back.GetWidth(), 20);
  EXPECT_EQ(back.GetDataSize(), pict->GetDataSize() + 6) << "the engine's six trailing bytes";
  EXPECT_EQ(VEngine::PictToEmf(nullptr), nullptr);
}

TEST(PainterPictures, APictDrawsThroughTheRenderingItKeeps) {
  Canvas source(30, 20);
  DrawScene(source.painter, 0, 0);
  VPicture shape(source.painter.GetPicture());
  ASSERT_NE(shape.GetPicture(), nullptr);
  auto* pict = static_cast<VPictData*>(shape.GetPicture());
  EXPECT_EQ(pict->GetCachedEmf(), nullptr);
  Canvas target(30, 20);
  target.painter.DrawPicture(shape, 1.0);
  EXPECT_NE(pict->GetCachedEmf(), nullptr);
  EXPECT_EQ(target.Pixels(), source.Pixels()) << target.Picture();
}

}  // namespace
