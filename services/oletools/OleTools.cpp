/*
 * Runs the form areas that each hold one document inside a picture or BLOB field: drawing it,
 * replacing it, and opening it in the desktop's default program. OleToolsEntry receives the calls;
 * area events go on to AreaEvent, and the other commands find their area by the reference in their
 * first parameter. An area exists from kInit, which registers it in the shared state's map, until
 * kDeinit. Changes go through Save to the field at once, so nothing waits for a save event. An
 * opened document lives as a copy in a private folder, and idle events bring edits of that copy
 * back through inotify.
 */
#include "services/oletools/OleTools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "language/callback/AreaDroppedData.h"
#include "language/callback/PluginWindows.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "services/oletools/OleToolsState.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"

// Handed to posix_spawnp, so the opener runs with this process's environment.
extern char** environ;

namespace {

// Area events, as the forms runtime sends them.
enum : int16_t {
  kIdle = 0,
  kMouseDown = 1,
  kUpdate = 6,
  kInit = 16,
  kDeinit = 17,
  kAfterOpening = 20,
  kSelect = 21,
  kDeselect = 22,
  kDesignDrawing = 26,
  kPaste = 33,
  kClear = 34,
  kRecordChanged = 69,
  kSaveNow = 70,
  kAskRefresh = 72,
};
// The first three selectors are handled before an area is looked up; the ones from kInsertFile on
// need a valid area reference.
enum : int32_t { kStart = -1, kEnd = -2, kAreaEvent = 1, kInsertFile = 2, kInsertDialog = 3, kDelete = 4, kVerb = 5, kExtent = 6 };
// The context menu's items.
enum : int16_t { kMenuPaste = 1, kMenuDelete = 2, kMenuInsert = 4, kMenuOpen = 5 };

// These three go back in the event's message field, while kAnswerYes goes back in its modifiers
// field.
constexpr uint32_t kAnswerTakesClicks = 101;
constexpr uint32_t kAnswerDesignDrawn = 102;
constexpr uint32_t kAnswerDropTaken = 1;
constexpr uint16_t kAnswerYes = 1;
// Counted in the units of the event's own time stamp.
constexpr uint32_t kDoubleClickTicks = 30;
constexpr int16_t kTextBlack = 33, kTextRed = 205, kWhite = 30;
constexpr int16_t kIconSize = 32, kIconInset = 10, kTextLeft = 52;
// Two of these share the value -1, so a status of -1 alone does not tell a missing document from a
// save that did not go through. The codes -43 and -108 are the classic Mac OS ones for a file not
// found and for memory full.
constexpr int32_t kNoDocument = -1, kFileNotFound = -43, kNoMemory = -108, kNotBound = -1;
// A document the field can hold: a handle's size, less the layout's own bytes.
constexpr int64_t kLargestDocument = int64_t(INT32_MAX) - 4096;
// 1048576 bytes; a longer text is cut to this length rather than refused.
constexpr size_t kDroppedTextLimit = 1 << 20;
constexpr char kPastedTextName[] = "Text.txt";

OleToolsState& S() { return CurrentOleToolsState(); }

// The entry received with kStart wins over the engine's own. With neither, the block carries an
// error, so callers that test block.error take their failure path as after a refused call.
void Call(int16_t selector, EngineBlock& block) {
  EngineCallBackProc entry = S().callBack ? S().callBack : VEngine::GetCallBack();
  if (entry) entry(selector, &block);
  else block.error = kEngineNotAvailable;
}

// The first byte is the length, so there is no terminator and the text has at most 255 bytes.
std::string FromPString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Cuts the text at 255 bytes, the most a length byte can tell; out must have room for that length
// plus one byte.
void SetPString(unsigned char* out, const std::string& text) {
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

std::string ListText(int16_t item) {
  unsigned char text[256];
  TbGetIndString(text, kOleToolsTexts, item);
  return FromPString(text);
}

// A list text with ^0 and ^1 replaced.
std::string Filled(std::string text, const std::string& first, const std::string& second) {
  // Each mark is replaced at its first place only: "^0 of ^1" with "3" and "8" becomes "3 of 8". A
  // text without a mark stays as it is.
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"^0", first}, {"^1", second}})
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}

// A failed call counts as no, so a field that cannot be asked about is neither bound nor written.
bool IsDocumentField(int16_t table, int16_t field) {
  EngineBlock b;
  b.table = table;
  b.field = field;
  Call(kSelGetFieldProperties, b);
  return b.error == 0 && (b.first == kFieldPicture || b.first == kFieldBlob);
}

std::string SystemString(int16_t number) {
  EngineBlock b;
  b.first = number;
  Call(kSelGetSystemString, b);
  return b.error == 0 ? FromPString(b.text) : std::string();
}

