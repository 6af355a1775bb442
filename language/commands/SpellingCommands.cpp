// SpellingCommands: the area being entered belongs to data entry, above the language: the check
// reaches it through the record-entry services. The language switch acts on the spelling binding
// itself, which refuses codes it does not support and leaves spelling off when a dictionary fails.
#include "language/commands/SpellingCommands.h"

#include "language/commands/CommandSupport.h"
#include "language/commands/RecordEntryServices.h"
#include "language/core/CommandDispatch.h"
#include "toolbox/text/SpellingBinding.h"

namespace {

constexpr int16_t kCmdSpellCheckEntryArea = 900;
constexpr int16_t kCmdSetSpellDictionary = 904;

void CmdSpellCheckEntryArea(CommandCall&) { Installed<RecordEntryServices>().spellCheckEntryArea(); }

void CmdSetSpellDictionary(CommandCall& call) {
  SetOK(false);
  int32_t language = 0;
  if (!GetOptionalParamLong(call, 1, &language)) return;
  SetOK(SetSpellingLanguage(language));
}

}  // namespace

void RegisterSpellingCommands() {
  RegisterCommandRoutine(kCmdSpellCheckEntryArea, CmdSpellCheckEntryArea);
  RegisterCommandRoutine(kCmdSetSpellDictionary, CmdSetSpellDictionary);
}
