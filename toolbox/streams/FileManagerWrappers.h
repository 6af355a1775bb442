// FileManagerWrappers: the one calling style of the older code over the porting layer's open files,
// by reference number. Each call leaves the porting layer's answer in LastMemError (the last error
// the memory wrappers also keep) and answers it; reads and writes take one second try after an
// input/output error, from where they started; numbers are written most significant byte first.
// The count moved is not handed back: a caller that needs it checks the end of file.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

TbOSErr ReadFileBytes(void* buffer, int32_t count, int16_t refNum);
TbOSErr ReadFileBytesRetry(void* buffer, int32_t count, int16_t refNum);
// A count of 0 writes nothing and leaves the last error as it was.
TbOSErr WriteFileBytesRetry(const void* buffer, int32_t count, int16_t refNum);
TbOSErr WriteFileLong(int32_t value, int16_t refNum, bool noSwap);
TbOSErr WriteFileWord(int16_t value, int16_t refNum, bool noSwap);
// The 64-byte record, in the other byte order through template 44 unless noSwap.
TbOSErr WriteFileRecord64(const void* record, int16_t refNum, bool noSwap);

// The file of that name in the folder (a working folder's or volume's reference), read and write;
// its reference number, 0 when it cannot be opened (the reason in the last error).
int16_t OpenFileByName(const unsigned char* name, int16_t vRefNum);
// The same with the permission given, read and write for 0.
int16_t OpenFileWithPermission(const unsigned char* name, int16_t vRefNum, int8_t permission);
TbOSErr CloseFileRef(int16_t refNum);
TbOSErr SetFilePosition(int32_t position, int16_t refNum);  // from the start
// The file made exactly size bytes long, grown with zeros from its end or cut.
TbOSErr ExtendFileTo(int16_t refNum, int32_t size);

// Copies length bytes; overlapping ranges are copied as a move.
void MoveMemoryBlock(const void* source, void* destination, int32_t length);
