// BackupSelectors: the beginning (443) and the end (444) of a backup in the server's engine. The
// block's flag tells whether a journal is in use; the answer is the block's error. The client has
// no backup: its table answers -1 for both.
#include "language/callback/BackupSelectorServices.h"
#include "language/callback/SelectorTable.h"

namespace {

constexpr int16_t kSelBeginBackup = 443;
constexpr int16_t kSelEndBackup = 444;

int16_t BeginsAtOnce(bool) { return 0; }
void NothingToRelease(bool) {}

void BeginBackup(int16_t, EngineBlock& block) { block.error = Installed<BackupSelectorServices>().begin(block.flag != 0); }
void EndBackup(int16_t, EngineBlock& block) {
  Installed<BackupSelectorServices>().end(block.flag != 0);
  block.error = 0;
}

const SelectorRow kRows[] = {
    {kSelBeginBackup, BeginBackup, SelectorSide::kServer},
    {kSelEndBackup, EndBackup, SelectorSide::kServer},
};

}  // namespace

template <>
const BackupSelectorServices ServiceHook<BackupSelectorServices>::kStandard = {
    .begin = BeginsAtOnce,
    .end = NothingToRelease,
};

std::span<const SelectorRow> BackupSelectorRows() { return kRows; }
