// DocumentChoosers: a document that the language creates or opens, named by a path; an empty path
// (or a forced dialog) asks the user through the standard save or open dialog with the filters of a
// file type. The chosen path replaces the caller's and may go into the process variable DOCUMENT.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

#pragma pack(push, 2)
struct DocumentRecord {
  int16_t chosen = 0;  // 1 when a document was chosen
  int16_t folderReference = 0;
  int16_t word = 0;
  TbFileSpec spec{};
};
#pragma pack(pop)
static_assert(sizeof(DocumentRecord) == 268);

constexpr int16_t kNoChoiceResult = -666;
constexpr int16_t kDialogDateParameter = 13;

// Answers the result code, 0 when a document was chosen: a path without a forced dialog is taken as
// it is (with the type's extension appended when its name has none); else the save dialog's answer.
int16_t ChooseDocumentToSave(unsigned char* path, const unsigned char* defaultName, bool forceDialog,
                             TbTypeCode type, bool setDocument, DocumentRecord* record, bool dataFilePrompt,
                             int16_t* resultCode);
int16_t SaveDocumentPath(unsigned char* path, TbTypeCode type);
int16_t SaveDocumentPathWithDialog(unsigned char* path, TbTypeCode type);
// A path is taken as it is (with the type's extension appended when no document of that name
// exists); else the open dialog's answer, with the filters of the type.
int16_t ChooseDocumentToOpen(unsigned char* path, TbTypeCode type, bool setDocument, DocumentRecord* record,
                             const unsigned char* defaultName, bool parentWindow);
