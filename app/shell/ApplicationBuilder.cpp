/*
 * Turns a settings file into a finished client folder in separate stages of checking, copying and
 * renaming. RunBuildApplicationCommand takes the file from a dialog, BuildSealedClient does the
 * work, and CheckBuildSettingsFile can also be called alone, as it makes no folder. One BuildRun
 * holds the outcome and the log, so a stage that fails returns run.Fail and the log is still
 * written. The order matters: the copy is completed, customised and flushed under its passing name
 * before a rename touches the previous client.
 */
#include "app/shell/ApplicationBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/shell/BuildLog.h"
#include "app/shell/BuiltClient.h"
#include "app/shell/SealedServerFile.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/VXmlPrefsFile.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/ExtensionsFolder.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ValueCodes.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLogName[] = "Build Log.xml";
constexpr char kBuildSuffix[] = " Build";
constexpr char kClientSuffix[] = " Client";
// This suffix and the next are added after the client's name, as in "Shop Client.building", so the
// three folders are siblings and each change of name is a plain rename within one folder.
constexpr char kPassingSuffix[] = ".building";
constexpr char kPreviousSuffix[] = ".previous";

// Absent and empty keys both give an empty string; present tells them apart, which the checks need
// for their wording and for optional keys.
std::string Text(const VXmlPrefs& prefs, const char* key, bool* present) {
  VText text;
  *present = prefs.GetText(key, text);
  return *present ? Utf8Of(text) : std::string();
}

bool IsNumber(const std::string& text) {
  // A lone "-" leaves at on 0 and fails as a non-digit, while "-12" starts at 1. At most nine
  // digits pass, so 999999999 is the largest value and std::stol in the port check cannot
  // overflow.
  size_t at = text.size() > 1 && text[0] == '-' ? 1 : 0;
  if (at == text.size() || text.size() - at > 9) return false;
  for (; at < text.size(); ++at)
    if (!std::isdigit(uint8_t(text[at]))) return false;
  return true;
}

// A host's name or address: letters, digits, ".", "-", ":" (an IPv6 address), nothing else.
bool IsHost(const std::string& text) {
  if (text.empty() || text.size() > 255) return false;
  for (char c : text)
    if (!std::isalnum(uint8_t(c)) && c != '.' && c != '-' && c != ':') return false;
  return true;
}

int16_t Refuse(std::string* why, const std::string& text, int16_t code) {
  *why = text;
  return code;
}

// Copies with the permissions (the program stays executable); false on any failure.
bool CopyInto(const fs::path& from, const fs::path& to) {
  std::error_code error;
  // A folder is copied whole with its links kept as links; a single file replaces one of the same
  // name.
  if (fs::is_directory(from, error))
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  else
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  return !error;
}

// The copy made to stay: every file of the folder flushed to the disk before it takes its name.
void SyncTree(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    if (FILE* f = std::fopen(entry.path().c_str(), "rb")) {
      fsync(fileno(f));
      std::fclose(f);
    }
  }
}

// The folder's entries (a rename in it) on the disk.
void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool MakeEmptyResourceFile(const fs::path& path) {
  TbFileSpec spec{};
  if (const TbOSErr err = TbPathToFileSpec(path.c_str(), &spec); err != 0 && err != kTbFnfErr) return false;
  TbCreateResFileSpec(&spec, 0, 0, 0);
  // Opening a resource file makes it the current one, so the earlier choice is kept and put back
  // after the close. The creation's result is not looked at: the opening shows whether the file is
  // there.
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  if (ref == -1) return false;
  TbCloseResFile(ref);
  TbUseResFile(saved);
  return true;
}

// Carries one build's outcome and log through its stages. The log is borrowed, and null until the
// build folder exists.
struct BuildRun {
  BuildOutcome outcome;
  LogBuild* log = nullptr;

  void Tell(int16_t type, int32_t code, const std::string& text) {
    LogBuildMessage(code, type, kBuildTargetClientServer, text, true);
    // Only errors become the message for the user; comments and warnings go to the log alone.
    if (type == kBuildError) outcome.message = text;
  }
  BuildOutcome Fail(int16_t code, const std::string& text) {
    outcome.error = code;
    Tell(kBuildError, code, text);
    return End();
  }
  BuildOutcome End() {
    // The log is written last, after the final message; logPath stays empty when the writing
    // fails.
    if (log && log->WriteLog()) outcome.logPath = log->Path();
    return outcome;
  }
};

}  // namespace

