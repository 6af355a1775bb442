// NoticeQueue: the notices waiting for one client until its next reply, bounded whatever the other
// clients change. A change notice for a resource that already has one waiting takes its place, an
// identical design notice is kept once, and each kind goes out as one interim reply. A queue that
// would pass its bound is replaced by one change notice that has the client's mirrors read again
// from the server: dropping the oldest instead would leave a mirror wrong without anyone knowing.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct PendingNotice {
  int16_t status = 0;  // 3, 4 or 5
  std::vector<uint8_t> data;
};

class NoticeQueue {
 public:
  static constexpr size_t kMaxChangeNotices = 1024;
  static constexpr size_t kMaxDesignNotices = 256;

  void Add(int16_t status, const std::vector<uint8_t>& data);
  // The next reply carries a change list, an empty one when no change is waiting (the long poll).
  void AskForChangeList() { fChangeListOwed = true; }
  bool Empty() const { return fChanges.empty() && fDesign.empty() && fShutDown.empty() && !fChangeListOwed; }
  // One interim reply per kind waiting: change notices, design notices, the shut-down notice. The
  // queue is left empty.
  std::vector<PendingNotice> Take();
  // The shut-down notice goes to an idle client at once, not only before its next reply: a client
  // that asks nothing must still learn that it will be disconnected.
  bool ShutDownWaiting() const { return !fShutDown.empty(); }
  std::vector<uint8_t> TakeShutDown() { return std::move(fShutDown); }

 private:
  void AddChange(const std::vector<uint8_t>& notice);
  void AddDesign(const std::vector<uint8_t>& notice);
  void ReadMirrorsAgain();

  std::vector<uint8_t> fChanges;                       // 12-byte change notices
  std::unordered_map<std::string, size_t> fChangeAt;   // a resource's address -> its notice's offset
  std::vector<uint8_t> fDesign;                        // 50-byte design notices
  std::unordered_set<std::string> fDesignSeen;
  std::vector<uint8_t> fShutDown;                      // the latest shut-down notice
  bool fChangeListOwed = false;
  bool fReadAgain = false;                             // the queue overflowed: its one notice says so
};
