// PictFuzz: pictures in the toolbox's PICT format from outside: the walker's searches over the
// opcodes, the reader that makes a picture value, the player drawing it onto an offscreen bitmap,
// the conversions to metafiles and the size limit of its components. The seeds are pictures the
// system writes: an offscreen bitmap's pixels at several depths and a recording of shapes, lines
// and text turned from a metafile into a PICT.
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/PainterScene.h"
#include "fuzz/StartGraphics.h"
#include "platform/host/HostGdi.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/PictSearches.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPictParser.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

constexpr int32_t kDrawnSize = 48;
constexpr uint16_t kSearched[] = {kPictOpLongComment, kPictOpDirectBitsRect, kPictOpPackBitsRect,
                                  kPictOpQuickTimeCompressed, kPictOpEnd};

// A picture in its file form: the header big-endian, as the reader takes it.
std::vector<uint8_t> FileForm(TbHandle handle) {
  if (!handle || !*handle) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(*handle);
  std::vector<uint8_t> file(bytes, bytes + TbGetHandleSize(handle));
  SwapPictHeader(file.data(), int32_t(file.size()));
  return file;
}

// The PICT the system writes of an offscreen bitmap of that depth.
FuzzSeed OffscreenSeed(int32_t depth) {
  VOffscreenPainter painter(24, 16, depth);
  DrawSeedScene(painter);
  std::unique_ptr<VPictData> picture(painter.GetPicture());
  return {"offscreen-" + std::to_string(depth), picture ? FileForm(picture->GetHandle()) : std::vector<uint8_t>()};
}

// Shapes, lines and text recorded as a metafile, then written as a PICT.
FuzzSeed RecordingSeed() {
  VPictureRecorder recorder(nullptr, 0, 0, 40, 32, true);
  DrawSeedScene(recorder);
  TextOutA(recorder.GetDC(), 2, 20, "Text", 4);
  std::unique_ptr<VEmfData> metafile(recorder.EndRecordingAsData());
  if (!metafile) return {"recording", {}};
  TbHandle picture = PictFromEmf(*metafile);
  FuzzSeed seed{"recording", FileForm(picture)};
  if (picture) TbDisposeHandle(picture);
  return seed;
}

void Walk(const uint8_t* data, size_t size) {
  for (uint16_t opcode : kSearched) {
    VPtrStream stream(const_cast<uint8_t*>(data), int32_t(size));
    VPictParser parser(&stream, false);
    if (parser.Open() != 0) return;
    while (parser.FindOpcode(opcode) >= 0) {
    }
  }
  VPtrStream stream(const_cast<uint8_t*>(data), int32_t(size));
  VPictParser parser(&stream, false);
  if (parser.Open() == 0) parser.FindAnyOpcode(kSearched, int32_t(std::size(kSearched)));
}

void PlayAndConvert(TbHandle handle) {
  VOffscreenPainter target(kDrawnSize, kDrawnSize, 32);
  {
    const RECT all{0, 0, kDrawnSize, kDrawnSize};
    PictPlayer player(target.GetDC(), all);
    player.Play(reinterpret_cast<const uint8_t*>(*handle), TbGetHandleSize(handle));
  }
  if (HENHMETAFILE metafile = EmfFromPict(handle)) DeleteEnhMetaFile(metafile);
  if (HMETAFILE metafile = WmfFromPict(handle)) DeleteMetaFile(metafile);
  PictHandleHasQuickTimeImage(handle);
  PictHandleHasMarkerComment(handle);
  LimitPictComponentSize(handle);
}

}  // namespace

// QuickTime too: the player hands the images of its QuickTime opcodes to it.
void FuzzStartUp() { StartGraphicsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {OffscreenSeed(32), OffscreenSeed(16), OffscreenSeed(8), OffscreenSeed(1), RecordingSeed()};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  Walk(data, size);
  PictHasQuickTimeImage(data, int32_t(size));
  PictHasMarkerComment(data, int32_t(size));
  VPtrStream stream(const_cast<uint8_t*>(data), int32_t(size));
  VPictParser parser(&stream, false);
  if (parser.Open() != 0) return;
  std::unique_ptr<VPictData> picture(parser.ReadPictData());
  parser.Close();
  if (picture && picture->GetHandle() && *picture->GetHandle()) PlayAndConvert(picture->GetHandle());
}