// Goes from the file itself to the single keys and last to how they fit together, stopping at the
// first refusal. The address, port and version keys are checked only when present.
int16_t CheckBuildSettingsFile(const std::string& settingsFile, std::string* why) {
  std::error_code error;
  if (!fs::is_regular_file(settingsFile, error))
    return Refuse(why, "the build settings file " + fs::path(settingsFile).filename().string() + " cannot be found",
                  kBuildSettingsNotFound);
  VFile file(settingsFile.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  if (!prefs.Load() || !prefs.GetDocument()) {
    const char* reason = prefs.GetLastError();
    return Refuse(why, "the build settings file " + fs::path(settingsFile).filename().string() + " is no readable XML" +
                           (reason ? std::string(": ") + reason : std::string()), kBuildInvalidXml);
  }
  bool present = false;
  const std::string name = Text(prefs, "BuildInfo/BuildName", &present);
  if (!IsBuildApplicationName(name))
    return Refuse(why, present ? "the application's name (BuildInfo/BuildName) \"" + name + "\" cannot name a program"
                               : "the build settings give no application name (BuildInfo/BuildName)",
                  kBuildInvalidAppName);
  const std::string address = Text(prefs, "BuildInfo/BuildIPAdress", &present);
  if (present && !address.empty() && !IsHost(address))
    return Refuse(why, "the server's address (BuildInfo/BuildIPAdress) \"" + address + "\" is no host name or address",
                  kBuildInvalidXml);
  const std::string port = Text(prefs, "BuildInfo/BuildIPPort", &present);
  // IsNumber comes first, as std::stol throws on text that is no number. "0" and "65536" are
  // refused, while an empty port counts as none given.
  if (present && !port.empty() && (!IsNumber(port) || std::stol(port) < 1 || std::stol(port) > 65535))
    return Refuse(why, "the server's port (BuildInfo/BuildIPPort) \"" + port + "\" is no port number", kBuildInvalidXml);
  for (const char* key : {"BuildInfo/BuildCurrentVers", "BuildInfo/BuildRangeVersMin", "BuildInfo/BuildRangeVersMax"}) {
    const std::string number = Text(prefs, key, &present);
    // Unlike the address and port, a version key that is present but empty is refused, because
    // IsNumber fails on empty text.
    if (present && !IsNumber(number))
      return Refuse(why, std::string("the version (") + key + ") \"" + number + "\" is no number", kBuildInvalidXml);
  }
  BuildSettings settings;
  // The range is compared with the values ReadBuildSettings gives, as the build itself uses them;
  // equal versions pass.
  ReadBuildSettings(settingsFile, &settings);
  if (settings.oldestVersion > settings.newestVersion)
    return Refuse(why, "the oldest version accepted is newer than the newest (BuildInfo/BuildRangeVersMin, BuildRangeVersMax)",
                  kBuildInvalidXml);
  return kBuildNoError;
}

BuildOutcome BuildSealedClient(const std::string& settingsFile, const std::string& clientProgram) {
  BuildRun run;
  std::error_code error;
  const fs::path settings = fs::absolute(settingsFile, error);
  // For "/work/Shop.xml" the stem is "Shop" and the folder "/work/Shop Build"; only the last
  // extension is dropped.
  run.outcome.buildFolder = (settings.parent_path() / (settings.stem().string() + kBuildSuffix)).string();
  const fs::path folder = run.outcome.buildFolder;
  fs::create_directories(folder, error);
  // This test decides, not the error of the creation, so a folder from an earlier build is
  // accepted. The log would lie in this folder, so a failure here is returned without Fail.
  if (!fs::is_directory(folder, error)) {
    run.outcome.error = kBuildInvalidFolder;
    run.outcome.message = "the build folder " + folder.string() + " cannot be made";
    return run.outcome;
  }
  LogBuild log((folder / kLogName).string());
  run.log = &log;
  const int16_t process = CurrentProcessNumber();
  // Registered before the first Tell, whose LogBuildMessage call is not given the log.
  RegisterProcessLog(process, &log);
  // Declared after log, so it is destroyed first: on every return the registration is cleared
  // while the log still exists.
  struct Unregister {
    int16_t process;
    ~Unregister() { RegisterProcessLog(process, nullptr); }
  } unregister{process};
  run.Tell(kBuildComment, kBuildNoError, "build with the settings of " + settings.string());

  std::string why;
  if (const int16_t code = CheckBuildSettingsFile(settings.string(), &why)) return run.Fail(code, why);
  BuildSettings values;
  ReadBuildSettings(settings.string(), &values);
  if (values.address.empty())
    run.Tell(kBuildWarning, kBuildNoError, "the settings name no server (BuildInfo/BuildIPAdress): the client will ask for one");

  const fs::path program = clientProgram;
  if (!fs::is_regular_file(program, error)) return run.Fail(kBuildClientNotFound, "the client program " + program.string() + " cannot be found");
  const fs::path client = folder / (values.name + kClientSuffix);
  const fs::path passing = folder / (values.name + kClientSuffix + kPassingSuffix);
  // What a stopped or refused build left is cleared first, since create_directory gives false for
  // a folder that already exists.
  fs::remove_all(passing, error);
  if (!fs::create_directory(passing, error)) return run.Fail(kBuildInvalidFolder, "the folder " + passing.string() + " cannot be made");
  const fs::path extensions = program.parent_path() / kExtensionsFolderName;
  if (!CopyInto(program, passing / program.filename()))
    return run.Fail(kBuildCopyFileError, "the client program cannot be copied into " + passing.string());
  // The extensions folder is optional: when it is absent nothing is copied, but a failed copy ends
  // the build.
  if (fs::is_directory(extensions, error) && !CopyInto(extensions, passing / kExtensionsFolderName))
    return run.Fail(kBuildCopyFileError, "the extensions folder cannot be copied into " + passing.string());
  // The connection file is the built client's own: one the program's folder had is not carried over.
  fs::remove(passing / kExtensionsFolderName / kSealedServerFileName, error);
  if (!MakeEmptyResourceFile(passing / (program.filename().string() + ".rsr")))
    return run.Fail(kBuildResourceFileNotOpened, "the client's resource file cannot be made in " + passing.string());
  if (const int16_t code = CustomiseBuiltClient(settings.string(), passing.string(), nullptr))
    return run.Fail(kBuildModifyClientError, "the client cannot be customised (" + std::to_string(code) + ")");
  SyncTree(passing);
  // The previous client steps aside first and goes only once the new one has its name: a build
  // stopped between the two leaves both, under names that say which is which.
  const fs::path previous = folder / (values.name + kClientSuffix + kPreviousSuffix);
  // An older put-aside client must go first, as a folder cannot be renamed onto one that is not
  // empty.
  fs::remove_all(previous, error);
  if (fs::exists(client, error)) {
    fs::rename(client, previous, error);
    if (error) return run.Fail(kBuildCantDeleteFolder, "the previous client " + client.string() + " cannot be put aside");
  }
  fs::rename(passing, client, error);
  if (error) {
    std::error_code ignored;
    // Brings the put-aside client back under its name; on a first build there is none, so the
    // result is ignored.
    fs::rename(previous, client, ignored);
    return run.Fail(kBuildCopyFileError, "the client cannot take its name " + client.string());
  }
  // The renames are flushed before the old client is deleted, so that a power loss does not find
  // the deletion on the disk without the new name.
  SyncFolder(folder);
  fs::remove_all(previous, error);
  run.outcome.clientFolder = client.string();
  run.Tell(kBuildComment, kBuildNoError,
           "built " + client.string() + (values.address.empty() ? std::string() : ", sealed to " + values.address +
                                                                                     (values.port.empty() ? "" : "," + values.port)));
  // Tell sets the message only for errors, so the success text is set here.
  run.outcome.message = "The application " + values.name + " was built in " + client.string() + ".";
  return run.End();
}

bool RunBuildApplicationCommand() {
  FileDialogRequest request;
  request.filters = {{"Build settings", "XML", 0, false}};
  request.prompt = "Choose the build settings of the application";
  FileDialogAnswer answer;
  // A cancelled or failed dialog, or an empty path, ends the command with no alert.
  if (VSystem::SelectFileToOpen(request, &answer) != 0 || answer.path.empty()) return false;
  const BuildOutcome outcome = BuildSealedClient(answer.path, HostGetProgramFile());
  // The alert is short: the folders are named, not their whole paths.
  const std::string buildFolder = "\"" + fs::path(outcome.buildFolder).filename().string() + "\"";
  std::string text = outcome.error ? "The application cannot be built: " + outcome.message + "."
                                   : "The application is built: \"" + fs::path(outcome.clientFolder).filename().string() +
                                         "\" and its build log are in the folder " + buildFolder + " beside the settings.";
  if (outcome.error && !outcome.logPath.empty()) text += " The build log is in the folder " + buildFolder + ".";
  unsigned char message[256];
  const size_t n = std::min<size_t>(text.size(), 255);
  // A length byte comes before the text, so 255 bytes is the most the alert can take: a text of
  // 300 bytes loses its last 45.
  message[0] = uint8_t(n);
  std::memcpy(message + 1, text.data(), n);
  ShowAlertWithoutForm(message);
  return outcome.error == 0;
}
