// CommentRecord: the comment of a design object, a structure resource keyed by a four-character type
// naming the kind of object and by the object's number: a tag, a version, the style scrap, the text in
// the Macintosh set and the selection, its 32-bit integers in the writer's byte order (little-endian
// here; a record of the other order still reads). An older plain form (version 1) holds only text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

class VResourceFile;
class VTextEditorImp;

constexpr TbTypeCode kCommentTag = TbFourCC("HECO");
constexpr uint32_t kCommentVersion = 128;
constexpr int32_t kCommentRecordLimit = 32767;  // a record must be shorter to be stored

// Comment types by kind of object.
constexpr TbTypeCode kCommentTable = TbFourCC("FIHE");
constexpr TbTypeCode kCommentForm = TbFourCC("FOHE");
constexpr TbTypeCode kCommentMethod = TbFourCC("CCHE");
constexpr TbTypeCode kCommentGroup = TbFourCC("GRHE");
constexpr TbTypeCode kCommentMenuBar = TbFourCC("BAHE");
constexpr TbTypeCode kCommentMenu = TbFourCC("MEHE");
constexpr TbTypeCode kCommentDatabase = TbFourCC("Q9HE");
constexpr TbTypeCode kCommentTemplate = TbFourCC("IHHE");
constexpr int16_t kCommentTemplateNumber = -2;
// A field's comments: "HE" over the first word of its table's entry, the field number as the number.
inline TbTypeCode FieldCommentType(uint16_t tableEntryWord) { return TbTypeCode(0x48450000u | tableEntryWord); }

struct CommentContent {
  std::vector<uint8_t> text;    // Macintosh characters, lines ended by CR
  std::vector<uint8_t> styles;  // a style scrap, empty for none
  int32_t selectionStart = 0;
  int32_t selectionEnd = 0;
};

std::vector<uint8_t> BuildCommentRecord(const CommentContent& content);
// False for an empty comment or a record that cannot be read; the older form gives text only.
bool ReadCommentRecord(const uint8_t* data, size_t size, CommentContent* content);

// The record replaces the resource's data or is added (empty name) and the file updated; a record of
// 32767 bytes or more is not stored and false answered.
bool StoreComment(VResourceFile& file, TbTypeCode type, int16_t number, const std::vector<uint8_t>& record);
// The comment loaded into the editor, replacing its text (mode 1) or at its selection (mode 0); an
// absent or empty comment loads nothing and answers false.
bool LoadCommentInto(VTextEditorImp& editor, VResourceFile& file, TbTypeCode type, int16_t number, int16_t mode);
// The editor's text, styles and (unless robot) selection as a record.
std::vector<uint8_t> CommentRecordOf(VTextEditorImp& editor, bool withSelection);
