/*
 * Packs the backup settings, the last state and optional file facts into a flat byte reply,
 * unpacks such a reply, and turns the facts into the answer for a selector. On a client the path
 * runs from the installed hook through a request to the server, the decoding and a scheduler built
 * from the decoded settings to AnswerBackupFacts. The reply carries no field names or tags, so
 * EncodeBackupFacts and ReadFacts must keep the same order and widths. The decoders fill the
 * caller's variables only after the whole reply has been read.
 */
#include "services/backup/BackupInformation.h"

#include <algorithm>
#include <cstring>

#include "app/network/ClientServerProtocol.h"
#include "app/shell/PreferencesDialog.h"
#include "language/commands/BackupCommandServices.h"
#include "language/core/ClientRecordServices.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/backup/VBackupPref.h"
#include "services/backup/VBackupScheduler.h"

namespace {

constexpr int16_t kBackupTexts = 3100;
constexpr int16_t kDoneText = 112;
constexpr int16_t kFirstFailureText = 102;  // 1404 .. 1413 in order
constexpr int32_t kMaxText = 32 * 1024;      // a path or a name: far below it

class Writer {
 public:
  // Copies the value's bytes in the machine's own order, without padding between values. Callers
  // name T because it fixes the width in the reply, whatever the width of the member passed.
  template <typename T>
  void Put(T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof bytes);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
  }
  void Text(const std::string& text) {
    Put<int32_t>(int32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
  }
  void Date(const CivilDate& d) {
    Put<int16_t>(d.year);
    Put<int16_t>(d.month);
    Put<int16_t>(d.day);
  }
  void Flag(bool on) { Put<uint8_t>(on ? 1 : 0); }
  std::vector<uint8_t> out;
};

class Reader {
 public:
  Reader(const uint8_t* bytes, size_t size) : fBytes(bytes), fSize(size) {}
  bool AtEnd() const { return fAt == fSize; }
  size_t Remaining() const { return fSize - fAt; }
  // The width comes from the variable passed, so a member read directly must be as wide as what
  // Put wrote for it. fAt never passes fSize, which keeps the subtraction from wrapping; a failed
  // read leaves the position where it was.
  template <typename T>
  bool Get(T& value) {
    if (fSize - fAt < sizeof(T)) return false;
    std::memcpy(&value, fBytes + fAt, sizeof(T));
    fAt += sizeof(T);
    return true;
  }
  bool Long(int32_t& value) { return Get(value); }
  // For values sent in 16 bits but kept in 32, such as dataChangeSkip; the sign is kept.
  bool Word(int32_t& value) {
    int16_t w = 0;
    if (!Get(w)) return false;
    value = w;
    return true;
  }
  bool Flag(bool& on) {
    uint8_t b = 0;
    if (!Get(b)) return false;
    on = b != 0;
    return true;
  }
  // The length is checked against zero, the limit and the bytes left before anything is allocated,
  // so a damaged length cannot cause a huge string or a read past the end.
  bool Text(std::string& text) {
    int32_t length = 0;
    if (!Get(length) || length < 0 || length > kMaxText || size_t(length) > fSize - fAt) return false;
    text.assign(reinterpret_cast<const char*>(fBytes + fAt), size_t(length));
    fAt += size_t(length);
    return true;
  }
  bool Date(CivilDate& d) { return Get(d.year) && Get(d.month) && Get(d.day); }

