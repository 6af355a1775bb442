// WebPictures: the replies of picture URLs. "/Q9ImgField/table.field.record-..." sends a record's
// picture field and needs no context; the "/Q9img/" URLs that need none send pictures of the
// structure ("q9res", "Q9mbarpict": the menu bars' pictures), of the program ("Q9trueres") and the
// program folder's "menu.gif" ("Q9menupict"). Pictures of the program's own form are converted to
// JPEG, or GIF when that fails; GIF and JPEG data go as they are.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "services/web/WebServer.h"

constexpr TbTypeCode kPictureKindPict = TbFourCC("PICT");
constexpr TbTypeCode kPictureKindGif = TbFourCC("GIF ");
constexpr TbTypeCode kPictureKindJpeg = TbFourCC("JPEG");

// The picture as its kind asks; a cacheable reply may be kept a day. False when nothing was sent.
bool SendPictureReply(WebRequestState& state, TbHandle picture, bool cacheable, TbTypeCode kind);
// "/Q9ImgField/" URLs; not found when the URL, the table, the field or the record is not one.
int16_t SendFieldPictureUrl(WebRequestState& state);
// Whether the URL is one of the "/Q9img/" pictures served without a context.
bool IsContextFreePictureUrl(const std::string& path);
// Those pictures; not found when there is no such picture.
int16_t SendContextFreePicture(WebRequestState& state);
// The width and height of the frame of the program's ("Q9trueres") or the structure's ("q9res")
// picture of that number; false when there is none or its frame is empty.
bool StoredPictureSize(int32_t number, bool program, int16_t* width, int16_t* height);
