// StoredResources: the runtime's small typed settings kept as resources: in the structure (its
// pseudo-resources) or in the program's settings resource file, which is opened only for the time
// of a use (a use count: the first use opens it and makes it current, the last release closes it
// and makes the previous file current again). The typed helpers take the place from the id: a
// negative id addresses the structure, a positive one the settings file. Per-user values (8 bytes,
// window positions) live in the structure under the id -u of the current user u.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

enum : int16_t {
  kStoredNoFile = -1,
  kStoredNoResource = -2,
  kStoredTooShort = -3,
};

// True when the settings file is open and current.
bool UseSettingsFile(int8_t permission);
void ReleaseSettingsFile();

// The first length bytes of the resource into the buffer: 0, or kStoredNoFile, kStoredNoResource,
// kStoredTooShort (the buffer untouched).
int16_t ReadResourceData(TbTypeCode type, int16_t id, void* buffer, int32_t length, bool pseudo);
// A copy of the resource's data in a new handle (null on failure): 0, kStoredNoFile or kStoredNoResource.
int16_t GetStoredResource(TbTypeCode type, int16_t id, TbHandle* out, bool pseudo);
// Writes the bytes as the resource's data, replacing it or adding it; the resource error, or
// kStoredNoFile when there is no structure or settings file.
int16_t WriteResourceData(TbTypeCode type, int16_t id, const void* data, int32_t length, bool pseudo);
int16_t WriteResourceHandle(TbTypeCode type, int16_t id, TbHandle data, bool pseudo);
// In the settings file only a resource of that file itself is removed.
int16_t RemoveStoredResource(TbTypeCode type, int16_t id, bool pseudo);

int32_t ReadResourceLong(TbTypeCode type, int16_t id, int32_t fallback);
int16_t ReadResourceWord(TbTypeCode type, int16_t id, int16_t fallback);
uint8_t ReadResourceByte(TbTypeCode type, int16_t id, uint8_t fallback);
int16_t WriteResourceLong(TbTypeCode type, int16_t id, int32_t value);
int16_t WriteResourceWord(TbTypeCode type, int16_t id, int16_t value);
int16_t WriteResourceByte(TbTypeCode type, int16_t id, uint8_t value);
// Empty when it cannot be read.
void ReadResourcePString(TbTypeCode type, int16_t id, unsigned char* out);
int16_t WriteResourcePString(TbTypeCode type, int16_t id, const unsigned char* text);

// The id of the current user's values: -u, u the user's number (its absolute value; 1 without a user).
int16_t UserResourceId();
// The current user's 8 bytes of that type; when missing, the program's own resource of that type and
// id 0, else zeros.
void ReadUserRect(TbTypeCode type, TbRect* out);
// The window's port rectangle in screen coordinates, stored as the current user's value.
int16_t WriteUserRect(TbTypeCode type, TbWindowPtr window);

// After a design editor changed the structure: the server is told that this client no longer holds
// the structure properties ('PRQ9' 0), when it holds them.
void ReleaseStructureProperties();
// Item 2 of string list 302 in the attention alert.
void ShowStructureChangeAlert();
// The item of string list 104 (its items ordered by their numeric value) whose number is the given
// one; 0 when none.
int16_t FindNumberedListItem(int32_t number);
