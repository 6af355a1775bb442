// DocumentSelection: documents chosen through the open dialog for the document-selection command:
// the dialog's filters made from a ";"-separated list of file types or extensions, the chosen files
// checked against those types, and the folders remembered by number while the program runs (never
// stored). Paths are the dialog's, as typed there and made absolute; nothing expands them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// Option bits given through to the dialog.
constexpr int32_t kSelectSeveralDocuments = 0x01;
constexpr int32_t kSelectShortcutsAsThey = 0x08;

// The type list's items: a leading "." skipped, at most 4 characters kept, empty items left out;
// each as its characters in a big-endian code, zero bytes on the right.
std::vector<TbTypeCode> DocumentTypeCodes(const std::string& types);
// "*", "**", "***", "****", ".*", ".**", ".***" and "??^", without regard to case.
bool IsAllFilesPattern(const std::string& item);
// Whether the extension text (with its leading ".") matches one of the types: each type taken as the
// extension the program knows for it, else as its characters, with "." put ahead unless it begins
// with "." or "*", compared without regard to case.
bool MatchesFileTypes(const std::vector<TbTypeCode>& types, const std::string& extension);

// The dialog started in the folder (the default folder when empty or missing): whether files were
// chosen and each passed the type check; the chosen paths stay in *chosen either way.
bool SelectDocuments(const std::string& folder, const std::string& types, const std::string& prompt, int32_t options,
                     std::vector<std::string>* chosen);
bool SelectDocumentsInFolder(const std::string& folder, const std::string& types, const std::string& prompt,
                             int32_t options, std::vector<std::string>* chosen);
// Started in the folder remembered for the key, which a successful choice then sets to the first
// file's folder; a cancelled or refused choice remembers nothing.
bool SelectDocumentsRememberingFolder(int32_t key, const std::string& types, const std::string& prompt,
                                      int32_t options, std::vector<std::string>* chosen);
// The folder remembered for the key, empty when none.
std::string RememberedDocumentFolder(int32_t key);
