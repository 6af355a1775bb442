// ValueStreamsFuzz: values read from outside streams, as fields, documents and requests hand them
// over: the stream form of every kind of value (scalars, big integers, money, strings of each
// storage, blobs, arrays of each element kind and of mixed values, pictures of each kind), in
// either byte order, with the kind tag or without, the pictures' hexadecimal form too; and the
// record streams of object arrays, nested. An input is the kind's index, a byte of switches
// (bit 0 big-endian, bit 1 the tag, bit 2 the hexadecimal form), then the stream's bytes. The
// seeds are values with contents, written by their own writers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzHandles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/graphics/VPixelData.h"
#include "toolbox/graphics/VQTimeData.h"
#include "toolbox/graphics/VWmfData.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/NewValueOfKind.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VArrayImage.h"
#include "toolbox/values/VBigLong.h"
#include "toolbox/values/VBlob.h"
#include "toolbox/values/VHandleStreamVIT.h"
#include "toolbox/values/VLong8.h"
#include "toolbox/values/VMoney.h"
#include "toolbox/values/VObjectPtrArray.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// The kind's index and the switches; Seed and NestedArraySeed write these two bytes and
// FuzzOneInput takes them off.
constexpr size_t kHeadSize = 2;
constexpr int32_t kNestedTag = int32_t(TbFourCC("ARRY"));

// An object array of the record streams whose tagged elements are arrays of the same kind.
class NestedArray : public VObjectPtrArray {
 public:
  NestedArray() : VObjectPtrArray(4, true, true) {}
  // The tag comes from the stream, so the input decides how deep the arrays nest: each nested tag
  // makes another array that may hold more of them, and any other tag makes a plain object.
  VStreamableObject* CreateItem(int32_t tag) override {
    return tag == kNestedTag ? static_cast<VStreamableObject*>(new NestedArray) : new VStreamableObject;
  }
  // Must stay the tag that CreateItem turns into a NestedArray, or a written array would not come
  // back as one.
  int32_t GetItemKind(const VStreamableObject*) const override { return kNestedTag; }
};

struct Kind {
  const char* name;
  // The caller owns what this returns and must allow for null. It is a std::function because the
  // makers of the numbered kinds capture their code.
  std::function<VValue*()> make;
};

// Draws a small filled rectangle, giving a picture with real pixels that Fill could not supply.
// The caller owns the result.
VValue* PictureOfPixels() {
  VOffscreenPainter painter(6, 4, 32);
  painter.SetFillRGB(RGB(200, 10, 10));
  painter.FillRectCoords(1, 1, 3, 2);
  return painter.GetPicture();
}

// Records one oval as drawing commands; FuzzSeeds files the result under "emf", so it must be data
// that this kind reads.
VValue* Recording() {
  VPictureRecorder recorder(nullptr, 0, 0, 20, 10, true);
  recorder.SetFillRGB(RGB(0, 0, 255));
  recorder.FillOvalCoords(2, 2, 10, 6);
  return recorder.EndRecordingAsData();
}

// The position in this list is the first byte of an input. There are 16 numbered kinds and 14
// named ones, so 0 to 29 are values and 30, the list's size, means a record stream. Adding,
// removing or moving an entry changes what stored inputs mean.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> k;
    for (int32_t code : std::initializer_list<int32_t>{kValueEmpty, kValueBoolean, kValueWord, kValueLong, kValueBigInteger, kValueReal,
                                                       kValueHour, kValueDate, kValueString, 100, 101, 102,
                                                       104, 105, 106, 107}) {
      // These entries share one name; the index in a seed's name tells them apart.
      k.push_back({"kind", [code] { return NewValueOfKind(code); }});
    }
    k.push_back({"mac-text", [] { return new VMacText; }});
    k.push_back({"ansi-text", [] { return new VAnsiText; }});
    k.push_back({"text", [] { return new VText; }});
    k.push_back({"blob", [] { return new VBlob; }});
    k.push_back({"money", [] { return new VMoney; }});
    k.push_back({"long8", [] { return new VLong8; }});
    k.push_back({"long12", [] { return new VLong12; }});
    k.push_back({"long16", [] { return new VLong16; }});
    k.push_back({"picture-array", [] { return new VArrayImage; }});
    k.push_back({"pict", [] { return new VPictData; }});
    k.push_back({"emf", [] { return new VEmfData; }});
    k.push_back({"wmf", [] { return new VWmfData; }});
    k.push_back({"quicktime", [] { return new VQTimeData(nullptr, false); }});
    k.push_back({"pixels", [] { return new VPixelData(nullptr, false); }});
    return k;
  }();
  return kinds;
}

// Gives the first entry of that name. An unknown name gives the list's size, which as an input's
// index means the record stream, so callers must spell names as in Kinds.
size_t IndexOf(const std::string& name) {
  size_t i = 0;
  while (i < Kinds().size() && Kinds()[i].name != name) ++i;
  return i;
}

