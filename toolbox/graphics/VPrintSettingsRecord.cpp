// The stored form of the print settings: 'XPRI' and its version, then tagged blocks: 'UPRI' (the
// page set-up, without a length), the blocks of other platforms ('MPRI', 'WPRI', 'CPRI': a length
// and their bytes, kept as they came) and what the Windows session adds. Numbers are in the
// stream's order; a record that begins 'IRPX' was written in the other order. A record has no end
// mark: reading stops at the end of the data or at a tag it does not know, which it leaves unread
// for whoever reads the stream on.
#include <cstring>
#include <utility>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPrintSession_Root.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VStream.h"

namespace {

// The stream's byte orders, put back at the end of the reading.
class ByteOrderSaver {
 public:
  explicit ByteOrderSaver(VStream& stream) : fStream(stream) { stream.GetByteOrder(&fStreamOrder, &fHostOrder); }
  ~ByteOrderSaver() { fStream.SetByteOrder(fStreamOrder, fHostOrder); }
  ByteOrderSaver(const ByteOrderSaver&) = delete;
  ByteOrderSaver& operator=(const ByteOrderSaver&) = delete;

  void SwapStreamOrder() {
    int16_t streamOrder = 0, hostOrder = 0;
    fStream.GetByteOrder(&streamOrder, &hostOrder);
    fStream.SetByteOrder(streamOrder == kByteOrderLittleEndian ? kSetBigEndian : kSetLittleEndian, kKeepByteOrder);
  }

 private:
  VStream& fStream;
  int16_t fStreamOrder = 0;
  int16_t fHostOrder = 0;
};

int32_t Remaining(VStream& stream) {
  int32_t position = stream.GetPos(), size = stream.GetSize();
  return position < 0 || size < position ? 0 : size - position;
}

}  // namespace

int32_t VPrintSession_Root::WriteToStream(VStream& stream, int32_t) const {
  stream.PutLong(int32_t(kPrintRecordTag));
  stream.PutLong(kPrintRecordVersion);
  return WriteSettings(stream);
}

int32_t VPrintSession_Root::WriteSettings(VStream& stream) const {
  stream.PutLong(int32_t(kPrintBlockSetup));
  stream.PutWord(fSetup.paperCode).PutWord(fSetup.landscape);
  stream.PutLong(fSetup.width).PutLong(fSetup.height);
  stream.PutLong(fSetup.left).PutLong(fSetup.right).PutLong(fSetup.top).PutLong(fSetup.bottom);
  stream.PutWord(fSetup.scale).PutWord(fSetup.horizontalResolution).PutWord(fSetup.verticalResolution);
  for (auto [tag, block] : {std::pair{kPrintBlockMac, fMacBlock}, std::pair{kPrintBlockWindows, fWindowsBlock},
                            std::pair{kPrintBlockOther, fOtherBlock}}) {
    if (!block || !*block) continue;
    int32_t size = TbGetHandleSize(block);
    stream.PutLong(int32_t(tag)).PutLong(size);
    stream.PutData(*block, size);
  }
  return stream.GetError();
}

int32_t VPrintSession_Root::ReadSettings(VStream& stream, int32_t flags) {
  bool took = BeginPrinterUse(false);
  fFromDevice = 0;
  Clear();
  fSetupRead = 0;
  int32_t result = 0;
  {
    ByteOrderSaver orders(stream);
    int32_t tag = stream.GetLong();
    if (stream.GetError() != 0) {
      result = stream.GetError();
    } else if (TbTypeCode(tag) == kPrintRecordTagSwapped) {
      orders.SwapStreamOrder();
    } else if (TbTypeCode(tag) != kPrintRecordTag) {
      result = kPrintNotSettings;
    }
    if (result == 0) {
      int32_t version = stream.GetLong();
      while ((result = stream.GetError()) == 0) {
        int32_t block = stream.GetLong();
        if ((result = stream.GetError()) != 0) break;
        if ((result = ReadBlock(stream, TbTypeCode(block), version, flags)) != 0) break;
      }
      if (result == kStreamEndOfData || result == kStreamDamaged) result = 0;
    }
  }
  if (result != 0)
    ResetToDefaults();
  else if (!fFromDevice)
    result = kPrintNoDeviceSettings;
  // The snapshot of the set-up read, even when the synchronisation since has let it go.
  if (fSetupRead && SetupDiffersFromSnapshot()) result = kPrintSetupChanged;
  if (took) EndPrinterUse();
  return result;
}

int32_t VPrintSession_Root::ReadBlock(VStream& stream, TbTypeCode tag, int32_t version, int32_t flags) {
  return ReadRootBlock(stream, tag, version, flags);
}

int32_t VPrintSession_Root::ReadRootBlock(VStream& stream, TbTypeCode tag, int32_t, int32_t) {
  if (tag == kPrintBlockSetup) {
    fSetup.paperCode = stream.GetWord();
    fSetup.landscape = stream.GetWord();
    fSetup.width = stream.GetLong();
    fSetup.height = stream.GetLong();
    fSetup.left = stream.GetLong();
    fSetup.right = stream.GetLong();
    fSetup.top = stream.GetLong();
    fSetup.bottom = stream.GetLong();
    fSetup.scale = stream.GetWord();
    fSetup.horizontalResolution = stream.GetWord();
    fSetup.verticalResolution = stream.GetWord();
    if (stream.GetError() == 0) {
      TakeSnapshot();
      fSetupRead = 1;
    }
    return stream.GetError();
  }
  TbHandle* block = ForeignBlock(tag);
  if (!block) {
    stream.MovePos(-4);
    return kStreamDamaged;
  }
  int32_t length = stream.GetLong();
  if (stream.GetError() != 0 || length <= 0) return stream.GetError();
  if (length > Remaining(stream)) {  // a block longer than the data: nothing of it is kept
    stream.SetPos(stream.GetSize());
    return kStreamEndOfData;
  }
  TbHandle data = TbNewHandle(length);
  if (!data) {
    stream.MovePos(length);
    return stream.GetError();
  }
  int32_t count = length;
  stream.GetData(*data, &count);
  if (stream.GetError() != 0) {
    TbDisposeHandle(data);
    return stream.GetError();
  }
  if (*block) TbDisposeHandle(*block);
  *block = data;
  return 0;
}
