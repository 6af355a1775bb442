// BlobParameters: a blob parameter read as a copy of its bytes and stored back as a fresh handle,
// so that a command builds the new bytes apart and a failure leaves the old blob as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "language/core/CommandCall.h"

enum : int16_t {
  kMessageBlobMemory = 105,
  kMessageBlobPastTheEnd = 116,
};
constexpr int16_t kErrorOutOfBlob = -111;

// The bytes of the blob parameter n; false when it holds none.
bool GetBlobParameterBytes(CommandCall& call, int16_t n, std::vector<uint8_t>& out);
// Stores the bytes as the blob of parameter n; a memory failure is reported and leaves the blob.
bool StoreBlobResult(CommandCall& call, int16_t n, const std::vector<uint8_t>& bytes);
// Whether a blob of that many bytes may be made; a larger one is reported as a memory failure.
bool BlobSizeFits(int64_t size);
