// HostRegistry: the Windows registry calls over a small store of our own, one file per hive in the
// Windows folder ("HKEY_LOCAL_MACHINE.reg" and the like). Keys are paths of names separated by
// backslashes, matched without regard to case as Windows does; values are texts (REG_SZ,
// REG_EXPAND_SZ) or 32-bit numbers (REG_DWORD). A change rewrites the hive's file through a
// temporary file renamed over it, so that a crash leaves the old or the new hive. The keys that a
// Windows system always has and callers rely on (the event log's application key) are there
// from the start.
#pragma once

#include <cstdint>

struct HostRegistryKey;
using HKEY = HostRegistryKey*;

extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

enum : int32_t {
  ERROR_SUCCESS = 0,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_MORE_DATA = 234,
  ERROR_NO_MORE_ITEMS = 259,
};

enum : uint32_t {
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_DWORD = 4,
};

enum : uint32_t {
  KEY_READ = 0x20019,
  KEY_WRITE = 0x20006,
  KEY_ALL_ACCESS = 0xF003F,
};

// An open key answers ERROR_FILE_NOT_FOUND when it does not exist; a key opened for reading only
// refuses changes with ERROR_ACCESS_DENIED.
int32_t RegOpenKeyExA(HKEY key, const char* subKey, uint32_t options, uint32_t access, HKEY* result);
// Opens the key, making it and the keys above it when missing, with full access.
int32_t RegCreateKeyA(HKEY key, const char* subKey, HKEY* result);
int32_t RegCloseKey(HKEY key);
int32_t RegSetValueExA(HKEY key, const char* name, uint32_t reserved, uint32_t type, const uint8_t* data,
                       uint32_t size);
// size is the room in data on the way in and the value's size on the way out (texts with their
// terminating zero); a null data asks only for the type and the size.
int32_t RegQueryValueExA(HKEY key, const char* name, uint32_t* reserved, uint32_t* type, uint8_t* data,
                         uint32_t* size);
// The name of the subkey at an index (from 0) in the order of creation.
int32_t RegEnumKeyA(HKEY key, uint32_t index, char* name, uint32_t size);
// The name of the key's value at an index (from 0) in the order of creation; size is the room on
// the way in and the name's length (without its zero) on the way out.
int32_t RegEnumValueA(HKEY key, uint32_t index, char* name, uint32_t* size);
int32_t RegDeleteValueA(HKEY key, const char* name);
