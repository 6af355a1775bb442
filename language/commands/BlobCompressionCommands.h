// BlobCompressionCommands: what commands 534 (compress), 535 (expand) and 536 (compression info)
// do with the handle of their blob parameter, and the commands that read their parameters into
// these routines, store the blob and the OK flag they answer and pass a report on.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// A failure to show: message number and code; message 0 when there is nothing to report.
struct BlobCommandReport {
  int16_t message = 0;
  int32_t code = 0;
};

// method 2 chooses the fast coder; 1, any other value or none (0) the compact one. The variable
// keeps its handle, compressed in place; answers OK.
bool CmdCompressBlob(TbHandle* blob, int32_t method);
// A blob that does not expand keeps its content: the expansion works on a copy, which replaces
// the variable's handle only when it succeeded. Answers OK.
bool CmdExpandBlob(TbHandle* blob, BlobCommandReport* report);
void CmdGetBlobCompressionInfo(TbHandle blob, int32_t* method, int32_t* expandedLength, int32_t* currentLength);

void RegisterBlobCompressionCommands();
