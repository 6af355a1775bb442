// ArchiveDataChain: the layers of a folder archive's data part over its segment stream, each one
// optional: compression (outermost), redundancy, interlacing (innermost). Opening or closing the
// outer stream opens or closes the whole chain.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/streams/VCompressStream.h"
#include "toolbox/streams/VInterlacingStream.h"
#include "toolbox/streams/VRedundancyStream.h"

class ArchiveDataChain {
 public:
  static constexpr int32_t kNoCompression = -1;

  // method: the compression method to write with (reading takes each block's own), or
  // kNoCompression; redundancy and interlacing 0 for none.
  ArchiveDataChain(VStream* segments, int32_t method, int32_t redundancy, int32_t interlacing) : fOuter(segments) {
    if (interlacing > 0) fOuter = (fInterlacing = std::make_unique<VInterlacingStream>(fOuter, interlacing)).get();
    if (redundancy > 0) fOuter = (fRedundancy = std::make_unique<VRedundancyStream>(fOuter, redundancy)).get();
    if (method != kNoCompression) fOuter = (fCompression = std::make_unique<VCompressStream>(fOuter, method)).get();
  }
  ArchiveDataChain(const ArchiveDataChain&) = delete;
  ArchiveDataChain& operator=(const ArchiveDataChain&) = delete;

  VStream& Outer() { return *fOuter; }

 private:
  std::unique_ptr<VInterlacingStream> fInterlacing;
  std::unique_ptr<VRedundancyStream> fRedundancy;
  std::unique_ptr<VCompressStream> fCompression;
  VStream* fOuter;
};
