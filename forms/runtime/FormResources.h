// FormResources: a form resource read into a form record with its page chains: the older format 13
// (first 16-bit value 13, then the page count and one chain of entries per page) or the editor's
// chunked form (a 'FORM' group of type 'LAYO', read by the form editor's reader and turned into the
// same records). Either byte order is read: the first value tells which, so forms authored with the
// resource compiler (big-endian) load as the structure's own do. Every count, length and offset is
// bounded by the bytes that remain: a cut or damaged form is refused with kFormUnknownFormat and no
// form, never read past its end. The chunked form's sizing byte and fixed bytes give the directions in
// which its window may not be resized (both without the sizing switch); the older format has none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/runtime/EntryControls.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kFormResourceType = TbFourCC("FOQ9");
constexpr TbTypeCode kFontTableType = TbFourCC("FON#");
constexpr int16_t kFormFormat13 = 13;
constexpr int16_t kFormUnknownFormat = 9001;  // neither format, or damaged
constexpr int16_t kFormNotFound = -192;       // the structure has no such form
constexpr int32_t kLongestObjectName = 31;
constexpr int32_t kLongestSubformName = 17;
constexpr int32_t kLongestSubformDetailName = 11;

// The constructors of the records, each giving its kind's type and defaults; null when memory runs
// out. A cleared record has no type yet: its reader sets it. NewObjectRecord makes the record of a
// stored type byte through its kind's constructor (a cleared record of that type for another one).
std::unique_ptr<FormRecord> NewFormRecord();
std::unique_ptr<RuntimeObjectRecord> NewClearedObjectRecord();
std::unique_ptr<RuntimeObjectRecord> NewFieldRecord();
std::unique_ptr<RuntimeObjectRecord> NewShapeRecord(uint8_t type);  // rectangle, rounded rectangle, oval, line
std::unique_ptr<RuntimeObjectRecord> NewTextRecord();
std::unique_ptr<RuntimeObjectRecord> NewActiveObjectRecord();
std::unique_ptr<RuntimeObjectRecord> NewPictureRecord(uint8_t type);  // either kind of static picture
std::unique_ptr<RuntimeObjectRecord> NewSubformRecord();
std::unique_ptr<RuntimeObjectRecord> NewGroupRecord();
std::unique_ptr<RuntimeObjectRecord> NewMatrixRecord();
std::unique_ptr<RuntimeObjectRecord> NewGroupBoxRecord();
std::unique_ptr<RuntimeObjectRecord> NewObjectRecord(uint8_t type);

// Reads the resource's bytes; 0 and the form, or an error and null.
int16_t ReadFormResource(const uint8_t* data, int64_t size, int16_t table, std::unique_ptr<FormRecord>* form);
// Loads the 'FOQ9' of that number from the structure (0 reads nothing and answers 0 with no form):
// its texts that refer to a string list resolved, its fonts remapped by the 'FON#' of the same
// number, and the objects of the form it inherits (named by table and name in the form's flags)
// merged at the front of its page 0.
// The process's switches decide where from: with its local-resources switch the current resource file
// of the porting layer (no font table, an inherited form found there by name); its keep-references
// flag leaves texts naming a string list as they are; its one-shot fresh-copy flag has the resource
// fetched again from the server. With a user form name, the user's variant of that name is read in
// place of the design when the user-forms file holds one copied from the design as it now stands.
// The form (or null) is left as the process's last loaded form.
int16_t LoadForm(int16_t number, int16_t table, std::unique_ptr<FormRecord>* form, const std::string& userForm = {});
// The objects of the form that a form read from its bytes inherits merged at the front of its page 0,
// as LoadForm merges them.
void MergeInheritedFormOf(FormRecord& form);
// The form the running process loaded last (owned by whoever asked for it), or null.
const FormRecord* LastLoadedForm();
// The change stamp of the structure's 'FOQ9' (or 'CCQ9') of that number goes into *stamp; true when it
// differs from the one passed in, which tells that the form (or the method's code) must be read again.
bool HasFormResourceChanged(uint32_t* stamp, int16_t number);
bool HasMethodResourceChanged(uint32_t* stamp, int16_t number);
// The objects' font numbers (fields, texts, group boxes and active objects, groups' members too) that
// a font table lists become the numbers of the fonts of those names here.
void RemapFormFonts(FormRecord& form, const uint8_t* data, int64_t size);
// Loads the form of the table's form list named so (without regard to case), with its form method's
// number; kFormNotFound when the list has no such form, -9991 (access refused) when the form belongs
// to a group the current user is not in. A user form name asks for that variant as LoadForm does.
int16_t LoadTableForm(int16_t table, const std::string& name, std::unique_ptr<FormRecord>* form,
                      const std::string& userForm = {});
// The place, counted from 1, of the form named so in a table's form list (names compared as
// CompareNames does), or defaultIndex when the list has none of that name.
int16_t FindFormIndex(const std::string& name, int16_t defaultIndex, const std::vector<TableFormEntry>& forms);
// The place of the form named so in the table's form list; 0 when it has none or the name is empty.
int16_t FindTableFormIndex(int16_t table, const std::string& name);
