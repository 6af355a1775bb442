// ACommandEnabler: the commands and project methods a formula may call. The command numbers come
// from 'EnCm' 129 of the resource chain, or the built-in list of commands 8 to 25 without it; the
// allowed methods are a block the enabler owns (a 16-bit count, then the length-prefixed names),
// none at first. The tokeniser refuses what the enabler does not allow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class ACommandEnabler : public VObject {
 public:
  ACommandEnabler();
  ~ACommandEnabler() override;
  ACommandEnabler(const ACommandEnabler&) = delete;
  ACommandEnabler& operator=(const ACommandEnabler&) = delete;

  bool IsCommandEnabled(int16_t command) const;
  // A position of the theme order whose theme holds at least one enabled command.
  bool ThemeHasEnabledCommand(int16_t position) const;
  bool IsMethodAllowed(const unsigned char* name) const;
  // Takes the block over (null: no method is allowed) and frees the one before.
  void SetAllowedMethods(TbHandle methods);
  // The allowed names in list order (empty when none).
  std::vector<std::string> AllowedMethods() const;

 private:
  TbHandle fCommands = nullptr;
  bool fOwnsCommands = false;
  TbHandle fAllowedMethods = nullptr;
  int16_t fCommandCount = 0;
};

// The program's one enabler, made at the first call; null only when it cannot be made.
ACommandEnabler* GetCommandEnabler();
// The allowed names packed as the enabler keeps them (a 16-bit count, then the length-prefixed
// names); null when the block cannot be made.
TbHandle PackAllowedMethods(const std::vector<std::string>& names);
