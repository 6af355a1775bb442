// MachineFiles: the flat set of small functions through which the language's system commands reach
// the machine: its names and folders, volumes, and the sizes, dates and attributes of files. Paths
// and names come in and go out as length-prefixed Mac Roman strings (at most 255 characters) and are
// converted to the system's UTF-8 at the call; failures are 16-bit codes.
#pragma once

#include <cstdint>
#include <memory>

// The codes these functions answer; a positive code is the system's own error number.
enum : int16_t {
  kMachineDone = 0,
  kMachineVolumeError = -35,
  kMachineNotFound = -43,
  kMachineVolumeUnreachable = -60,
};

// A file's date and time in the local time zone.
struct FileDateRecord {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
};
static_assert(sizeof(FileDateRecord) == 12);

// Names and folders; each answers an empty string when the system gives none.
void GetComputerNameText(unsigned char* text);
void GetUserNameText(unsigned char* text);
void GetWindowsFolderText(unsigned char* text);
void GetTempFolderText(unsigned char* text);  // ends with the separator
void GetProgramPathText(unsigned char* text);
// The program file's name, worked out once and kept for the program's life.
const unsigned char* GetProgramFileName();

// Conversions between length-prefixed Mac Roman and zero-terminated native text.
void CStringToMacPString(const char* native, unsigned char* text);
void MacPStringToCString(const unsigned char* text, char* native, int32_t size);
void MovePStringToC(unsigned char* text);  // in place, without conversion
void MoveCStringToP(unsigned char* text);
// Item index of the 'STR#' list as zero-terminated native text (empty when missing).
void GetIndexedCString(char* native, int32_t size, int16_t list, int16_t index);

// Volumes: the volume of a path is the mount point that holds it; IsVolumeAvailable shortens the
// path to it in place.
bool IsVolumeAvailable(unsigned char* path);
int16_t GetVolumeSpace(const unsigned char* path, double* total, double* free);

// Files.
int16_t GetFileSizeValue(const unsigned char* path, double* size);
int16_t GetFileDates(const unsigned char* path, FileDateRecord* creation, FileDateRecord* modification);
// The system keeps no settable creation time: only the modification date is set, as the last access
// and the last write time.
int16_t SetFileDates(const unsigned char* path, const FileDateRecord& creation, const FileDateRecord& modification);
int16_t GetFileLockedInvisible(const unsigned char* path, bool* locked, bool* invisible);
enum : uint32_t {
  kFileAttributeLocked = 1,
  kFileAttributeInvisible = 2,
};
int16_t SetFileAttributeBit(const unsigned char* path, uint32_t bit, bool set);
int16_t SetFileInvisible(const unsigned char* path, bool set);
int16_t SetFileLocked(const unsigned char* path, bool set);
int16_t CopyFileTo(const unsigned char* source, const unsigned char* destination, bool overwrite);
int16_t MoveFileTo(const unsigned char* source, const unsigned char* destination);

// A folder search by a pattern whose last part may hold '*' and '?': FindFirstItem opens it and gives
// the first folder (folders true) or document; FindNextItem the next, closing the search at its end.
class ItemSearch;
struct ItemSearchCloser {
  void operator()(ItemSearch* search) const;
};
using ItemSearchHandle = std::unique_ptr<ItemSearch, ItemSearchCloser>;
int16_t FindFirstItem(const unsigned char* pattern, unsigned char* name, bool folders, ItemSearchHandle* search,
                      bool* found);
bool FindNextItem(ItemSearchHandle* search, unsigned char* name, bool folders);

// Small texts.
int16_t TrimToParentFolder(unsigned char* path);  // answers the length left
void StripShortExtension(char* name);
void SetExtension(char* name, const char* letters);  // room for four more characters
void ReplaceChar(char* text, char character, char replacement);
void ReplaceBarsWithZeros(char* text);
void UpperCaseAscii(char* text);

// The path of an item a person names: an absolute path, "~/..." or a "file://" address. A folder's
// path ends with the separator; 0 (and an empty path) when no such item exists.
int32_t GetPathFromDisplayName(const char* displayName, char* path, int32_t size);

struct TbRect;
// True unless one lies wholly left, right, above or below the other; touching edges count.
bool RectanglesTouch(const TbRect& a, const TbRect& b);

// Libraries and INI values, looked up without any message box (this system shows none for them).
struct HostModule;
HostModule* LoadLibraryQuietly(const char* fileName);
HostModule* LoadLibraryFromPString(const unsigned char* name);
int32_t ReadIniInt(const char* section, const char* key, int32_t defaultValue, const char* fileName);
void ReadIniString(const char* section, const char* key, const char* defaultValue, char* buffer, int32_t size,
                   const char* fileName);
