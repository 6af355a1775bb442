// LabelSettingsFile: the label's stored form, an IFF 'FORM' of type 'ETIQ' ('Desc', 'Bloc', 'PRNT',
// then per object its optional 'PICT', 'FFTS' and 'TEXT' chunks before its 'Elem'), written in the
// host's byte order and read in either. The same bytes are the settings file of type 'Q9ET' and the
// editor's undo snapshot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LabelRecord;

constexpr int16_t kLabelFormVersion = 67;
constexpr int16_t kMostStoredLabelObjects = 499;
// Older fixed-size settings records, told by their size.
constexpr int64_t kLegacyLabelSize = 986;
constexpr int64_t kShortLegacyLabelSize = 978;
// No settings file of ours comes near this; a larger one is refused before it is read.
constexpr int64_t kMostLabelFileSize = 64 * 1024 * 1024;

// Results beside the IFF layer's negative codes.
enum : int32_t {
  kLabelFileCannotOpen = -100,
  kLabelFileLegacy = -1,  // a legacy record (read), or one that could not be converted (loaded)
};

// 0 when written, else the first IFF error.
int32_t WriteLabelForm(const LabelRecord& label, std::vector<uint8_t>* out);
// Reads the form into the label, all or nothing: a damaged form (a negative answer) leaves the label
// as it was, and so does a form of another version or with too many objects (answered 0). The
// label's print settings are replaced only by a 'PRNT' chunk read.
int32_t ReadLabelForm(const uint8_t* data, size_t size, LabelRecord* label);

// A whole settings file's bytes read into the program's label (made when there is none): the
// block's size, or -1 for no block or a damaged form (the label then as it was).
int32_t LoadLabelFromBlock(const uint8_t* data, size_t size);
// The program's label saved under path: written beside it and moved over it once complete, so that
// a writer stopped midway leaves the old file. 0, or the first error (an errno or an IFF code).
int32_t SaveLabelSettingsFile(const std::string& path);
// The bytes of the settings file at path: 0 for a settings file, kLabelFileLegacy for an older
// fixed record (its bytes, still in the file's byte order), kLabelFileCannotOpen, or an IFF code
// for a file that cannot be read whole (no bytes then).
int32_t ReadLabelSettingsFile(const std::string& path, std::vector<uint8_t>* bytes);
// The program's label (made when there is none) read from path, an older fixed record converted;
// the name becomes its file name.
int32_t LoadLabelSettingsFile(const std::string& path);
