// ExplorerTrash: the explorer's commands over the trash: the selection of a page moved into it, the
// trash page's selection taken out, and the emptying that deletes its methods and forms for good
// (tables stay, and so do their input and output forms).
#pragma once

#include <cstdint>
#include <vector>

class ObjectQ9;
struct HierList;

// Each item moved into the trash in turn, until a question is answered No for all.
void MoveItemsToTrash(const std::vector<ObjectQ9*>& items);
// Each item taken out of the trash under its old name, asking when the name is taken.
void RestoreItems(const std::vector<ObjectQ9*>& items);
// The project methods, forms and emptied groups of the trash deleted; notice 11 sent.
void EmptyTrash();
// Bit 0 of every form entry's flag byte made to say whether the form's name is a trash name (it begins
// with "("), each changed list marked; when the trash is first made.
void SyncFormTrashBits();
// Asks with the counts of what would go, then empties; false when there is nothing or the user refused.
bool ConfirmEmptyTrash(void* ownerWindow);
// The code of the database method of that kind (1 to 10) deleted for good and its slot of the database
// methods table emptied (-1); an editor of it here closes unsaved. False when it has none, or when
// another designer holds it (the alert names them).
bool DeleteDatabaseMethodCode(int16_t kind);
// The table's trigger, or the form's method (the form by number), deleted for good and its number
// cleared, under the table's edit lock; as DeleteDatabaseMethodCode otherwise.
bool DeleteTriggerCode(int16_t table);
bool DeleteFormMethodCode(int16_t table, int16_t formNumber);
// Whether another designer holds the method's code: then the alert naming them is shown.
bool MethodHeldElsewhere(int16_t number, const unsigned char* name);
// The selected lines' items of a list (a line without an item, a folder line, gives none).
std::vector<ObjectQ9*> SelectedItems(HierList* list);
