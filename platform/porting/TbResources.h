// TbResources: the porting layer's resource files, in the classic layout (TbResourceFork.h). Open
// files form a chain in the order they were opened; a look-up searches the current file and then
// the files opened before it (the "1" calls search the current file only). The current file is one
// variable, read and set with TbCurResFile and TbUseResFile, so a process's context can carry it.
// Resources come as porting-layer handles with the resource bit of the state byte set; their data
// is big-endian in the file and converted into host order when loaded (and back when written) by the
// layer's own rules for its types, then the file's conversion procedure, then the start-up table.
// Every call leaves its result in TbResError. The program's own resources (compiled at build time
// and linked in) open as a read-only resource file with TbOpenModuleResFile.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

// Resource attributes (the byte kept in the map).
enum : uint8_t {
  kTbResSysHeap = 64,
  kTbResPurgeable = 32,
  kTbResLocked = 16,
  kTbResProtected = 8,
  kTbResPreload = 4,
  kTbResChanged = 2,
};

// Resource file attributes.
enum : uint16_t {
  kTbMapReadOnly = 128,
  kTbMapCompact = 64,
  kTbMapChanged = 32,
};

// Conversion directions.
enum : uint8_t {
  kTbFromHost = 0,  // before writing
  kTbToHost = 1,    // after reading
};

constexpr TbTypeCode kTbTypeStringList = TbFourCC("STR#");
constexpr TbTypeCode kTbTypeString = TbFourCC("STR ");
constexpr TbTypeCode kTbTypeText = TbFourCC("TEXT");
constexpr TbTypeCode kTbTypeMenu = TbFourCC("MENU");

// A file's conversion procedure: converts one resource in place; the low byte of the answer is 1
// when it knew the type.
using TbResSwapProc = int32_t (*)(uint8_t direction, TbTypeCode type, int32_t size, void* data);
// The start-up table's call-back: converts one resource of the type at that position of the table.
using TbResTypeConverter = uint8_t (*)(uint8_t direction, int16_t position, int32_t size, void* data);

// Files. The open calls answer the reference number (-1 on failure) and make the file current; a
// file open already answers its number. Permissions as in TbFiles.h.
int16_t TbOpenResFile(const unsigned char* name);
int16_t TbOpenResFileSpec(const TbFileSpec* spec, int8_t permission);
inline int16_t TbOpenResFileBySpec(const TbFileSpec* spec, int8_t permission) {
  return TbOpenResFileSpec(spec, permission);
}
int16_t TbOpenModuleResFile();
void TbCreateResFile(const unsigned char* name);
void TbCreateResFileSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t script);
void TbCloseResFile(int16_t refNum);  // writes the changes, then frees every resource handle of the file
void TbUpdateResFile(int16_t refNum);
void TbUseResFile(int16_t refNum);    // 0: the first file opened
int16_t TbCurResFile();               // -1 when no resource file is open
int16_t TbHomeResFile(TbHandle resource);
bool TbFindOpenResFile(const TbFileSpec* spec, int16_t* refNum);
TbOSErr TbSetResFileSwapProc(int16_t refNum, TbResSwapProc proc);
// The start-up's part for resources: the call-back and the table of types it converts (ended by 0).
void TbSetResourceTypeConverter(TbResTypeConverter converter, const TbTypeCode* types);

void TbSetResLoad(bool load);
TbOSErr TbResError();

// Look-ups.
TbHandle TbGetResource(TbTypeCode type, int16_t id);
TbHandle TbGet1Resource(TbTypeCode type, int16_t id);
TbHandle TbGetNamedResource(TbTypeCode type, const unsigned char* name);
TbHandle TbGet1NamedResource(TbTypeCode type, const unsigned char* name);
TbHandle TbGetIndResource(TbTypeCode type, int16_t index);  // from 1
TbHandle TbGet1IndResource(TbTypeCode type, int16_t index);
int16_t TbCountResources(TbTypeCode type);
inline int16_t TbCountResourcesAll(TbTypeCode type) { return TbCountResources(type); }
int16_t TbCount1Resources(TbTypeCode type);
int16_t TbCountTypes();
int16_t TbCount1Types();
void TbGetIndType(TbTypeCode* type, int16_t index);  // 0 when there is no such type
void TbGet1IndType(TbTypeCode* type, int16_t index);
int16_t TbUniqueID(TbTypeCode type);   // an id that no file of the chain uses for the type
int16_t TbUnique1ID(TbTypeCode type);  // the same in the current file

// Resource handles.
void TbLoadResource(TbHandle resource);
void TbReleaseResource(TbHandle resource);  // refused (kTbResAttrErr) while the resource is changed
void TbDetachResource(TbHandle resource);   // the handle becomes the caller's, loaded and not purgeable
// The layer keeps no record of the handle any more (a resource's entry lets it go, as it is), so
// that the caller may dispose of it; any other handle is left as it is.
void TbForgetHandle(TbHandle handle);
int32_t TbSizeResource(TbHandle resource);  // -1 on failure

// Changes, made in the current file (adding) or the resource's own file.
void TbAddResource(TbHandle data, TbTypeCode type, int16_t id, const unsigned char* name);
void TbRemoveResource(TbHandle resource);   // the handle becomes the caller's
void TbChangedResource(TbHandle resource);  // marks it to be written; it is no longer purgeable
void TbWriteResource(TbHandle resource);    // takes the data of a changed resource for the file
int16_t TbGetResAttrs(TbHandle resource);
void TbSetResAttrs(TbHandle resource, int16_t attributes);
void TbGetResInfo(TbHandle resource, int16_t* id, TbTypeCode* type, unsigned char* name);
void TbSetResInfo(TbHandle resource, int16_t id, const unsigned char* name);  // a null name keeps the name

// Strings. 'STR#' lists hold a 16-bit count (host order once loaded) and length-prefixed strings.
TbHandle TbGetString(int16_t id);
void TbGetIndString(unsigned char* text, int16_t listID, int16_t index);  // empty when missing
std::string TbIndText(int16_t listID, int16_t index);                     // the same, as bytes
// Item index (from 1) of a block laid out as a 'STR#' list (a 16-bit count in host order, then
// length-prefixed strings): empty for a null block, an index outside the count or the block.
void TbGetListItem(unsigned char* text, TbHandle list, int16_t index);
TbHandle TbGetIntlResource(int16_t which);  // 'itl0', 'itl1', 'itl2', 'itl4', 'itl5' number 0
