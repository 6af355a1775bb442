// ChoiceLists: the structure's choice lists, each a 'List' pseudo-resource in the form of an outline
// list: a 44-byte head (node icon, editable flag, minimum line height), then the items as sequences
// of a 16-bit marker 1 and a 50-byte item record (icon, reference, style, enterable flag, a text
// of up to 35 characters or, from 32, a long text behind the record, whether children follow),
// ended by a marker 0; big-endian. Reading is bounded by the resource's bytes: a damaged list
// keeps the items read before the damage. Lists are numbered from 1; 0 and -1 name none.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/porting/TbTypes.h"

struct DialogContext;
struct HierList;

constexpr TbTypeCode kChoiceListType = TbFourCC("List");
constexpr TbTypeCode kEnumerationType = TbFourCC("ENQ9");
constexpr int16_t kChoiceListMissing = -192;  // the structure has no such list
constexpr int16_t kChoiceListDamaged = -199;  // read up to the damage

struct ChoiceListHead {
  int32_t nodeIcon = 0;
  bool editable = false;
  int16_t minimumLineHeight = 0;
};

// Reads the bytes of a 'List' resource into the list (cleared first): 0, or kChoiceListDamaged
// with the items read so far. Line 1 is selected when there is one.
int16_t ReadHierListBytes(const uint8_t* data, int64_t size, HierList* list, ChoiceListHead* head);
// The list's bytes as a 'List' resource holds them.
std::vector<uint8_t> WriteHierListBytes(const HierList* list, const ChoiceListHead& head);

// The list of that number from the structure into the list; kChoiceListMissing when there is none.
int16_t LoadHierListFromResource(int16_t number, HierList* list, bool withEditable, ChoiceListHead* head = nullptr);
// Stores the list as the 'List' resource of that number, replacing one that is there; without a head given, the
// stored one is kept.
int16_t StoreListResource(int16_t number, const HierList* list, const ChoiceListHead* head = nullptr);

// Whether the test accepts an item of the list, sublists included, depth first; false when the
// list cannot be loaded (then `loaded`, when given, is false). The test gets each item's
// length-prefixed text.
bool ChoiceListMatches(int16_t number, const std::function<bool(const unsigned char* text)>& test,
                       bool* loaded = nullptr);
// The texts of the list's top-level items, in order; false when the list cannot be loaded.
bool LoadChoiceListTexts(int16_t number, std::vector<std::string>* texts);
// The same with each item's number (its reference) beside its text.
bool LoadChoiceListItems(int16_t number, std::vector<std::pair<int32_t, std::string>>* items);

constexpr int16_t kNoChoiceList = -1;

// The structure's list index ('LEQ9' 0, host order: a 16-bit count, a 32-bit change counter, 4
// bytes, then 34-byte entries of a name of 31 characters at most and a 16-bit number), entries
// numbered from 1; names compare as the language compares names. Every change counts in the
// change counter and is written out.
int16_t FindChoiceListByName(const unsigned char* name);    // the entry, 0 when absent
int16_t FindChoiceListIdByName(const unsigned char* name);  // the number, kNoChoiceList when absent
int16_t FindChoiceListById(int16_t number);                 // the entry, 0 when absent
void GetChoiceListName(unsigned char* name, int16_t entry);
void GetChoiceListNameById(int16_t number, unsigned char* name);
// Every entry of the index in its order: the list's number and its name.
std::vector<std::pair<int16_t, std::string>> ChoiceListIndexEntries();
// A list's resource: by its name when the name is not empty (the index giving *number), else by
// *number (the name then filled from the index, empty when the number is not there); null when the
// structure has none.
TbHandle GetChoiceListResource(unsigned char* name, int16_t* number);
// The same fetched with the structure's lock, which ReleaseChoiceList gives back; null with
// *lockedElsewhere set when another process holds it.
TbHandle FetchChoiceListResource(unsigned char* name, int16_t* number, bool* lockedElsewhere);
void ReleaseChoiceList(int16_t number);
// A list's resource marked changed, and the structure's index written out.
void MarkChoiceListChanged(TbHandle list);
void WriteChoiceListIndex();
// The data become the 'List' resource; a number of 0 or -1, or one taken, is replaced by a new one.
bool AddChoiceList(TbHandle data, const unsigned char* name, int16_t* number, int16_t* entry);
// An older structure's enumeration ('ENQ9') moved into the structure under a free number, with its
// entry in the index; its conversion into a list keeps the number.
bool AddEnumeration(TbHandle resource, const unsigned char* name, int16_t* number, int16_t* index);
bool RenameChoiceList(const unsigned char* name, int16_t number);  // cut to 30 characters
bool DeleteChoiceList(int16_t number);                             // the list and its entry
// The outline list of the list-editing dialog: sublists kept, texts of 255 characters, the stored
// list loaded into it with its editable flag, and shown through "MyEnumList".
void PrepareChoiceListVariable(HierList* list, DialogContext* context, int16_t number);
// "MyEnumList" takes the value (the reference of the list shown), the dialog held meanwhile.
void SelectChoiceListLine(DialogContext* context, int32_t line);
// Shows the list's items in the choice-list dialog ("GetEnumList") and answers whether one was
// chosen, with its text (80 characters at most); false with an empty text when the list cannot be
// loaded, the dialog cannot be shown or it is cancelled.
bool GetChoiceFromList(int16_t number, unsigned char* text);
// Edits the list in the list-editing dialog ("ModifyEnumList": the list in place, items appended,
// inserted before the selected line, sorted and deleted) and, when accepted, saves it keeping its
// head. Answers whether it was saved, with the selected item's text (80 characters at most); a
// missing list makes the number kNoChoiceList, one another user is editing is said so and left.
bool ModifyChoiceList(int16_t* number, unsigned char* text);
