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

// The parameters of the import and export commands: a text (at most 255 characters), a settings
// blob as the second parameter, and a last "*" that asks for the dialog.
struct ImportExportParameters {
  unsigned char document[256] = {0};  // length-prefixed
  bool withBlob = false;              // a second parameter that is a blob and no "*"
  std::vector<uint8_t> blob;          // its bytes
  bool showDialog = false;            // the text alone, or a last "*"
};
ImportExportParameters ReadImportExportCommandParameters(CommandCall& call);
