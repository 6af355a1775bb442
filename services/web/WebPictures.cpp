// WebPictures: numbers in picture URLs are decimal and bounded before use; a record is loaded
// read-only for its picture and released after it.
#include "services/web/WebPictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "language/commands/DatabaseAccess.h"
#include "language/core/StoredResources.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/web/WebCodes.h"
#include "services/web/WebMethods.h"
#include "services/web/WebRequests.h"
#include "services/web/WebText.h"
#include "toolbox/graphics/GifWriter.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/QuickTimeCalls.h"

namespace {

constexpr time_t kCacheableSeconds = 24 * 60 * 60;
constexpr TbTypeCode kMenuBarPictureType = TbFourCC("MEPI");
constexpr TbTypeCode kPictureLibraryIndex = TbFourCC("PIC#");
constexpr int16_t kPictureLibraryIndexNumber = 128;
constexpr size_t kLibraryEntryBytes = 34, kLibraryEntryNumberAt = 32;
constexpr char kFieldPrefix[] = "/Q9ImgField/";
constexpr char kPicturePrefix[] = "/Q9img/";
constexpr size_t kMostDigits = 9;
constexpr off_t kMostMenuPicture = 1 << 20;

// A decimal number of at most nine digits from the start of text; -1 when there is none.
int32_t LeadingNumber(const std::string& text, size_t* used = nullptr) {
  size_t n = 0;
  while (n < text.size() && n < kMostDigits && text[n] >= '0' && text[n] <= '9') ++n;
  if (used) *used = n;
  if (n == 0 || (n < text.size() && text[n] >= '0' && text[n] <= '9')) return -1;
  return int32_t(std::strtol(text.substr(0, n).c_str(), nullptr, 10));
}

std::string Bytes(TbHandle h) {
  if (!h || !*h) return {};
  return std::string(*h, size_t(std::max<int32_t>(0, TbGetHandleSize(h))));
}

// The picture of the program's own form in a format a browser shows, with its type.
std::string ConvertedPicture(TbHandle picture, std::string* type) {
  if (TbHandle jpeg = PictureToFileBytes(picture, kQTFileTypeJpeg)) {
    *type = "image/jpeg";
    std::string data = Bytes(jpeg);
    TbDisposeHandle(jpeg);
    return data;
  }
  if (TbHandle gif = PictureToGif(picture)) {
    *type = "image/gif";
    std::string data = Bytes(gif);
    TbDisposeHandle(gif);
    return data;
  }
  return {};
}

// A stored picture of the structure or the program; sent not cacheable.
// A copy of the program's (or the structure's) picture of that number, null when there is none.
TbHandle LoadStoredPicture(TbTypeCode type, int32_t number, bool program) {
  if (number < 0 || number > INT16_MAX) return nullptr;
  TbHandle picture = nullptr;
  if (program) {
    TbHandle resource = TbGetResource(type, int16_t(number));
    if (resource && *resource) {
      picture = TbNewHandle(TbGetHandleSize(resource));
      if (picture) std::memcpy(*picture, *resource, size_t(TbGetHandleSize(resource)));
    }
    if (resource) TbReleaseResource(resource);
  } else if (GetStoredResource(type, int16_t(number), &picture, true) != 0) {
    picture = nullptr;
  }
  return picture;
}

int16_t SendStoredPicture(WebRequestState& r, TbTypeCode type, int32_t number, bool program) {
  TbHandle picture = LoadStoredPicture(type, number, program);
  if (!picture) return kWebNotFound;
  const bool sent = SendPictureReply(r, picture, false, kPictureKindPict);
  TbDisposeHandle(picture);
  return sent ? 0 : kWebNotFound;
}

// Whether the picture library's index lists the picture of that number.
bool InPictureLibrary(int32_t number) {
  TbHandle index = nullptr;
  if (GetStoredResource(kPictureLibraryIndex, kPictureLibraryIndexNumber, &index, true) != 0 || !index) return false;
  const std::string bytes = Bytes(index);
  TbDisposeHandle(index);
  if (bytes.size() < 2) return false;
  int16_t count;
  std::memcpy(&count, bytes.data(), sizeof count);
  // The count is trusted only as far as the index's bytes go.
  for (size_t n = 0; n < size_t(std::max<int16_t>(count, 0)) && 2 + (n + 1) * kLibraryEntryBytes <= bytes.size(); ++n) {
    int16_t entry;
    std::memcpy(&entry, bytes.data() + 2 + n * kLibraryEntryBytes + kLibraryEntryNumberAt, sizeof entry);
    if (entry == number) return true;
  }
  return false;
}

// "Q9static/n.m": picture n of the structure's picture library.
int16_t SendLibraryPicture(WebRequestState& r, int32_t number) {
  if (number < 0 || !InPictureLibrary(number)) return kWebNotFound;
  return SendStoredPicture(r, kPictureKindPict, number, false);
}

// "menu.gif" of the program's folder after a head of its own, whatever the request's version.
int16_t SendMenuPicture(WebRequestState& r) {
  std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n";
  r.keepAlive = false;
  const std::string path = HostGetProgramFolder() + "/menu.gif";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMostMenuPicture) {
      std::string data(size_t(info.st_size), '\0');
      if (pread(fd, data.data(), data.size(), 0) == ssize_t(data.size())) reply += data;
    }
    close(fd);
  }
  SendComposedReply(r, reply);
  return 0;
}

}  // namespace

