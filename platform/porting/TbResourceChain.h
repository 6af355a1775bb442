// TbResourceChain: the inside of the porting layer's resource files, shared by the files that hold
// its calls: the open files with their maps, the chain and the current file, the handles handed out,
// and the loading of a resource's data. Not for callers outside the porting layer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/porting/TbResources.h"

struct TbResFile;

struct TbResEntry {
  TbResFile* owner = nullptr;
  TbTypeCode type = 0;
  int16_t id = 0;
  uint8_t attributes = 0;
  bool named = false;
  std::string name;            // Mac Roman
  bool onDisk = false;         // the data stands in the file at diskOffset of the data area
  uint32_t diskOffset = 0;
  bool hasPending = false;     // data written (TbWriteResource) but not yet in the file, in file form
  std::vector<uint8_t> pending;
  TbHandle handle = nullptr;   // handed out, possibly purged; null when none
};

struct TbResFile {
  int16_t refNum = -1;
  std::string path;            // empty for the program's module
  bool readOnly = false;
  int fd = -1;                 // the file, or -1 for the module held in memory
  const uint8_t* memory = nullptr;
  uint64_t memorySize = 0;
  dev_t device = 0;
  ino_t inode = 0;
  uint32_t dataStart = 0;      // where the data area starts and how long it is
  uint32_t dataLength = 0;
  uint16_t attributes = 0;
  bool mapChanged = false;
  std::vector<std::unique_ptr<TbResEntry>> entries;  // type by type, as the map keeps them
  TbResSwapProc swapProc = nullptr;
};

struct TbResourceState {
  std::vector<std::unique_ptr<TbResFile>> chain;  // in the order opened: the first opened first
  int16_t current = -1;
  bool load = true;
  TbOSErr error = 0;
  std::unordered_map<TbHandle, TbResEntry*> byHandle;
  TbResTypeConverter converter = nullptr;
  std::vector<TbTypeCode> converterTypes;
};

TbResourceState& TbResState();
TbOSErr TbResSetError(TbOSErr error);
TbResFile* TbResFindFile(int16_t refNum);

// The files a look-up searches, in order: the current one, then (unless one file only) those
// opened before it.
std::vector<TbResFile*> TbResSearchedFiles(bool currentOnly);

// The entry of a resource handle that is still alive and still the resource's, or null.
TbResEntry* TbResEntryOf(TbHandle h);
// The resource's handle, loaded when loading is on; null (with the error set) on failure.
TbHandle TbResHandleFor(TbResEntry* entry);
// Loads the data into the entry's handle (making one when there is none).
TbOSErr TbResLoad(TbResEntry* entry);
// The resource's data in file form: written but not yet in the file, or as it stands in the file.
TbOSErr TbResFileForm(const TbResEntry& entry, std::vector<uint8_t>* bytes);
// Bytes of the file behind a resource file.
TbOSErr TbResReadAt(const TbResFile& file, uint64_t offset, void* buffer, uint32_t count);
// Writes all the bytes at the offset of a file open for writing.
TbOSErr TbResWriteAt(int fd, const uint8_t* bytes, size_t size, uint64_t offset);
// Forgets the entry's handle without freeing it.
void TbResForgetHandle(TbResEntry* entry);

// Converts a resource's data between file form and host order in place.
void TbResConvert(const TbResFile& file, TbTypeCode type, uint8_t direction, void* data, int32_t size);

// Writes the file's changes: the whole file is laid out again and written in place (TbResourceFileUpdate).
TbOSErr TbResWriteFile(TbResFile* file);