// The field of the form's table that the object name names, through the combined name the language
// reads ("[Table]Field"); bound only to a picture or BLOB field of that table.
void Bind(OleArea& a, int16_t table) {
  // Cleared first, so that every early return leaves the area unbound. Field 0 is what Load and
  // Save test for.
  a.table = a.field = 0;
  if (table <= 0 || a.objectName.empty()) return;
  EngineBlock t;
  t.table = table;
  Call(kSelGetTableProperties, t);
  if (t.error != 0) return;
  // System strings 2 and 3 go around the table's name: table "Invoices" and object "Scan" give
  // "[Invoices]Scan" when they are the brackets.
  const std::string combined = SystemString(2) + FromPString(t.text) + SystemString(3) + a.objectName;
  // SetPString would cut a longer name, and the cut name could be that of another field.
  if (combined.size() > 255) return;
  EngineBlock p;
  SetPString(p.text, combined);
  Call(kSelParseFieldName, p);
  // The parsed field must lie in the form's own table, whatever the object name made of the
  // combined text.
  if (p.table != table || p.field <= 0 || !IsDocumentField(p.table, p.field)) return;
  a.table = p.table;
  a.field = p.field;
}

// The field's document; none for a value without the tag (or an unbound area).
void Load(OleArea& a) {
  // MakePreview recognises a document by the address and size of its bytes. New bytes can land at
  // the old address with the old size, so the mark is cleared whenever the document changes.
  a.previewOf = nullptr;
  a.hasDocument = false;
  a.document = OleDocument();
  if (a.field == 0) return;
  EngineBlock b;
  b.table = a.table;
  b.field = a.field;
  Call(kSelGetFieldValue, b);
  auto h = reinterpret_cast<TbHandle>(b.valueHandle);
  if (b.error == 0 && h && *h)
    a.hasDocument = ParseOleValue(reinterpret_cast<const uint8_t*>(*h), size_t(TbGetHandleSize(h)), &a.document);
  // The value's handle is released here whether or not it could be parsed; the area keeps what
  // ParseOleValue put into the document.
  if (h) TbDisposeHandle(h);
}

// The icon picture that heads the value, so that a picture field shows it; empty without one.
std::vector<uint8_t> IconPicture() {
  TbHandle icon = TbGetResource(TbFourCC("PICT"), kOleToolsTexts);
  if (!icon || !*icon) return {};
  // The bytes are copied and the handle is left alone, since a resource handle belongs to the
  // resource manager.
  return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(*icon), reinterpret_cast<uint8_t*>(*icon) + TbGetHandleSize(icon));
}

// Writes the area's document (or an empty value) into its field; false when it could not.
bool Save(OleArea& a) {
  // The field's type is asked again at each save, not just when the area is bound.
  if (a.field == 0 || !IsDocumentField(a.table, a.field)) return false;
  // Without a document the value is zero bytes long, which is how Delete empties the field.
  const std::vector<uint8_t> value = a.hasDocument ? MakeOleValue(IconPicture(), a.document) : std::vector<uint8_t>();
  TbHandle h = TbNewHandle(int32_t(value.size()));
  if (!h) return false;
  if (!value.empty()) std::memcpy(*h, value.data(), value.size());
  EngineBlock b;
  b.table = a.table;
  b.field = a.field;
  b.valueHandle = reinterpret_cast<intptr_t>(h);
  Call(kSelSetFieldValue, b);
  if (b.error != 0) TbDisposeHandle(h);  // a value taken is the field's
  // Set even when the field refuses the value, because the area's document has already changed by
  // then.
  a.redraw = true;
  return b.error == 0;
}

// Accepts regular files only: a folder or a device gives kFileNotFound, as a missing file does.
// The error is written on failure alone, so callers set it to 0 beforehand.
bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes, int32_t* error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) close(fd);
    *error = kFileNotFound;
    return false;
  }
  // A file already too large is refused before any of it is read into memory.
  if (info.st_size > kLargestDocument) {
    close(fd);
    *error = kNoMemory;
    return false;
  }
  bytes->clear();
  uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Checked again for each chunk, because the file can grow after fstat or report a size smaller
    // than what it delivers.
    if (int64_t(bytes->size()) + n > kLargestDocument) {
      close(fd);
      *error = kNoMemory;
      return false;
    }
    bytes->insert(bytes->end(), chunk, chunk + n);
  }
  close(fd);
  return true;
}

// "/home/docs/report.pdf" gives "report.pdf". The limit counts bytes, and a path that ends in a
// slash gives an empty name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > kOleDocumentNameLimit) name.resize(kOleDocumentNameLimit);
  return name;
}