 private:
  const uint8_t* fBytes;
  size_t fSize;
  size_t fAt = 0;
};

// The facts count as known only when all six values were read; a block cut short fails the whole
// reply.
bool ReadFiles(Reader& r, BackupFileFacts& f) {
  f.known = r.Text(f.structureName) && r.Get(f.structureBytes) && r.Text(f.alternativeName) &&
            r.Get(f.alternativeBytes) && r.Text(f.dataName) && r.Get(f.dataBytes);
  return f.known;
}

// Reads in the order EncodeBackupFacts writes; a field added to one and not the other shifts
// everything after it. On failure the settings may be half filled, which is why DecodeBackupFacts
// passes its own copies.
bool ReadFacts(Reader& r, BackupSettings& s, int16_t* state, BackupFileFacts& files) {
  int32_t count = 0;
  if (!r.Text(s.lastBackupPath) || !r.Text(s.lastBackupLogPath) || !r.Date(s.lastBackupDate) ||
      !r.Long(s.lastBackupTime) || !r.Long(s.currentBackupSet) || !r.Flag(s.includeStructureFile) ||
      !r.Flag(s.includeDataFile) || !r.Flag(s.includeAltStructFile) || !r.Long(count) || count < 0)
    return false;
  // Each text takes at least its length word: a count beyond what remains cannot be met.
  if (size_t(count) > r.Remaining() / sizeof(int32_t)) return false;
  for (int32_t n = 0; n < count; ++n) {
    std::string path;
    if (!r.Text(path)) return false;
    s.includesFiles.push_back(std::move(path));
  }
  if (!r.Text(s.destinationFolder) || !r.Flag(s.setNumberEnable) || !r.Long(s.setNumberValue) ||
      !r.Word(s.dataChangeSkip) || !r.Flag(s.eraseOldBackupBefore) || !r.Long(s.segmentSizeMB) ||
      !r.Flag(s.waitForEndOfTransaction) || !r.Long(s.transactionTimeout) || !r.Flag(s.retryAtNextScheduledDate) ||
      !r.Long(s.retryAfter) || !r.Long(s.frequency) || !r.Long(s.hourlyEvery) || !r.Long(s.hourlyStartingAt) ||
      !r.Long(s.dailyEvery) || !r.Long(s.dailyHour) || !r.Long(s.weeklyEvery))
    return false;
  // The arrays go without a count: both sides take the number of elements from the member's type.
  for (int32_t& hour : s.weekdayHour)
    if (!r.Long(hour)) return false;
  for (bool& save : s.weekdaySave)
    if (!r.Flag(save)) return false;
  int32_t code = 0;
  if (!r.Long(s.monthlyEvery) || !r.Long(s.monthlyHour) || !r.Long(s.monthlyDay) || !r.Word(code)) return false;
  *state = int16_t(code);
  // From here the reply may end at certain places: after the state, after the abort flag or after
  // the retry count. What was not sent keeps the value the settings were constructed with. Bytes
  // beyond the retry count must form a complete block of file facts.
  if (r.AtEnd()) return true;
  if (!r.Flag(s.abortIfBackupFail)) return false;
  if (r.AtEnd()) return true;
  if (!r.Long(s.retryCountBeforeAbort)) return false;
  return r.AtEnd() || ReadFiles(r, files);
}

// Writes a length byte and then the text, so `out` needs room for 256 bytes; a text of 300 bytes
// is cut to its first 255.
void PutText(unsigned char* out, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

void PutMoment(BackupInformation* answer, const CivilMoment& m) {
  answer->isMoment = true;
  answer->year = m.date.year;
  answer->month = m.date.month;
  answer->day = m.date.day;
  answer->seconds = m.time;
}

// The reply of a request without data; 0 or the request's error.
int16_t AskServer(int16_t request, std::vector<uint8_t>& bytes) {
  TbHandle reply = nullptr;
  const int16_t error = Installed<ClientRecordServices>().request(request, nullptr, 0, &reply);
  if (reply) {
    const int32_t size = TbGetHandleSize(reply);
    if (error == 0 && size > 0) {
      const auto* p = reinterpret_cast<const uint8_t*>(TbLockHandle(reply));
      bytes.assign(p, p + size);
    }
    TbDisposeHandle(reply);
  }
  return error;
}

constexpr int16_t kReplyDamaged = -9999;

int16_t ClientBackupInformation(bool integration, int32_t selector, BackupInformation* answer) {
  // An unknown selector is refused before the server is asked. Selector 4, the next backup, exists
  // only for backups, so with integration it gives 1 as well.
  if (selector != 0 && selector != 2 && (integration || selector != 4)) return 1;
  std::vector<uint8_t> bytes;
  if (integration) {
    // The date and time come from the server even where the selector does not use them.
    if (int16_t error = AskServer(kRequestJournalIntegration, bytes)) return error;
    CivilMoment m;
    if (!DecodeMoment(bytes.data(), bytes.size(), m)) return kReplyDamaged;
    return AnswerIntegration(m, selector, answer);
  }
  BackupSettings settings;
  int16_t state = -1;
  if (int16_t error = FetchServerBackupFacts(settings, &state)) return error;
  const VBackupScheduler scheduler(settings);
  return AnswerBackupFacts(settings, state, &scheduler, selector, answer);
}

}  // namespace

int16_t FetchServerBackupFacts(BackupSettings& settings, int16_t* state, BackupFileFacts* files) {
  std::vector<uint8_t> bytes;
  if (int16_t error = AskServer(kRequestBackupSettings, bytes)) return error;
  return DecodeBackupFacts(bytes.data(), bytes.size(), settings, state, files) ? int16_t(0) : kReplyDamaged;
}

std::vector<uint8_t> EncodeBackupFacts(const BackupSettings& s, int16_t state, const BackupFileFacts& files) {
  Writer w;
  w.Text(s.lastBackupPath);
  w.Text(s.lastBackupLogPath);
  w.Date(s.lastBackupDate);
  w.Put<int32_t>(s.lastBackupTime);
  w.Put<int32_t>(s.currentBackupSet);
  w.Flag(s.includeStructureFile);
  w.Flag(s.includeDataFile);
  w.Flag(s.includeAltStructFile);
  w.Put<int32_t>(int32_t(s.includesFiles.size()));
  for (const std::string& path : s.includesFiles) w.Text(path);
  w.Text(s.destinationFolder);
  w.Flag(s.setNumberEnable);
  w.Put<int32_t>(s.setNumberValue);
  w.Put<int16_t>(int16_t(s.dataChangeSkip));
  w.Flag(s.eraseOldBackupBefore);
  w.Put<int32_t>(s.segmentSizeMB);
  w.Flag(s.waitForEndOfTransaction);
  w.Put<int32_t>(s.transactionTimeout);
  w.Flag(s.retryAtNextScheduledDate);
  w.Put<int32_t>(s.retryAfter);
  w.Put<int32_t>(s.frequency);
  w.Put<int32_t>(s.hourlyEvery);
  w.Put<int32_t>(s.hourlyStartingAt);
  w.Put<int32_t>(s.dailyEvery);
  w.Put<int32_t>(s.dailyHour);
  w.Put<int32_t>(s.weeklyEvery);
  for (int32_t hour : s.weekdayHour) w.Put<int32_t>(hour);
  for (bool save : s.weekdaySave) w.Flag(save);
  w.Put<int32_t>(s.monthlyEvery);
  w.Put<int32_t>(s.monthlyHour);
  w.Put<int32_t>(s.monthlyDay);
  w.Put<int16_t>(state);
  w.Flag(s.abortIfBackupFail);
  w.Put<int32_t>(s.retryCountBeforeAbort);
  // Unknown facts are left out altogether, and ReadFacts then finds the end right after the retry
  // count.
  if (files.known) {
    w.Text(files.structureName);
    w.Put<int64_t>(files.structureBytes);
    w.Text(files.alternativeName);
    w.Put<int64_t>(files.alternativeBytes);
    w.Text(files.dataName);
    w.Put<int64_t>(files.dataBytes);
  }
  // The member is moved explicitly, since returning a member of a local object would otherwise
  // copy the vector.
  return std::move(w.out);
}

// Decodes into locals first, so a false result leaves settings, state and files untouched. Bytes
// left over after the last field also make the reply invalid. `files` may be null; when the reply
// had no file facts, it receives a value not marked as known.
bool DecodeBackupFacts(const uint8_t* bytes, size_t size, BackupSettings& settings, int16_t* state,
                       BackupFileFacts* files) {
  Reader r(bytes, size);
  BackupSettings read;
  int16_t code = -1;
  BackupFileFacts sent;
  if (!ReadFacts(r, read, &code, sent) || !r.AtEnd()) return false;
  settings = std::move(read);
  *state = code;
  if (files) *files = std::move(sent);
  return true;
}

bool DecodeMoment(const uint8_t* bytes, size_t size, CivilMoment& moment) {
  Reader r(bytes, size);
  CivilMoment m;
  if (!r.Date(m.date) || !r.Long(m.time) || !r.AtEnd()) return false;
  moment = m;
  return true;
}

void GetBackupStateText(int16_t state, std::string* text) {
  text->clear();
  int16_t item = 0;
  if (state == 0) item = kDoneText;
  else if (state >= 1404 && state <= 1413) item = int16_t(kFirstFailureText + state - 1404);
  if (item == 0) return;
  unsigned char listed[256] = {0};
  TbGetIndString(listed, kBackupTexts, item);
  // The first byte of the listed string is its length, the characters follow it.
  text->assign(reinterpret_cast<const char*>(listed + 1), listed[0]);
}

// Returns 1 for an unknown selector, with the answer untouched. isMoment tells the caller whether
// the date and time or the number and text were filled in; the other members are not cleared.
int16_t AnswerBackupFacts(const BackupSettings& settings, int16_t state, const VBackupScheduler* scheduler,
                          int32_t selector, BackupInformation* answer) {
  if (selector == 0) {
    // A current set of 0 means no backup to report, so the default moment is given rather than the
    // stored date.
    PutMoment(answer, settings.currentBackupSet == 0 ? CivilMoment{}
                                                     : CivilMoment{settings.lastBackupDate, settings.lastBackupTime});
  } else if (selector == 2) {
    answer->isMoment = false;
    answer->number = state;
    std::string text;
    GetBackupStateText(state, &text);
    PutText(answer->text, text);
  } else if (selector == 4) {
    // Without a scheduler, or with the frequency set to never, there is no next backup and the
    // default moment stands for it.
    PutMoment(answer, scheduler && settings.frequency != kFrequencyNever ? scheduler->NextBackupTime(BackupNow())
                                                                          : CivilMoment{});
  } else {
    return 1;
  }
  return 0;
}

int16_t AnswerIntegration(const CivilMoment& integrated, int32_t selector, BackupInformation* answer) {
  if (selector == 0) {
    PutMoment(answer, integrated);
  } else if (selector == 2) {
    // Only the kind of answer is set here; number and text keep what the caller had in them.
    answer->isMoment = false;
  } else {
    return 1;
  }
  return 0;
}

void InstallClientBackupHooks() {
  InstallHook<BackupCommandServices>(BackupCommandServices{.information = ClientBackupInformation});
  InstallHook<PreferencesPageServices>(PreferencesPageServices{.runBackupPages = RunClientBackupPages});
}
