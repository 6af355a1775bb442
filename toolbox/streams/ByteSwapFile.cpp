// ByteSwapFile: "ByteSwap.txt" is read whole from the extensions folder into a memory handle that
// the templates keep; a file that delivers fewer bytes than its size is refused.
#include <memory>

#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/StreamCodes.h"

int16_t LoadByteSwapTemplates() {
  std::unique_ptr<VPath> folder(FindApplicationFolder(kApplicationExtensionsFolder, 0));
  if (!folder || !folder->IsFolder()) return -1;
  VText name;
  PathTextFromNative(name, kByteSwapFileName);
  VFile file(static_cast<VFolder&>(*folder), name, TbFourCC("????"), 0, 0);
  if (int16_t error = file.OpenFile(kFileOpenRead, 0)) return error;
  const int32_t size = file.GetFileSize(0);
  TbHandle text = size >= 0 ? NewMemHandle(size) : nullptr;
  if (!text) {
    file.CloseFile(false);
    return size >= 0 ? kSwapNoMemory : int16_t(kFileSystemError);
  }
  int32_t count = size;
  int16_t error = 0;
  {
    HandleStateSaver locked(text);
    error = file.Read(*text, &count);
  }
  file.CloseFile(false);
  if (error == 0 && count != size) error = kStreamEndOfData;
  if (error != 0) {
    DisposeMemHandle(text);
    return error;
  }
  return LoadByteSwapTemplatesFromText(text);
}
