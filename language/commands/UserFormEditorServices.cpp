/*
 * Supplies the standard service that stands until an editor is installed: it opens nothing and
 * answers kUserFormRefusedHere.
 */
#include "language/commands/UserFormEditorServices.h"

#include "language/commands/UserFormsFile.h"

template <>
const UserFormEditorServices ServiceHook<UserFormEditorServices>::kStandard{
    .openUserFormEditor = [](int16_t, int16_t, const unsigned char*, const unsigned char*) -> int16_t {
      return kUserFormRefusedHere;
    },
};
