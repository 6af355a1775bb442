/*
 * Copies design resources out of the structure into new resource files in a chosen folder. The
 * folder prompt hands its path to the export routine, which runs the menu, table and method
 * collectors in turn and passes each one's list to a single file writer. The collectors take
 * copies in memory and give them fresh numbers, so nothing is written back to the structure. The
 * first file that fails ends the run with an empty answer, while files already finished stay in
 * the folder.
 */
#include "design/structure/DesignExport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "design/structure/StructureRecords.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

namespace fs = std::filesystem;

constexpr TbTypeCode kFileType = TbFourCC("rsrc"), kFileCreator = TbFourCC("RSED");
constexpr TbTypeCode kMenuType = TbFourCC("MENQ"), kFormType = TbFourCC("FOQ9"), kCodeType = TbFourCC("CCQ9");
constexpr int16_t kFirstMenu = 128, kFirstExported = 27000;
constexpr char kMenusFile[] = "MENUQ9", kMethodsFile[] = "ProjectMethods", kUnused[] = "unused@";
constexpr size_t kNameLimit = 63;
constexpr int16_t kExportTexts = 6410, kExportFolderPrompt = 1, kExportFailed = 2;

std::string MacText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// One resource to write: a copy of the data, its type, number and name.
struct Exported {
  std::vector<uint8_t> data;
  TbTypeCode type;
  // The number in the exported file, not the one the structure uses.
  int16_t id;
  std::string name;
};

// A null or emptied handle gives an empty vector, which is still written, as a resource of length
// zero.
std::vector<uint8_t> Bytes(TbHandle h) {
  if (!h || !*h) return {};
  HandleStateSaver lock(h);
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
}

// Under a name of its own first, then put in place: an earlier file of the name stays whole until
// the new one is on disk.
bool WriteResourceFile(const fs::path& path, const std::vector<Exported>& resources) {
  // The temporary file sits in the target's own folder, so the final rename stays within one file
  // system. One left by an interrupted run is removed first.
  const fs::path temporary = path.parent_path() / ("." + path.filename().string() + ".writing");
  std::error_code error;
  fs::remove(temporary, error);
  TbFileSpec spec{};
  // A file that does not exist yet still has its place.
  if (const TbOSErr e = TbPathToFileSpec(temporary.c_str(), &spec); e != 0 && e != kTbFnfErr) return false;
  TbCreateResFileSpec(&spec, kFileCreator, kFileType, 0);
  // Opening and selecting the new file changes the current resource file, so the caller's is
  // remembered and restored after the close.
  const int16_t previous = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, 3);
  if (file <= 0) {
    fs::remove(temporary, error);
    return false;
  }
  TbUseResFile(file);
  bool written = true;
  for (const Exported& r : resources) {
    TbHandle h = TbNewHandle(int32_t(r.data.size()));
    if (!h) {
      written = false;
      break;
    }
    if (!r.data.empty()) std::memcpy(*h, r.data.data(), r.data.size());
    unsigned char name[256];
    name[0] = uint8_t(std::min<size_t>(r.name.size(), 255));
    std::memcpy(name + 1, r.name.data(), name[0]);
    TbAddResource(h, r.type, r.id, name);
    if (TbResError() != 0) {
      // Once added, a handle belongs to the resource file and goes with it at the close; only a
      // refused one must be disposed of here.
      TbDisposeHandle(h);
      written = false;
      break;
    }
  }
  TbCloseResFile(file);
  // Closing is what writes the resources out, so its error counts too. It is read before the next
  // resource call can replace it.
  if (written && TbResError() != 0) written = false;
  TbUseResFile(previous);
  if (written) fs::rename(temporary, path, error);
  if (!written || error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

std::vector<Exported> Menus() {
  std::vector<int16_t> ids;
  const int16_t count = CountPseudoResources(kMenuType, true);
  for (int16_t i = 1; i <= count; ++i) {
    int16_t id = 0;
    TbTypeCode type = 0;
    if (TbHandle h = GetIndPseudoResource(kMenuType, i, true); h && GetPseudoResourceInfo(h, &id, &type)) ids.push_back(id);
  }
  // Sorted so that the new numbers follow the old order: menus 12, 5 and 130 become 129, 128 and
  // 130.
  std::sort(ids.begin(), ids.end());
  std::vector<Exported> menus;
  for (int16_t id : ids) {
    unsigned char name[256] = {0};
    GetPseudoResourceName(kMenuType, id, name);
    menus.push_back({Bytes(GetPseudoResource(kMenuType, id, true)), kMenuType, int16_t(kFirstMenu + menus.size()),
                     MacText(name)});
  }
  return menus;
}

std::vector<Exported> TableForms(int16_t table) {
  std::vector<Exported> forms;
  TbHandle list = TableFormList(TableDescriptor(table));
  int16_t next = kFirstExported;
  for (int16_t position = 1; position <= TableFormCount(list); ++position) {
    const TableFormListEntry entry = TableFormAt(list, position);
    const std::string name = MacText(entry.name);
    if (name == kUnused || entry.number == 0) continue;
    TbHandle form = GetPseudoResource(kFormType, entry.number, true);
    if (!form) continue;
    forms.push_back({Bytes(form), kFormType, next, name});
    // A form and its method share one number, which pairs them in the file. Skipped forms use none
    // up: with the second of three left out, the others get 27000 and 27001. A method that can't
    // be read leaves its form exported alone.
    if (entry.method != 0)
      if (TbHandle code = GetPseudoResource(kCodeType, entry.method, true))
        forms.push_back({Bytes(code), kCodeType, next, name});
    ++next;
  }
  return forms;
}

std::vector<Exported> ProjectMethods() {
  std::vector<Exported> methods;
  std::vector<uint8_t> names;
  const int16_t count = ProjectMethodCount();
  for (int16_t position = 1; position <= count; ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    const std::string name = MacText(entry.name);
    if (name == kUnused) continue;
    TbHandle code = GetPseudoResource(kCodeType, entry.number, true);
    if (!code) continue;
    // The vector's size serves as the counter because each exported method adds exactly one
    // element; the name list must therefore be added only after the loop.
    const int16_t id = int16_t(kFirstExported + methods.size());
    methods.push_back({Bytes(code), kCodeType, id, name});
    // The list's entry as the structure's, with the method's number here.
    std::vector<uint8_t> e(kMethodEntrySize, 0);
    // The name field takes 32 bytes, length byte included, so the copy stops short of the number
    // at offset 32. Bytes not set here stay zero.
    std::memcpy(e.data(), entry.name, std::min<size_t>(entry.name[0] + 1u, 32));
    std::memcpy(e.data() + 32, &id, 2);
    e[34] = entry.attributes;
    std::memcpy(e.data() + 40, &entry.accessGroup, 2);
    names.insert(names.end(), e.begin(), e.end());
  }
  methods.push_back({names, kMethodListType, 0, ""});
  return methods;
}

}  // namespace