bool SendPictureReply(WebRequestState& r, TbHandle picture, bool cacheable, TbTypeCode kind) {
  std::string type;
  std::string data;
  if (kind == kPictureKindPict) {
    data = ConvertedPicture(picture, &type);
    if (data.empty()) return false;
  } else {
    data = Bytes(picture);
    if (kind == kPictureKindGif) type = "image/gif";
    else if (kind == kPictureKindJpeg) type = "image/jpeg";
  }
  const time_t now = time(nullptr);
  r.context.reply.SetField("Last-Modified", FormatHttpDate(now), true);
  if (cacheable) r.context.reply.SetField("Expires", FormatHttpDate(now + kCacheableSeconds), true);
  ComposeReply(r, 200, type, data);
  return true;
}

int16_t SendFieldPictureUrl(WebRequestState& r) {
  // table "." field "." record "-" and anything after it.
  const std::string rest = r.context.Path().substr(sizeof kFieldPrefix - 1);
  size_t at = 0, used = 0;
  int32_t numbers[3];
  for (int n = 0; n < 3; ++n) {
    numbers[n] = LeadingNumber(rest.substr(at), &used);
    const char separator = n < 2 ? '.' : '-';
    if (numbers[n] < 0 || at + used >= rest.size() || rest[at + used] != separator) return kWebNotFound;
    at += used + 1;
  }
  const int32_t table = numbers[0], field = numbers[1], record = numbers[2];
  // A record's picture is the database's: shown only under the web authentication.
  if (!WebRequestAccepted(r)) {
    r.authenticationFailed = true;
    return 0;
  }
  if (table < 1 || table > TableCountOfStructure() || !TableReachable(int16_t(table))) return kWebNotFound;
  if (field < 1 || field > INT16_MAX || FieldType(DescriptorOf(int16_t(table)), int16_t(field)) != kFieldPicture)
    return kWebNotFound;
  if (record >= RecordNumberBound(int16_t(table))) return kWebNotFound;
  // Read-only: the picture is only looked at, and no one else's lock is waited for.
  SetTableReadOnlyAccess(int16_t(table), true);
  bool sent = false;
  if (LoadCurrentRecord(record, int16_t(table))) {
    LangValue raw;
    if (ReadCurrentField(int16_t(table), int16_t(field), raw) && raw.sized.handle && raw.sized.size > 0)
      sent = SendPictureReply(r, raw.sized.handle, true, kPictureKindPict);
    UnloadCurrentRecord(int16_t(table));
  }
  SetTableReadOnlyAccess(int16_t(table), false);
  return sent ? 0 : kWebNotFound;
}

bool IsContextFreePictureUrl(const std::string& path) {
  if (!StartsWithNoCase(path, kPicturePrefix)) return false;
  const std::string rest = path.substr(sizeof kPicturePrefix - 1);
  for (const char* word : {"q9res", "Q9trueres", "Q9mbarpict", "Q9menupict", "Q9static"})
    if (StartsWithNoCase(rest, word)) return true;
  return false;
}

int16_t SendContextFreePicture(WebRequestState& r) {
  std::string rest = r.context.Path().substr(sizeof kPicturePrefix - 1);
  const auto numberAfter = [&rest](size_t length) {
    std::string digits = rest.substr(length);
    if (!digits.empty() && digits[0] == '/') digits.erase(0, 1);
    return LeadingNumber(digits);
  };
  if (StartsWithNoCase(rest, "Q9menupict")) return SendMenuPicture(r);
  if (StartsWithNoCase(rest, "Q9mbarpict")) return SendStoredPicture(r, kMenuBarPictureType, numberAfter(10), false);
  if (StartsWithNoCase(rest, "Q9trueres")) return SendStoredPicture(r, kPictureKindPict, numberAfter(9), true);
  if (StartsWithNoCase(rest, "q9res")) return SendStoredPicture(r, kPictureKindPict, numberAfter(5), false);
  if (StartsWithNoCase(rest, "Q9static")) return SendLibraryPicture(r, numberAfter(8));
  return kWebNotFound;
}

bool StoredPictureSize(int32_t number, bool program, int16_t* width, int16_t* height) {
  TbHandle picture = LoadStoredPicture(kPictureKindPict, number, program);
  if (!picture) return false;
  // A PICT in memory opens with its size word and its frame (top, left, bottom, right) in host order.
  int16_t header[5];
  bool framed = false;
  if (TbGetHandleSize(picture) >= int32_t(sizeof header)) {
    std::memcpy(header, *picture, sizeof header);
    const int32_t w = int32_t(header[4]) - header[2], h = int32_t(header[3]) - header[1];
    framed = w > 0 && h > 0 && w <= INT16_MAX && h <= INT16_MAX;
    if (framed) {
      *width = int16_t(w);
      *height = int16_t(h);
    }
  }
  TbDisposeHandle(picture);
  return framed;
}
