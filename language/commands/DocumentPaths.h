// DocumentPaths: the paths that document and folder commands take, as the host names them: the
// method's text (Macintosh character set) turned into the native form, used exactly as given (no
// shell, no pattern), relative to the default folder the dispatcher's scope set. Also the
// document reference a method holds (a time value carrying the file's reference number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/core/CommandCall.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kProgramCreatorCode = TbFourCC("Q9+6");

// The native path of a length-prefixed Macintosh text; empty for an empty text.
std::string NativePathOfText(const unsigned char* text);
// Parameter n as a document name (cut to 255 characters), and as a native path.
void GetDocumentNameParam(const CommandCall& call, int16_t n, unsigned char* name);
std::string GetNativePathParam(const CommandCall& call, int16_t n);
// The path split into the folder specification of the folder that holds its last item (volume and
// folder id; the name is left empty) and that item's name as given, final separators left out.
// Answers kTbDirNFErr when a folder on the way is missing, kTbBdNamErr when there is no name.
TbOSErr SplitPathToFolderSpec(const unsigned char* path, TbFileSpec* folder, unsigned char* name);
// The language text of a native path (cut to 255 characters).
void PathToLanguageText(const std::string& path, unsigned char* text);

// The whole data fork of the document, opened read-only when it may not be written.
TbOSErr ReadDocumentBytes(const TbFileSpec& spec, std::vector<uint8_t>* bytes);
// The document made (when missing, of the type and the program's creator) and written to hold
// exactly the bytes; a document that could not be written is deleted.
TbOSErr WriteDocumentBytes(TbFileSpec& spec, const std::vector<uint8_t>& bytes, TbTypeCode type);

// An errno value as the file error code the commands report.
int16_t FileErrorOfErrno(int error);

// The result slot as a document reference.
void SetResultDocumentReference(CommandCall& call, int16_t reference);
