#include "language/commands/BlobCompressionCommands.h"

#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CompressedBlob.h"
#include "platform/porting/TbMemory.h"

bool CmdCompressBlob(TbHandle* blob, int32_t method) {
  int32_t current = 0;
  int32_t expanded = 0;
  int32_t kind = kBlobNotCompressed;
  GetCompressionInfo(*blob, &kind, &current, &expanded);
  if (kind != kBlobNotCompressed) return false;
  return CompressBlobHandle(method == kBlobLZ3a ? kBlobLZ3a : kBlobLZSS, *blob) > 0;
}

bool CmdExpandBlob(TbHandle* blob, BlobCommandReport* report) {
  *report = BlobCommandReport();
  TbHandle copy = *blob;
  if (copy && TbHandToHand(&copy) != 0) return false;
  int32_t result = ExpandBlobHandle(copy);
  if (result > 0) {
    TbDisposeHandle(*blob);
    *blob = copy;
    return true;
  }
  if (copy) TbDisposeHandle(copy);
  if (result <= kBlobNotAContainer && result >= kBlobExpandedChunkWrong) {
    report->message = kBlobErrorMessage;
    report->code = kBlobErrorCode;
  }
  return false;
}

void CmdGetBlobCompressionInfo(TbHandle blob, int32_t* method, int32_t* expandedLength, int32_t* currentLength) {
  GetCompressionInfo(blob, method, currentLength, expandedLength);
}
