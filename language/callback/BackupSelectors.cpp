// BackupSelectors: the beginning (443) and the end (444) of a backup in the server's engine. The
// form's mark at 272 tells whether a journal is in use (the first form) or not (the alternate); a
// block without a mark tells it by its flag. The answer is the block's error. The client has no
// backup: its table answers -1 for both.
#include "language/callback/BackupSelectorServices.h"
#include "language/callback/SelectorTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {


int16_t BeginsAtOnce(bool) { return 0; }
void NothingToRelease(bool) {}

bool JournalInUse(const EngineBlock& block) {
  if (block.first == kBackupFreezeMark) return true;
  if (block.first == kBackupFreezeAlternateMark) return false;
  return block.flag != 0;
}

void BeginBackup(int16_t, EngineBlock& block) { block.error = Installed<BackupSelectorServices>().begin(JournalInUse(block)); }
void EndBackup(int16_t, EngineBlock& block) {
  Installed<BackupSelectorServices>().end(JournalInUse(block));
  block.error = 0;
}

const SelectorRow kRows[] = {
    {kSelBeginBackupFreeze, BeginBackup, SelectorSide::kServer},
    {kSelEndBackupFreeze, EndBackup, SelectorSide::kServer},
};

}  // namespace

template <>
const BackupSelectorServices ServiceHook<BackupSelectorServices>::kStandard = {
    .begin = BeginsAtOnce,
    .end = NothingToRelease,
};

std::span<const SelectorRow> BackupSelectorRows() { return kRows; }