// A name given without a folder is taken in the database's local folder.
std::string FullPath(const std::string& name) {
  // One slash anywhere is enough, so a relative "scans/a.png" is also left as it is.
  if (name.find('/') != std::string::npos) return name;
  EngineBlock b;
  Call(kSelGetDatabaseLocalFolderPath, b);
  const std::string folder = TbMacRomanToUtf8(FromPString(b.text));
  // Without a usable absolute folder the bare name is returned, and opening it then goes by the
  // process's working folder.
  if (b.error != 0 || folder.empty() || folder[0] != '/') return name;
  // Folder "/data/shop" and name "logo.png" give "/data/shop/logo.png", with or without a slash at
  // the folder's end.
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Ends the link between the area and its copy: the watch goes, then the file. It must run before
// the area takes another document, or a late save by the outside program would overwrite the new
// one. Calling it twice does no harm, as both marks are reset.
void ForgetOpenedCopy(OleArea& a) {
  if (a.watch >= 0 && S().inotify >= 0) inotify_rm_watch(S().inotify, a.watch);
  a.watch = -1;
  if (!a.openedPath.empty()) unlink(a.openedPath.c_str());
  a.openedPath.clear();
}

int32_t InsertFile(OleArea& a, const std::string& path) {
  std::vector<uint8_t> bytes;
  int32_t error = 0;
  // The file is read before the area is touched, so a failed read leaves the present document, its
  // copy and the field as they were.
  if (!ReadFile(path, &bytes, &error)) return error;
  ForgetOpenedCopy(a);
  a.document.name = BaseName(path);
  a.document.bytes = std::move(bytes);
  a.document.kind = kOleNormalObject;
  a.hasDocument = true;
  a.previewOf = nullptr;
  // If the save fails, the area still holds and shows the new document; the status alone tells
  // that the field does not have it.
  return Save(a) ? 0 : kNotBound;
}

// The text is stored as UTF-8 bytes under a fixed name, and its kind differs from that of an
// inserted file.
int32_t InsertText(OleArea& a, const std::string& utf8) {
  ForgetOpenedCopy(a);
  a.document.name = kPastedTextName;
  a.document.bytes.assign(utf8.begin(), utf8.end());
  a.document.kind = kOleStaticObject;
  a.hasDocument = true;
  a.previewOf = nullptr;
  return Save(a) ? 0 : kNotBound;
}

void Delete(OleArea& a) {
  ForgetOpenedCopy(a);
  a.hasDocument = false;
  a.document = OleDocument();
  Save(a);
}

// "file:" addresses of a file manager's copy, percent-decoded; other texts as they are.
std::string PathOfText(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // Only the first line counts, so a copy of several files inserts the first of them.
  if (const size_t line = text.find_first_of("\r\n"); line != std::string::npos) text.resize(line);
  const std::string scheme = "file://";
  if (text.compare(0, scheme.size(), scheme) != 0) return text;
  std::string path;
  for (size_t i = text.find('/', scheme.size()); i != std::string::npos && i < text.size(); ++i) {
    // A percent sign without two hex digits after it is kept as an ordinary character.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1])) && std::isxdigit(uint8_t(text[i + 2]))) {
      path.push_back(char(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      path.push_back(text[i]);
    }
  }
  return path;
}

bool IsFile(const std::string& path) {
  struct stat info {};
  // Relative paths are refused, so a pasted word is not taken for a file that happens to lie in
  // the working folder. A symbolic link to a regular file passes, because stat follows it.
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ClipboardText() {
  TbHandle h = TbNewHandle(0);
  if (!h) return {};
  int32_t offset = 0;
  const int32_t length = TbGetScrap(h, kTbScrapText, &offset);
  std::string text;
  // The length is held to the handle's real size, so the copy cannot run past the data; zero or a
  // negative length gives an empty text.
  if (length > 0 && *h) text = TbMacRomanToUtf8(std::string(*h, size_t(std::min<int32_t>(length, TbGetHandleSize(h)))));
  TbDisposeHandle(h);
  return text;
}

// A paste or a drop: a file's path (or its "file:" address) inserts the file, any other text a text
// document.
bool InsertData(OleArea& a, const AreaDroppedData* drop) {
  std::string text = drop ? drop->utf8 : ClipboardText();
  if (text.size() > kDroppedTextLimit) text.resize(kDroppedTextLimit);
  if (text.empty()) return false;
  const std::string path = PathOfText(text);
  if ((!drop || drop->kind == kAreaDroppedFile || IsFile(path)) && IsFile(path)) return InsertFile(a, path) == 0;
  // A dropped file that cannot be found is refused here; otherwise its path would be stored as a
  // text document.
  if (drop && drop->kind == kAreaDroppedFile) return false;
  // The text goes in with its later lines and trailing blanks, which PathOfText took off in its
  // own copy only.
  return InsertText(a, text) == 0;
}

int32_t InsertThroughDialog(OleArea& a) {
  FileDialogRequest request;
  request.prompt = "Insert Object";
  FileDialogAnswer answer;
  // A cancelled dialog leaves the area untouched.
  if (VSystem::SelectFileToOpen(request, &answer) != 0 || answer.path.empty()) return kNoDocument;
  return InsertFile(a, answer.path);
}

// The private folder where opened copies live, readable by the user alone.
bool EnsurePrivateFolder() {
  // The folder is made once, at the first opening, and its path is kept in the shared state.
  if (!S().privateFolder.empty()) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  // The runtime directory is used when it is an absolute path to an existing folder; otherwise the
  // base is /tmp.
  std::string base = runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) ? runtime : "/tmp";
  std::string pattern = base + "/q9-documents-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the X characters, so it needs a writable buffer with its
  // own terminator.
  buffer.push_back(0);
  if (!mkdtemp(buffer.data())) return false;  // made 0700
  S().privateFolder = buffer.data();
  return true;
}

// The name a copy is written under: the document's own, without a folder or a leading dot.
std::string CopyName(const std::string& name) {
  // The folder goes first, then the dots: "/x/.profile" gives "profile", and ".." gives "document"
  // since nothing is left of it.
  std::string safe = BaseName(name);
  while (!safe.empty() && safe[0] == '.') safe.erase(0, 1);
  return safe.empty() ? std::string("document") : safe;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Written beside the target and then renamed, so the final name never stands for a half-written
  // file. Both names lie in one folder, which lets the rename replace the target in one step.
  const std::string temporary = path + ".part";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // A short write or a failed fsync counts as failure, and the partial file is then removed.
  const bool written = done == bytes.size() && fsync(fd) == 0;
  close(fd);
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Only the openers this plug-in started are waited for.
void ReapOpeners() {
  auto& openers = S().openers;
  // With WNOHANG, waitpid gives 0 while the opener still runs. Its pid means it has ended, and -1
  // that there is nothing to wait for; both take it off the list.
  openers.erase(std::remove_if(openers.begin(), openers.end(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                openers.end());
}

// The verb: a copy of the document in the private folder, opened with the desktop's default program;
// the copy's folder is watched so that what the program writes comes back into the field.
int32_t OpenDocument(OleArea& a) {
  if (!a.hasDocument) return kNoDocument;
  if (!EnsurePrivateFolder()) return kNoMemory;
  // One folder per area keeps equal document names apart and lets a watch stand for a single area.
  const std::string folder = S().privateFolder + "/" + std::to_string(a.reference);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return kNoMemory;
  // Must come before the write: the old copy often has the same path, and removing it afterwards
  // would delete the new file.
  ForgetOpenedCopy(a);
  const std::string path = folder + "/" + CopyName(a.document.name);
  if (!WriteWhole(path, a.document.bytes)) return kNoMemory;
  a.openedPath = path;
  // Made at the first opening and shared by all areas. It is non-blocking so that the read on an
  // idle event returns at once when nothing has happened.
  if (S().inotify < 0) S().inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Added after WriteWhole, so its own write and rename raise no event. IN_CLOSE_WRITE catches
  // programs that save in place, IN_MOVED_TO those that write another file and rename it.
  if (S().inotify >= 0) a.watch = inotify_add_watch(S().inotify, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
  char program[] = "xdg-open";
  // The path is passed as one argument with no shell between, so blanks and quotes in the name
  // need no escaping.
  std::vector<char> argument(path.begin(), path.end());
  argument.push_back(0);
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return kFileNotFound;
  S().openers.push_back(pid);
  return 0;
}

// An event for a queue overflow carries -1 and no name, and can match an area without a watch; the
// name check in TakeBackChanges then drops it.
OleArea* AreaOfWatch(int watch) {
  for (auto& [reference, a] : S().areas)
    if (a.watch == watch) return &a;
  return nullptr;
}

// What the desktop's program wrote into a copy, taken back into the area's field.
void TakeBackChanges() {
  ReapOpeners();
  if (S().inotify < 0) return;
  // The events are read in place as structures, hence the alignment.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(S().inotify, buffer, sizeof buffer);
    // An empty queue makes the non-blocking read return -1, the usual way out of this loop.
    if (n <= 0) return;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length: a 16-byte header with a 16-byte name field puts the next record 32
      // bytes on.
      const ssize_t next = at + ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
      if (next > n) break;
      // The name field is padded with zeros, so its length is measured rather than taken from len.
      const std::string name = e->len ? std::string(e->name, strnlen(e->name, e->len)) : std::string();
      OleArea* a = AreaOfWatch(e->wd);
      // Other files in the folder, such as a program's lock or temporary files, are ignored.
      if (a && !a->openedPath.empty() && BaseName(a->openedPath) == name) {
        std::vector<uint8_t> bytes;
        int32_t error = 0;
        // One save can raise several events; comparing the bytes keeps an unchanged copy from
        // being written to the field again.
        if (ReadFile(a->openedPath, &bytes, &error) && bytes != a->document.bytes) {
          a->document.bytes = std::move(bytes);
          a->previewOf = nullptr;
          Save(*a);
        }
      }
      at = next;
    }
  }
}

void RunCommand(OleArea& a, int16_t command) {
  switch (command) {
    case kMenuPaste: InsertData(a, nullptr); break;
    case kMenuDelete: Delete(a); break;
    case kMenuInsert: InsertThroughDialog(a); break;
    case kMenuOpen: OpenDocument(a); break;
    default: break;
  }
  a.redraw = true;
}

void ShowContextMenu(OleArea& a, TbPoint where) {
  TbMenuHandle menu = MenuFromResource(kOleToolsMenu);
  if (!menu) return;
  // Delete and Open need a document, Paste something on the clipboard.
  const bool enabled[] = {!ClipboardText().empty(), a.hasDocument, false, true, a.hasDocument};
  // Menu items count from 1 and the array from 0. Item 3 is false in the array, so it is disabled
  // and a choice of it is dropped below.
  for (int16_t item = 1; item <= 5; ++item)
    if (!enabled[item - 1]) TbDisableMenuItem(menu, item);
  TbPoint global = where;
  // The click comes in the window's coordinates, while the pop-up menu wants those of the screen.
  TbLocalToGlobal(&global);
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  // The low 16 bits hold the item, 0 when nothing was chosen: 0x00800004 gives item 4.
  const int16_t item = int16_t(choice & 0xFFFF);
  if (item >= 1 && item <= 5 && enabled[item - 1]) {
    // The command is only noted here and run by the next idle event, outside the handling of the
    // mouse click.
    S().pendingCommand = item;
    S().pendingArea = a.reference;
  }
}

// Shortens the text from its end until it fits the width. One byte is one character in Mac Roman,
// so no character is split.
void DrawText(const std::string& macRoman, int16_t h, int16_t v, int16_t width) {
  std::string text = macRoman;
  unsigned char p[256];
  SetPString(p, text);
  while (p[0] > 0 && TbStringWidth(p) > width) --p[0];
  TbMoveTo(h, v);
  TbDrawString(p);
}

std::string SizeText(size_t bytes) { return Filled(ListText(5), std::to_string(bytes), std::string()); }

// A sheet with a folded corner, the document's icon.
void DrawIcon(int16_t left, int16_t top) {
  // The sheet is 24 wide and 32 high; its top edge stops at 16, where the 8-pixel fold begins.
  const int16_t fold = 8;
  TbMoveTo(left, top);
  TbLineTo(int16_t(left + kIconSize - 8 - fold), top);
  TbLineTo(int16_t(left + kIconSize - 8), int16_t(top + fold));
  TbLineTo(int16_t(left + kIconSize - 8), int16_t(top + kIconSize));
  TbLineTo(left, int16_t(top + kIconSize));
  TbLineTo(left, top);
  TbMoveTo(int16_t(left + kIconSize - 8 - fold), top);
  TbLineTo(int16_t(left + kIconSize - 8 - fold), int16_t(top + fold));
  TbLineTo(int16_t(left + kIconSize - 8), int16_t(top + fold));
}

// A letter page of 8.5 by 11 inches is rendered at 153 by 198 pixels, which MakePreview then
// brings down to 24 by 32.
constexpr double kPreviewDotsPerInch = 18;  // a letter page comes out about the icon's size

// The first page of a PDF document, through poppler; false for any other document.
bool RenderFirstPage(const std::vector<uint8_t>& bytes, DecodedImage* image) {
  static const char kPdf[] = "%PDF-";
  // The mark must be the first five bytes, and the size must fit the int that poppler takes.
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kPdf, 5) != 0 || bytes.size() > size_t(INT32_MAX)) return false;
  // poppler reads from these bytes without copying them, so they must outlive the document object.
  std::unique_ptr<poppler::document> pdf(
      poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
  if (!pdf || pdf->is_locked() || pdf->pages() < 1) return false;
  std::unique_ptr<poppler::page> page(pdf->create_page(0));
  if (!page) return false;
  poppler::page_renderer renderer;
  const poppler::image rendered = renderer.render_page(page.get(), kPreviewDotsPerInch, kPreviewDotsPerInch);
  // The loop below reads 32-bit pixels, so any other format is refused.
  if (!rendered.is_valid() || rendered.format() != poppler::image::format_argb32 ||
      !AcceptableImageSize(rendered.width(), rendered.height()) || !MakeImage(image, rendered.width(), rendered.height()))
    return false;
  for (int y = 0; y < rendered.height(); ++y) {
    // Rows are stepped by bytes_per_row, which may be more than the width times four.
    const auto* row = reinterpret_cast<const uint32_t*>(rendered.const_data() + size_t(y) * size_t(rendered.bytes_per_row()));
    // The mask drops the alpha byte and leaves 0xRRGGBB, the layout DrawPreview takes apart.
    for (int x = 0; x < rendered.width(); ++x) image->pixels[size_t(y) * size_t(rendered.width()) + size_t(x)] = row[x] & 0xFFFFFF;
  }
  return true;
}

// The picture (or a PDF's first page) scaled into the icon's square, its proportions kept.
void MakePreview(OleArea& a) {
  const auto& bytes = a.document.bytes;
  // Drawing is frequent and decoding slow, so the scaled picture is reused while the bytes keep
  // their address and size.
  if (a.previewOf == bytes.data() && a.previewSize == bytes.size()) return;
  // Marked before decoding, so a document without a preview is tried once and not at each redraw.
  a.previewOf = bytes.data();
  a.previewSize = bytes.size();
  a.preview.clear();
  a.previewWidth = a.previewHeight = 0;
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return;
  const int32_t kind = ImageKindFromContent(bytes.data(), int32_t(bytes.size()));
  DecodedImage image;
  const bool decoded = kind != 0 ? DecodeImage(bytes.data(), int32_t(bytes.size()), kind, &image) == DecodeResult::kDone
                                 : RenderFirstPage(bytes, &image);
  if (!decoded || image.width <= 0 || image.height <= 0) return;
  // The longer side becomes 32: 640 by 480 gives 32 by 24, and a smaller picture is enlarged. A
  // 1000 by 10 picture would get height 0, hence the minimum of 1.
  const int32_t longest = std::max(image.width, image.height);
  a.previewWidth = std::max<int32_t>(1, int32_t(int64_t(image.width) * kIconSize / longest));
  a.previewHeight = std::max<int32_t>(1, int32_t(int64_t(image.height) * kIconSize / longest));
  a.preview.resize(size_t(a.previewWidth) * size_t(a.previewHeight));
  // Each preview pixel takes one source pixel: with 480 rows brought to 24, row 23 reads source
  // row 460. The 64-bit products cannot overflow.
  for (int32_t y = 0; y < a.previewHeight; ++y)
    for (int32_t x = 0; x < a.previewWidth; ++x)
      a.preview[size_t(y) * size_t(a.previewWidth) + size_t(x)] =
          image.pixels[size_t(int64_t(y) * image.height / a.previewHeight) * size_t(image.width) +
                       size_t(int64_t(x) * image.width / a.previewWidth)];
}

bool DrawPreview(OleArea& a, int16_t left, int16_t top) {
  MakePreview(a);
  if (a.preview.empty()) return false;
  for (int32_t y = 0; y < a.previewHeight; ++y)
    for (int32_t x = 0; x < a.previewWidth; ++x) {
      const uint32_t p = a.preview[size_t(y) * size_t(a.previewWidth) + size_t(x)];
      // Multiplying by 257 spreads 8 bits over 16, so 0xFF becomes 0xFFFF and 0x80 becomes 0x8080.
      const TbRGBColor c{uint16_t(((p >> 16) & 0xFF) * 257), uint16_t(((p >> 8) & 0xFF) * 257), uint16_t((p & 0xFF) * 257)};
      TbRGBForeColor(&c);
      const TbRect dot{int16_t(top + y), int16_t(left + x), int16_t(top + y + 1), int16_t(left + x + 1)};
      TbPaintRect(&dot);
    }
  // The loop leaves the last pixel's colour set; the texts and frames that follow need black.
  TbForeColor(kTextBlack);
  return true;
}

void Draw(OleArea& a, const TbRect& rect) {
  TbPenNormal();
  TbBackColor(kWhite);
  TbForeColor(kTextBlack);
  TbEraseRect(&rect);
  if (a.hasDocument) {
    if (!DrawPreview(a, int16_t(rect.left + kIconInset), int16_t(rect.top + kIconInset)))
      DrawIcon(int16_t(rect.left + kIconInset), int16_t(rect.top + kIconInset));
    TbTextFont(1);
    TbTextSize(11);
    TbTextFace(0);
    // An area 200 wide leaves 144 for the texts; one of 56 or less shows no text.
    const int16_t width = int16_t(rect.right - rect.left - kTextLeft - 4);
    if (width > 0) {
      std::string name;
      TbUtf8ToMacRoman(a.document.name, &name);
      DrawText(name, int16_t(rect.left + kTextLeft), int16_t(rect.top + kIconInset + 12), width);
      DrawText(SizeText(a.document.bytes.size()), int16_t(rect.left + kTextLeft), int16_t(rect.top + kIconInset + 28), width);
    }
  }
  TbFrameRect(&rect);
  if (a.selected) {
    // A second frame one pixel further in makes the selected area's border twice as thick.
    TbRect inner{int16_t(rect.top + 1), int16_t(rect.left + 1), int16_t(rect.bottom - 1), int16_t(rect.right - 1)};
    TbFrameRect(&inner);
  }
  // Until the next change, kAskRefresh is answered with no.
  a.redraw = false;
}

// Design mode: which field the area would hold its document in.
void DrawDesign(const TbRect& rect, const std::string& objectName, int16_t table) {
  // A temporary area, never registered, lets Bind apply the same rules as in the running form.
  OleArea probe;
  probe.objectName = objectName;
  Bind(probe, table);
  TbPenNormal();
  TbBackColor(kWhite);
  TbEraseRect(&rect);
  TbTextFont(1);
  TbTextSize(11);
  TbTextFace(0);
  TbForeColor(probe.field ? kTextBlack : kTextRed);
  const std::string text = Filled(ListText(probe.field ? 3 : 2), objectName, objectName);
  TbFrameRect(&rect);
  // A narrow area shows the icon without the text.
  if (rect.right - rect.left > 90) DrawText(text, int16_t(rect.left + kTextLeft), int16_t(rect.top + 5 + 11), int16_t(rect.right - rect.left - kTextLeft - 5));
  TbForeColor(kTextBlack);
  DrawIcon(int16_t(rect.left + kIconInset), int16_t(rect.top + kIconInset));
}

// The area's reference in its variable, for the commands of the methods.
void PublishReference(const OleArea& a) {
  if (a.variableName.empty()) return;
  LangValue value{};
  value.tag = kLangLong;
  value.longValue = a.reference;
  EngineBlock b;
  SetPString(b.text, a.variableName);
  // The block points at a local value, which lives until the call has returned.
  b.handle = reinterpret_cast<intptr_t>(&value);
  Call(kSelSetVariable, b);
}

// The parameter block holds the event, the rectangle, the area's own long and, for a drop, the
// dropped data at index 4. kInit and kDesignDrawing are handled before the lookup, since no
// registered area is needed for them.
void AreaEvent(void* parameters) {
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  const auto* rect = static_cast<const TbRect*>(block[1]);
  auto* areaData = static_cast<int32_t*>(block[3]);
  const PluginWindowState& windows = ThePluginWindows();
  if (event->what == kInit) {
    OleArea a;
    a.reference = S().nextReference++;
    a.objectName = FromPString(windows.areaObjectName);
    a.variableName = FromPString(windows.areaVariableName);
    Bind(a, windows.areaTable);
    Load(a);
    *areaData = a.reference;
    PublishReference(a);
    // Stored last, because the local area is empty after the move; its reference is read as the
    // key before the move takes place.
    S().areas[a.reference] = std::move(a);
    return;
  }
  if (event->what == kDesignDrawing) {
    if (rect) DrawDesign(*rect, FromPString(windows.areaObjectName), windows.areaTable);
    event->message = kAnswerDesignDrawn;
    return;
  }
  auto found = S().areas.find(*areaData);
  if (found == S().areas.end()) return;
  OleArea& a = found->second;
  switch (event->what) {
    case kDeinit:
      // The copy and its watch must go before the erase, which destroys the entry that a refers
      // to.
      ForgetOpenedCopy(a);
      if (S().pendingArea == a.reference) S().pendingCommand = 0;
      S().areas.erase(found);
      return;
    case kAfterOpening: event->message = kAnswerTakesClicks; return;
    case kUpdate:
      if (rect) Draw(a, *rect);
      return;
    case kSelect: a.selected = true; a.redraw = true; return;
    case kDeselect: a.selected = false; a.redraw = true; return;
    case kSaveNow: return;  // every change is in the field already
    case kRecordChanged:
      // The copy belongs to the record being left; still watched, a later save of it would go into
      // the new record's field.
      ForgetOpenedCopy(a);
      Load(a);
      a.redraw = true;
      event->modifiers = kAnswerYes;
      return;
    // The flag is read but not cleared here; Draw clears it.
    case kAskRefresh: event->modifiers = a.redraw ? kAnswerYes : 0; return;
    case kPaste: {
      // No dropped data means a paste from the clipboard, and then no answer is set.
      const bool taken = InsertData(a, static_cast<const AreaDroppedData*>(block[4]));
      if (block[4]) event->message = taken ? kAnswerDropTaken : 0;
      return;
    }
    case kClear: Delete(a); return;
    case kIdle: {
      if (S().pendingCommand != 0) {
        const int16_t command = S().pendingCommand;
        // The idle event may be for another area than the one whose menu was used, and that one
        // may have closed since, so it is looked up again by reference.
        auto pending = S().areas.find(S().pendingArea);
        // Cleared before the command runs, so an idle event arriving meanwhile cannot start it a
        // second time.
        S().pendingCommand = 0;
        if (pending != S().areas.end()) RunCommand(pending->second, command);
      }
      TakeBackChanges();
      return;
    }
    case kMouseDown: {
      if (event->modifiers & kTbControlKey) {
        ShowContextMenu(a, event->where);
        a.lastClick = 0;
        return;
      }
      // Clicks at 1000 and 1025 are 25 apart and make a double click; at 1040 the second one
      // starts a new pair.
      const bool twice = a.lastClick != 0 && event->when - a.lastClick <= kDoubleClickTicks;
      // Zero means no earlier click, so a time of 0 is kept as 1. After a double click the mark is
      // cleared, and a third click does not open the document again.
      a.lastClick = twice ? 0 : std::max(uint32_t(event->when), 1u);
      if (!twice) return;
      if (a.hasDocument) OpenDocument(a);
      else InsertThroughDialog(a);
      return;
    }
    default: return;
  }
}

// Gives null for a missing block or an unknown reference, so a command for a closed area does
// nothing. The pointer is into the map and is good until that entry is erased.
OleArea* CommandArea(void* parameters) {
  auto** block = static_cast<void**>(parameters);
  if (!block || !block[0]) return nullptr;
  int32_t reference = 0;
  std::memcpy(&reference, block[0], sizeof reference);
  auto found = S().areas.find(reference);
  return found == S().areas.end() ? nullptr : &found->second;
}

// A null target is accepted, so a caller may leave out an output it does not want.
void SetLong(void* at, int32_t value) {
  if (at) std::memcpy(at, &value, sizeof value);
}

// The document's extent in pixels: a picture's own size, else the icon's.
void Extent(const OleArea& a, int32_t* width, int32_t* height) {
  *width = *height = 0;
  if (!a.hasDocument) return;
  *width = *height = kIconSize;
  const auto& bytes = a.document.bytes;
  if (bytes.size() > size_t(INT32_MAX)) return;
  const int32_t kind = ImageKindFromContent(bytes.data(), int32_t(bytes.size()));
  DecodedImage image;
  // Only pictures are decoded here, so a PDF or a text keeps the icon's 32 by 32 although a PDF
  // has a preview.
  if (kind != 0 && DecodeImage(bytes.data(), int32_t(bytes.size()), kind, &image) == DecodeResult::kDone) {
    *width = image.width;
    *height = image.height;
  }
}

}  // namespace

// The first switch must come before CommandArea, because with kStart the parameter is a function
// pointer and not a block of pointers.
void OleToolsEntry(int32_t selector, void* parameters, int32_t*, void* result) {
  switch (selector) {
    case kStart:
      S().callBack = reinterpret_cast<EngineCallBackProc>(parameters);
      return;
    case kEnd:
      ResetOleToolsState();
      return;
    case kAreaEvent:
      if (parameters) AreaEvent(parameters);
      return;
    default:
      break;
  }
  OleArea* a = CommandArea(parameters);
  if (!a) return;
  auto** block = static_cast<void**>(parameters);
  switch (selector) {
    case kInsertFile: {
      const auto* name = static_cast<const unsigned char*>(block[1]);
      // The name arrives as a Mac Roman Pascal string and is turned into UTF-8 before it becomes a
      // path.
      const int32_t status = name ? InsertFile(*a, FullPath(TbMacRomanToUtf8(FromPString(name)))) : kFileNotFound;
      if (result) SetLong(result, status);
      return;
    }
    case kInsertDialog: InsertThroughDialog(*a); return;
    case kDelete: Delete(*a); return;
    case kVerb: {
      int32_t verb = 0;
      if (block[1]) std::memcpy(&verb, block[1], sizeof verb);
      // Verb 1 opens the document; any other value, or a missing one, which stays 0, does nothing.
      if (verb == 1) OpenDocument(*a);
      return;
    }
    case kExtent: {
      int32_t width = 0, height = 0;
      Extent(*a, &width, &height);
      SetLong(block[1], width);
      SetLong(block[2], height);
      return;
    }
    default: return;
  }
}