// Converts before measuring, since the limit counts UTF-8 bytes. Tables "A/B" and "A_B" give "A_B"
// and "A_B 2". The chosen name is added to the taken list, so one list must serve the whole
// export.
std::string ExportFileName(const std::string& macRomanName, std::vector<std::string>& taken) {
  std::string name = TbMacRomanToUtf8(macRomanName);
  for (char& c : name)
    if (c == '/' || c == '\0' || static_cast<unsigned char>(c) < 0x20) c = '_';
  // Cut on a character's boundary.
  if (name.size() > kNameLimit) {
    // Looks at the first byte to be dropped: a continuation byte there means the cut would split a
    // character. With a two-byte character at offsets 62 and 63, the end moves back to 62 and the
    // whole character goes.
    size_t end = kNameLimit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  if (name.empty() || name == "." || name == "..") name = "Table";
  std::string chosen = name;
  for (int n = 2; std::find(taken.begin(), taken.end(), chosen) != taken.end(); ++n) chosen = name + " " + std::to_string(n);
  taken.push_back(chosen);
  return chosen;
}

std::vector<std::string> ExportDesignResources(const std::string& folder) {
  const fs::path place(folder);
  std::error_code error;
  if (!fs::is_directory(place, error)) return {};
  // Both fixed names are reserved before any table is named, though the methods file is written
  // last: a table called "ProjectMethods" becomes "ProjectMethods 2".
  std::vector<std::string> taken = {kMenusFile, kMethodsFile};
  std::vector<std::string> written;
  auto write = [&](const std::string& name, const std::vector<Exported>& resources) {
    if (!WriteResourceFile(place / name, resources)) return false;
    written.push_back(name);
    return true;
  };
  if (!write(kMenusFile, Menus())) return {};
  const int16_t tables = StructureTableTotal();
  for (int16_t table = 1; table <= tables; ++table) {
    unsigned char name[256] = {0};
    TableNameOf(table, name);
    // A table with no forms to export still gets its file, with no resources in it.
    if (!write(ExportFileName(MacText(name), taken), TableForms(table))) return {};
  }
  if (!write(kMethodsFile, ProjectMethods())) return {};
  return written;
}

void ChooseFolderAndExportDesignResources() {
  FileDialogRequest request;
  request.prompt = TbIndText(kExportTexts, kExportFolderPrompt);
  FileDialogAnswer answer;
  // A cancelled choice ends here without an alert.
  if (VSystem::SelectFolder(request, &answer) != 0) return;
  // Success can't look like failure, because the menus file is written even when there are no
  // menus, so a complete export names at least that one.
  if (!ExportDesignResources(answer.path).empty()) return;
  unsigned char text[256];
  const std::string message = TbIndText(kExportTexts, kExportFailed);
  text[0] = uint8_t(std::min<size_t>(message.size(), 255));
  std::memcpy(text + 1, message.data(), text[0]);
  ShowAttentionAlert(text);
}
