// VImageData: the picture value (kind 10) and the base of its kinds: a PICT in a porting-layer
// handle (VPictData), an enhanced metafile (VEmfData), a Windows metafile (VWmfData), a PICT in a
// QuickTime handle (VQTimeData) and opaque pixels (VPixelData). The data are owned or borrowed;
// every replacement releases the old data first, freeing it only when owned.
#pragma once

#include <cstdint>

#include "toolbox/values/VValue.h"

class VStream;
class VFile;

class VImageData : public VValueSingle {
 public:
  VImageData() = default;
  VImageData(const VImageData&) = delete;
  VImageData& operator=(const VImageData&) = delete;

  bool IsConvertible() const override { return false; }
  int32_t GetValueKind() const override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  VImageData* Clone() const override = 0;

  virtual int32_t GetImageKind() const = 0;
  virtual bool HasData() const { return fData != nullptr; }
  virtual int32_t GetWidth() const { return 0; }
  virtual int32_t GetHeight() const { return 0; }
  virtual void GetSize(int32_t* width, int32_t* height) const;
  virtual void* GetData() const { return fData; }
  // Hands the data over without freeing them.
  virtual void* DetachData();
  virtual void AttachData(void* data, bool owns);
  virtual void SetFromBytes(const void* bytes, int32_t size);
  // True when data were made.
  virtual bool ConvertFrom(const VImageData& source);
  virtual void LoadFromFile(VFile& file);
  virtual int32_t WriteHex(VStream& stream) const;
  virtual int32_t ReadHex(VStream& stream, uint8_t terminator, int32_t swap);
  virtual int32_t GetDataSize() const { return 0; }
  // Keeps the first non-zero code; every non-zero code becomes the last one.
  virtual void SetError(int32_t code);

  // The common stream form: the value kind and image kind under 'VVAL', the size, the bytes.
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  int32_t GetFirstError() const { return fFirstError; }
  int32_t GetLastError() const { return fLastError; }
  bool OwnsData() const { return fOwnsData != 0; }

 protected:
  // A size read from a stream is believed only when the stream still holds that many bytes, so
  // that a damaged stream cannot ask for an allocation of any size.
  static bool StreamHolds(VStream& stream, int32_t size);
  // Leaves the stream at its end with the end-of-data error; answers that error.
  static int32_t RunOutOfData(VStream& stream);
  // Writes the kind codes when the tag asks for them.
  void WriteKinds(VStream& stream, int32_t tag) const;
  // Releases the data (freed when owned) and leaves the value empty.
  void ReleaseData();
  virtual void FreeData(void* data);

  int32_t fFirstError = 0;
  int32_t fLastError = 0;
  void* fData = nullptr;
  uint8_t fOwnsData = 0;
};

// A new empty value of the kind: PICT, enhanced metafile, QuickTime or pixels; null for others.
VImageData* CreateImageData(int32_t imageKind);

// The picture branch of a stream's value reader, after the value kind 10: reads the image kind
// and the value; null for a kind without value class.
VImageData* ReadImageValue(VStream& stream);
