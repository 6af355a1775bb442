// BackupSelectors: the beginning (443) and the end (444) of a backup in the server's engine, and
// the journal the backup cuts (137): its name at 10 and, for 'MMMM', its full path zero-terminated
// into the caller's buffer at 280 of 284 bytes (not written when it does not fit); a journal of the
// name at 10 opened (142) or made (152) in its place. The
// form's mark at 272 tells whether a journal is in use (the first form) or not (the alternate); a
// block without a mark tells it by its flag. The answer is the block's error. The client has no
// backup: its table answers -1 for both.
#include "language/callback/BackupSelectorServices.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language/callback/JournalSelectorServices.h"
#include "language/callback/SelectorTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {


int16_t BeginsAtOnce(bool) { return 0; }
bool NoJournal(std::string*) { return false; }
int16_t NoJournalOpened(const std::string&, bool) { return kEngineNotAvailable; }

void OpenJournalNamed(int16_t selector, EngineBlock& block) {
  const std::string name(reinterpret_cast<const char*>(block.text + 1), block.text[0]);
  block.error = Installed<JournalSelectorServices>().openJournalNamed(name, selector == kSelCreateJournalNamed);
}

void DescribeJournal(int16_t, EngineBlock& block) {
  block.text[0] = 0;
  block.handle = 0;
  std::string path;
  if (!Installed<JournalSelectorServices>().journalPath(&path)) return;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  block.text[0] = uint8_t(std::min<size_t>(name.size(), 255));
  std::memcpy(block.text + 1, name.data(), block.text[0]);
  if (int32_t(block.second) != kJournalFileRequest) return;
  auto* buffer = reinterpret_cast<char*>(block.third);
  if (!buffer || block.fourth <= 0 || intptr_t(path.size()) + 1 > block.fourth) return;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
}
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
    {kSelGetJournal, DescribeJournal, SelectorSide::kServer},
    {kSelOpenJournalNamed, OpenJournalNamed, SelectorSide::kServer},
    {kSelCreateJournalNamed, OpenJournalNamed, SelectorSide::kServer},
    {kSelBeginBackupFreeze, BeginBackup, SelectorSide::kServer},
    {kSelEndBackupFreeze, EndBackup, SelectorSide::kServer},
};

}  // namespace

template <>
const BackupSelectorServices ServiceHook<BackupSelectorServices>::kStandard = {
    .begin = BeginsAtOnce,
    .end = NothingToRelease,
};

template <>
const JournalSelectorServices ServiceHook<JournalSelectorServices>::kStandard = {
    .journalPath = NoJournal,
    .openJournalNamed = NoJournalOpened,
};

std::span<const SelectorRow> BackupSelectorRows() { return kRows; }
