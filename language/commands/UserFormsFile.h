// UserFormsFile: the user variants of a database's forms, kept in a resource file of their own beside
// the structure (its name with the extension ".Q9U"): each variant a 'FOQU' resource made from its
// form's design, and per form ('FOQN' of the form's number) the list of its variants, 34 bytes each:
// the variant's resource number, then its name as a 31-character length-prefixed text. Beside each
// variant a 'FOQS' of its number keeps the design's change stamp it was copied at (4 bytes,
// big-endian), which tells a variant made from the design as it now stands from an out-of-date one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

enum : int16_t {
  kUserFormDesignUnreadable = -9750,
  kUserFormAccessDenied = -9751,
  kUserFormNotLoadable = -9752,
  kUserFormNoForm = -9753,
  kUserFormRefusedHere = -9754,  // the front window or the process's forms forbid the editor
  kUserFormNameRequired = -9755,
  kUserFormsFileMissing = -9756,
  kUserFormNotFound = -9757,
  kUserFormExists = -9758,
  kUserFormLibraryUnreadable = -9759,
};

// The file beside the open structure; false without one.
bool UserFormsFileSpec(TbFileSpec* spec);
// A copy of the form's design as a new variant of that name (the file made when it is missing).
int16_t CreateUserForm(int16_t formNumber, const unsigned char* name);
// The names of the form's variants in their order; kUserFormsFileMissing without the file.
int16_t ListUserForms(int16_t formNumber, std::vector<std::string>* names);
// The variant of that name removed with its entry; kUserFormNotFound when the form has none of that
// name or there is no file.
int16_t DeleteUserForm(int16_t formNumber, const unsigned char* name);
// A copy of the bytes of the form's variant of that name (the caller's to dispose of), or null when
// there is no file, no such variant, or the variant was copied from another state of the design
// than the one whose change stamp is given.
TbHandle FindUserFormCopy(int16_t formNumber, const unsigned char* name, uint32_t designStamp);
// The resource number of the form's variant of that name: 0, kUserFormsFileMissing without the
// file, kUserFormNotFound when the form has no variant of that name.
int16_t FindUserFormVariant(int16_t formNumber, const unsigned char* name, int16_t* variant);
// A copy of the variant's bytes (the caller's to dispose of), or null.
TbHandle ReadUserFormVariant(int16_t variant);
// The variant's bytes replaced by these; false when the file or the variant cannot take them.
bool WriteUserFormVariant(int16_t variant, const std::vector<uint8_t>& bytes);
