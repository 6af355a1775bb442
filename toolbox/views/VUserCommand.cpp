/*
 * Enters a command in its list on construction, first removing an entry of the same number, and
 * takes it out on destruction.
 */
#include "toolbox/views/VUserCommand.h"

#include <cstring>

VUserCommand::VUserCommand(List* list, int32_t number, const unsigned char* name) : fList(list), fNumber(number) {
  // The first byte is the length: a length of 255 copies 256 bytes, exactly filling fName.
  if (name) std::memcpy(fName, name, size_t(name[0]) + 1);
  if (!fList) return;
  for (auto* node = fList->GetFirstNode(); node; node = node->next) {
    if (node->item->fNumber != number) continue;
    fList->DeleteItem(node->item, true);
    break;
  }
  fList->Add(this);
}

VUserCommand::~VUserCommand() {
  if (fList) fList->DeleteItem(this, true);
}
