// HostMetafileInternal: what the metafile files share: the two kinds of metafile (each its public
// bytes, checked when they were adopted), the recorder behind a recording context, and the
// conversion context that writes a Windows metafile of what is played into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "platform/host/HostMetafileRecords.h"

struct HostMetafile {
  std::vector<uint8_t> bits;  // the header record, the records, the end record
  ENHMETAHEADER header{};     // the header's fields, read from the bits
  RECT frameDevice{};         // the frame in pixels of the reference device
};

struct HostWinMetafile {
  std::vector<uint8_t> bits;  // the 18-byte header and the records, without a placeable header
};

// Receives what a recording context draws (HostMetafileRecords.h).
class HostMetafileRecorder {
 public:
  virtual ~HostMetafileRecorder() = default;
  virtual void Record(HDC dc, HostRecordType type, const int32_t* values, size_t count, GdiObject* object,
                      const uint8_t* block, size_t blockSize) = 0;
  virtual void Select(HDC dc, GdiObject* object) = 0;
  virtual bool KeepsMetafiles() const = 0;
};

bool HostIsLiveMetafile(const HostMetafile* metafile);
bool HostIsLiveWinMetafile(const HostWinMetafile* metafile);
// A metafile of the bits when they are a well-formed enhanced metafile (or Windows metafile);
// null otherwise. The bits are taken.
HENHMETAFILE HostAdoptMetafile(std::vector<uint8_t> bits);
HMETAFILE HostAdoptWinMetafile(std::vector<uint8_t> bits);

// Signed fields (coordinates, sizes, modes) are kept within the plane Windows draws on, so that no
// sum or scaling of them overflows.
constexpr int32_t kMetafilePlane = 1 << 27;

// The frame of an enhanced-metafile header in pixels of its reference device, within the plane.
RECT HostFrameInPixels(const ENHMETAHEADER& header);

// A context that turns what is drawn into it into Windows-metafile records in its own device
// pixels (the reference device's): a played enhanced metafile becomes a Windows metafile whose
// logical units are the enhanced metafile's pixels. Closing it answers the Windows metafile's
// bits (header included); the window origin and extent are set to the area given.
HDC HostCreateWmfConverter(HDC reference, const RECT& area);
std::vector<uint8_t> HostCloseWmfConverter(HDC dc);
