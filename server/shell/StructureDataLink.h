// StructureDataLink: the link between a structure and its data file, and the two paths each keeps
// of the other. The link key is a length-prefixed string that both hold: the structure as 'WEDD'
// -1, the data file in its preferences ("/PreferencesQ9/PreferencesDatabase/WEDD"); an empty key is
// no link. The structure remembers the data file last used with it ('DTPT' -1, UTF-16 without a
// terminator), the data file the structure's full path ("StructurePath").
#pragma once

#include <cstdint>

class VString;

constexpr char kDataLinkKeyPath[] = "/PreferencesQ9/PreferencesDatabase/WEDD";
constexpr char kDataStructurePath[] = "/PreferencesQ9/PreferencesDatabase/StructurePath";
constexpr int16_t kStructureLinkKeyId = -1;
constexpr int16_t kStructureDataPathId = -1;

// 0 when a non-empty key was read (255 characters at most), -1 otherwise.
int16_t GetDataLinkKey(unsigned char* key);
int16_t SetDataLinkKey(const unsigned char* key);
// An older data file's key ('WEDD' 0 of its resource file) into its preferences, the resource then
// removed: the code of the set, 0 when there was no key to move.
int16_t MigrateDataLinkKey();
int16_t GetDataStructurePath(VString& path);
int16_t SetDataStructurePath(const VString& path);
int16_t GetStructureLinkKey(unsigned char* key);
void SetStructureLinkKey(const unsigned char* key);
int16_t GetStructureDataPath(VString& path);  // -1 when the resource is missing or empty
int16_t SetStructureDataPath(const VString& path);

// The check the opening runs: true when the data file may be opened with the structure; on a
// refusal the message is shown and gDatabase.openError is 125.
bool CheckStructureDataLink(bool fromResourceFile);
