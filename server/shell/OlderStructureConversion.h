// OlderStructureConversion: a structure of the older form (version byte 14 in its base parameters, an
// interface record 'INQ9' 0 of kind 5) found when a database opens: checked, reported, confirmed by
// the administrator, converted in a copy and stamped with the current version, and the copy put in
// place of the original in one rename, the original kept beside it until then. A conversion killed
// at any point leaves the structure's name on the original or on the converted copy. A structure
// holding compiled code of another machine ('MX86') is not converted; the older string list ('STR '
// 13000) does not outlive the conversion. A structure file of the oldest type ('BAS3') is of the older
// form whatever its version byte, and its converted copy takes the current type; every copy keeps
// the original's type and creator.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

constexpr uint8_t kOlderStructureVersion = 14;
constexpr TbTypeCode kTypeConversionReport = TbFourCC("CvV6");
// The file types of the oldest form's structure and data file.
constexpr TbTypeCode kOldestStructureFileType = TbFourCC("BAS3");
constexpr TbTypeCode kOldestDataFileType = TbFourCC("FIL3");
// The interface record's kinds: the first word of 'INQ9'.
constexpr int16_t kOlderInterfaceKind = 5;
constexpr int16_t kCurrentInterfaceKind = 6;

// What the administrator answered before the opening (the server's "--convert" and "--no-convert");
// without an answer the question is asked on a desktop and refused without one.
enum class ConversionAnswer : uint8_t { kAsk, kYes, kNo };

// The check of the structure that is the current pseudo-resource file: the report's lines (CR LF
// after each), empty when nothing is amiss; a damaged resource is named by its type and number.
std::string CheckStructureForConversion();
// The question with the message (and the report): the answer given before, else a dialog when one
// can be shown; false without either.
bool ConfirmConversion(const std::string& message);
// Whether the older structure (or, with dataFile, the older data file) is to be converted: the
// administrator's answer given before, else the question on a desktop; false without either.
bool AskConvertDatabase(bool dataFile);
// The version bytes of the structure's base parameters: a structure of a newer version is refused
// (false, the administrator told); an older one, with write, keeps its version as the previous one
// and takes the current version. The current version is left as it is.
bool UpdateStructureVersion(TbHandle base, bool write);
// The file's path with its last extension replaced by the given one (appended after a dot when the
// file's name has none).
std::string MakeCompanionFile(const std::string& path, const std::string& extension);
// Makes user 1 (the Designer) the current user of the server's process for the conversion, from the
// users of the structure that is the current pseudo-resource file: 0, or the designer message to
// show (no user could be made current, or the Designer's rights were refused).
int16_t UseDesignerUser();
// 0 when the structure is not of the older form or was converted; kOpenMessageShown when the
// conversion was refused or failed, the original left as it was. A current structure whose
// interface record 0 is of the older kind beside a current record 1 keeps that one alone, as 0, in
// a copy put in place as a conversion's is.
int16_t ConvertOlderDatabase(const TbFileSpec& structure);
