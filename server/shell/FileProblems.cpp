/*
 * Turns an error code into a sentence about a file, joins it to the path and the code within the
 * length an alert can hold, and shows the result. The lock test stands apart: it asks the system
 * about a file and shows nothing.
 */
#include "server/shell/FileProblems.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "server/shell/DatabaseFiles.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

// The message is shown as a Pascal string, whose length byte counts to 255.
constexpr size_t kAlertLimit = 255;

struct Problem {
  int16_t code;
  const char* text;
};
const Problem kProblems[] = {
    {-34, "the disk is full"},
    {-35, "its volume is not there"},
    {-36, "it cannot be read or written (input/output error)"},
    {-39, "it is shorter than what it holds: it was cut short"},
    {-43, "it is missing"},
    {-44, "its volume is locked"},
    {-45, "it is locked"},
    {-49, "it is open elsewhere for writing"},
    {-54, "it cannot be opened for writing"},
    {-61, "it cannot be written"},
    {-120, "its folder is missing"},
    {-192, "a resource it should hold is missing"},
    {-193, "its resource part is missing"},
    {-199, "its resource map cannot be read: it is damaged, or no resource file"},
    {3, "it is not a data file this version reads"},
    {-9950, "a segment's stamp does not match the data file"},
    {-9952, "its block size is not one this version reads"},
    {-108, "there is not enough memory to open it"},
};

}  // namespace

std::string ProblemOfCode(int16_t code) {
  for (const Problem& p : kProblems)
    if (p.code == code) return p.text;
  return "it cannot be opened";
}

std::string FileProblemText(const std::string& path, const std::string& problem, int16_t code) {
  const std::string tail = ": " + problem + " (" + std::to_string(code) + ")";
  std::string where = path;
  if (where.size() + tail.size() > kAlertLimit) {
    // The 3 is for the dots. With "it is missing" and -43 the tail takes 21 bytes, so a path of
    // more than 234 bytes keeps its last 231.
    const size_t room = kAlertLimit > tail.size() + 3 ? kAlertLimit - tail.size() - 3 : 0;
    where = "..." + where.substr(where.size() - std::min(room, where.size()));
  }
  return where + tail;
}

bool FileHeldByAnotherWriter(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  // The zeroed start and length cover the whole file, however long it is. F_OFD_GETLK takes no
  // lock: it changes this type to F_UNLCK when no lock conflicts.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return held;
}

void ShowFileProblem(const std::string& path, const std::string& problem, int16_t code) {
  unsigned char message[256];
  SetPString(message, FileProblemText(path, problem, code));
  ShowAlertWithoutForm(message);
}
