// VUserCommand: a named command of the user's, kept in a list that holds one entry per number.
#pragma once

#include <cstdint>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"

class VUserCommand : public VObject {
 public:
  using List = VChainListOf<VUserCommand*>;

  // Takes the place of the list's entry of the same number (which is left, not deleted).
  VUserCommand(List* list, int32_t number, const unsigned char* name);
  ~VUserCommand() override;  // leaves the list
  VUserCommand(const VUserCommand&) = delete;
  VUserCommand& operator=(const VUserCommand&) = delete;

  int32_t GetNumber() const { return fNumber; }
  const unsigned char* GetName() const { return fName; }

 private:
  List* fList;
  int32_t fNumber;
  unsigned char fName[256] = {};
};