// Contents for a seed: a number, a text, or three elements.
void Fill(VValue& value) {
  VText text;
  // The text opens with a number and ends in a Macintosh byte above 127, so that both number and
  // character conversion have something to work on.
  text.FromCString("12.5 caf\x8E", kCharSetMac);
  value.FromLong(-1234);
  value.FromString(text);
  if (value.GetValueKind() >= kValueArrayFirst) {
    // The elements must exist before they are set; they count from 1 and get 1000, 2000 and 3000,
    // then the text.
    if (auto* array = dynamic_cast<VArrayValue*>(&value)) array->SetCount(3, true);
    for (int32_t i = 1; i <= 3; ++i) {
      value.FromLong(i * 1000, i);
      value.FromString(text, i);
    }
  }
}

std::vector<uint8_t> Written(const VObject& object, bool bigEndian, int32_t tag) {
  TbHandle handle = nullptr;
  {
    // The stream makes the handle through this pointer. The block ends the stream before the
    // handle is read and disposed of.
    VHandleStream stream(&handle);
    stream.OpenWriting();
    // The order is set after opening and before the first value, the same place where FuzzOneInput
    // sets it for reading.
    if (bigEndian) stream.SetByteOrder(kSetBigEndian, kKeepByteOrder);
    object.WriteToStream(stream, tag);
    stream.CloseWriting(true);
  }
  std::vector<uint8_t> bytes = BytesOfHandle(handle);
  if (handle) TbDisposeHandle(handle);
  return bytes;
}

// Writes the value in the form its switches announce, so that the seed reads back by the same
// path. Switches 3 sets bits 0 and 1: big-endian, with the tag.
FuzzSeed Seed(size_t index, VValue& value, uint8_t switches) {
  FuzzSeed seed{Kinds()[index].name + std::string("-") + std::to_string(index) + "-" + std::to_string(switches),
                {uint8_t(index), switches}};
  const std::vector<uint8_t> bytes = Written(value, switches & 1, switches & 2 ? kValueTag : 0);
  seed.bytes.insert(seed.bytes.end(), bytes.begin(), bytes.end());
  return seed;
}

// Three levels: the outer array holds two arrays, and the first of these holds one more. The index
// is the list's size, and the switches are 0 because this route doesn't use them.
FuzzSeed NestedArraySeed() {
  NestedArray outer;
  auto* inner = new NestedArray;
  inner->AddObject(new NestedArray);
  outer.AddObject(inner);
  outer.AddObject(new NestedArray);
  TbHandle handle = nullptr;
  WriteObjectToHandle(outer, &handle);
  FuzzSeed seed{"record-stream", {uint8_t(Kinds().size()), 0}};
  const std::vector<uint8_t> bytes = BytesOfHandle(handle);
  seed.bytes.insert(seed.bytes.end(), bytes.begin(), bytes.end());
  if (handle) TbDisposeHandle(handle);
  return seed;
}

// The handle holds a copy of the input and must outlast the reading; it is disposed of whatever
// the reading gave.
void ReadRecordStream(const uint8_t* data, size_t size) {
  TbHandle handle = HandleOfBytes(data, size);
  if (!handle) return;
  NestedArray array;
  ReadObjectFromHandle(array, handle);
  TbDisposeHandle(handle);
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(InstallGraphicsHooks); }

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  for (size_t i = 0; i < Kinds().size(); ++i) {
    std::unique_ptr<VValue> value(Kinds()[i].make());
    // A kind that its maker cannot supply gets no seed, just as FuzzOneInput leaves it alone.
    if (!value) continue;
    Fill(*value);
    // Each kind is seeded in the stream's default order without a tag (0), and big-endian with one
    // (3).
    for (uint8_t switches : {0, 3}) seeds.push_back(Seed(i, *value, switches));
  }
  const std::pair<const char*, VValue* (*)()> pictures[] = {{"pict", PictureOfPixels}, {"emf", Recording}};
  for (const auto& [name, make] : pictures) {
    std::unique_ptr<VValue> picture(make());
    if (picture) seeds.push_back(Seed(IndexOf(name), *picture, 0));
  }
  seeds.push_back(NestedArraySeed());
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < kHeadSize || size > size_t(INT32_MAX)) return;
  const size_t index = data[0];
  const uint8_t switches = data[1];
  data += kHeadSize;
  size -= kHeadSize;
  // With 30 kinds, 30 goes to the record stream and 31 to 255 are dropped below. This must come
  // before Kinds() is indexed.
  if (index == Kinds().size()) return ReadRecordStream(data, size);
  if (index > Kinds().size()) return;
  std::unique_ptr<VValue> value(Kinds()[index].make());
  if (!value) return;
  VPtrStream stream(data, int32_t(size));
  if (stream.OpenReading() != 0) return;
  if (switches & 1) stream.SetByteOrder(kSetBigEndian, kKeepByteOrder);
  auto* image = dynamic_cast<VImageData*>(value.get());
  // Only image kinds have a hexadecimal form; for others bit 2 is ignored and the value is read as
  // usual. Bit 3 sets the last argument of ReadHex: switches 4 passes 0, switches 12 passes 1.
  if (image && (switches & 4)) {
    image->ReadHex(stream, 0, switches & 8 ? 1 : 0);
  } else {
    value->ReadFromStream(stream, switches & 2 ? kValueTag : 0);
  }
  stream.CloseReading();
}
