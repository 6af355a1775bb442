/*
 * Carries out the language's web commands by passing their parameters to the function table held
 * in WebCommandServices and handing the outcome back through OK, a function result or variable
 * parameters. The commands that answer or read a request first ask serving(), while those for
 * settings, the cache and starting or stopping go straight to the table. The table of inert
 * defaults near the end lets every routine call its service without testing for null.
 * RegisterWebCommands ties the routines to their command numbers.
 */
#include "language/commands/WebCommands.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/TextParameters.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "platform/host/HostFolderItems.h"

namespace {

// A new command needs an entry here and a registration in RegisterWebCommands, since the number is
// what its routine is registered under.
enum : int16_t {
  kCmdStartWebServer = 617,
  kCmdSendWebFile = 619,
  kCmdStopWebServer = 618,
  kCmdSetWebRedirection = 659,
  kCmdSetWebResponseHeader = 660,
  kCmdIsWebProcessImmediate = 657,
  kCmdSendWebText = 677,
  kCmdGetWebFormVariables = 683,
  kCmdGetWebRequestHeader = 697,
  kCmdGetWebCacheStatistics = 658,
  kCmdIsSecureWebConnection = 698,
  kCmdOpenURL = 673,
  kCmdSetHomePage = 639,
  kCmdSetWebListPaging = 620,
  kCmdSetWebTimeout = 622,
  kCmdSetWebFolder = 634,
  kCmdSetWebRequestTexts = 813,
};

constexpr int16_t kBuiltInLinkPicture = 996;
constexpr int16_t kMessageWebFolder = 104;
constexpr int32_t kTicksPerSecond = 60;

// A length byte counts to 255 at most, so with that byte in front a text fills the 256-byte
// buffers below exactly.
constexpr size_t kMostArrayText = 255;

// These fill the slots of kStandard, some serving several slots of the same signature. NotServing
// is the one that turns the request commands away before they reach the others.
bool NoStart() { return false; }
void NoStop() {}
bool NotServing() { return false; }
bool NoText(const std::string&, const std::string&) { return false; }
bool NoName(const std::string&) { return false; }
std::vector<std::pair<std::string, std::string>> NoPairs() { return {}; }
std::string NoRequest() { return {}; }
// Leaves the list untouched, so the caller's empty list yields empty arrays and a use of 0
// percent.
int32_t NoCache(std::vector<std::pair<std::string, int32_t>>*) { return 0; }
// Keeps opening a URL usable without the web server: the address goes to the system unchanged.
std::string UrlAsGiven(const std::string& url, bool) { return url; }
void NoHomePage(const std::string&) {}
void NoPaging(int32_t, int32_t, int16_t) {}
void NoTimeOut(int32_t) {}
// 0 means success here, so setting the folder without a server reports no error.
int16_t NoFolder(const std::string&) { return 0; }
bool NoTexts(const std::string&, const std::string*) { return false; }
bool NoBlob(const std::string&, const std::string&, bool) { return false; }
bool NoBody(std::string*) { return false; }
bool NoRawData(const std::string&, bool, bool) { return false; }
// Without the web server no tag is known, so the text stays as it is.
std::string TagsAsGiven(const std::string& text) { return text; }
bool NoRootFolder(std::string*) { return false; }

// Writes a length byte and then the bytes, with no terminator; out needs room for 256 bytes. A
// text of 300 bytes is cut to its first 255, with out[0] = 255.
void Pascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min(text.size(), kMostArrayText);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// Rebuilds array parameter n from nothing: prepared with size 0, grown by one element per item,
// then stored. The append call names no parameter, so one array must be stored before the next is
// prepared.
void FillTextArray(CommandCall& call, int16_t n, const std::vector<std::string>& items) {
  PrepareTextArrayParameter(call, n, 0);
  unsigned char text[256];
  for (const std::string& item : items) {
    Pascal(item, text);
    AppendFetchedTextArrayElement(text);
  }
  StoreTextArrayParameter(call, n);
}

// Element i of both arrays comes from the same pair, and repeated names keep an element each. The
// pairs are split first because the arrays have to be filled one after the other.
void FillPairs(CommandCall& call, const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::string> names, values;
  for (const auto& [name, value] : pairs) {
    names.push_back(name);
    values.push_back(value);
  }
  FillTextArray(call, 1, names);
  FillTextArray(call, 2, values);
}

void CmdStartWebServer(CommandCall&) { SetOK(Installed<WebCommandServices>().start()); }
void CmdStopWebServer(CommandCall&) { Installed<WebCommandServices>().stop(); }
void CmdIsWebProcessImmediate(CommandCall& call) { SetResultBoolean(call, Installed<WebCommandServices>().serving()); }

void CmdSendWebText(CommandCall& call) {
  // Cleared first, so a call outside a web process ends with OK at 0 and without reading the text.
  SetOK(false);
  if (Installed<WebCommandServices>().serving())
    SetOK(Installed<WebCommandServices>().sendText(TextParam(call, 1), "text/html"));
}

void CmdSendWebFile(CommandCall& call) {
  SetOK(false);
  if (Installed<WebCommandServices>().serving()) SetOK(Installed<WebCommandServices>().sendFile(TextParam(call, 1)));
}

// The service's answer is not passed on: OK keeps the value it had. The same holds for setting the
// reply's head.
void CmdSetWebRedirection(CommandCall& call) {
  if (Installed<WebCommandServices>().serving()) Installed<WebCommandServices>().redirect(TextParam(call, 1));
}

void CmdSetWebResponseHeader(CommandCall& call) {
  if (Installed<WebCommandServices>().serving()) Installed<WebCommandServices>().setReplyHead(TextParam(call, 1));
}

void CmdGetWebFormVariables(CommandCall& call) {
  // Outside a web process both arrays are still rebuilt, with no elements, so no earlier content
  // passes for posted variables.
  FillPairs(call,
            Installed<WebCommandServices>().serving() ? Installed<WebCommandServices>().formVariables() : NoPairs());
}

void CmdGetWebRequestHeader(CommandCall& call) {
  // The second parameter chooses the form: with a value there, the fields are split over two
  // arrays; otherwise the whole request goes into the first parameter as one text.
  if (ParamValueAt(call, 2)) {
    FillPairs(call,
              Installed<WebCommandServices>().serving() ? Installed<WebCommandServices>().requestFields() : NoPairs());
    return;
  }
  const std::string text =
      Installed<WebCommandServices>().serving() ? Installed<WebCommandServices>().requestText() : std::string();
  SetVariableParamBytes(call, 1, text.data(), int32_t(text.size()));
}

// The page cache's use in percent into the third variable, and each page's name and hits appended
// to the two arrays.
void CmdGetWebCacheStatistics(CommandCall& call) {
  std::vector<std::pair<std::string, int32_t>> pages;
  const int32_t percent = Installed<WebCommandServices>().cacheStatistics(&pages);
  PrepareTextArrayParameter(call, 1, 0);
  // Preparing the array can raise a runtime error; stopping here leaves the other two parameters
  // alone.
  if (PendingRuntimeError() != 0) return;
  unsigned char text[256];
  for (const auto& page : pages) {
    Pascal(page.first, text);
    AppendFetchedTextArrayElement(text);
  }
  StoreTextArrayParameter(call, 1);
  LangValue work;
  if (PrepareNumericArrayParameter(call, 2, int32_t(pages.size()), work)) return;
  // Language arrays count from 1, so pages[0] goes to element 1, beside its name in the first
  // array.
  for (size_t i = 0; i < pages.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), pages[i].second);
  StoreNumericArrayParameter(call, 2, work);
  SetVariableParamLong(call, 3, percent);
}

// Outside web processes only: the system opens the URL with its browser or mail program.
void CmdOpenURL(CommandCall& call) {
  if (Installed<WebCommandServices>().serving()) return;
  const std::string url = TextParam(call, 1);
  if (url.empty()) return;
  // A star as second parameter becomes asIs, which keeps prepareUrl from encoding the part after
  // the host.
  HostOpenURL(Installed<WebCommandServices>().prepareUrl(url, IsStarParameter(call, 2)));
}

// Needs no serving() test, because the service itself chooses between the running web process and
// the program. Paging and the timeout work the same way.
void CmdSetHomePage(CommandCall& call) { Installed<WebCommandServices>().setHomePage(TextParam(call, 1)); }

void CmdSetWebListPaging(CommandCall& call) {
  // These values stand when the optional parameters are left out. A picture of 0 given explicitly
  // also selects the built-in one.
  int32_t links = 20, picture = 0;
  GetOptionalParamLong(call, 2, &links);
  GetOptionalParamLong(call, 3, &picture);
  Installed<WebCommandServices>().setListPaging(GetParamLong(call, 1), links,
                                                int16_t(picture == 0 ? kBuiltInLinkPicture : picture));
}

void CmdSetWebTimeout(CommandCall& call) {
  const int32_t seconds = GetParamLong(call, 1);
  // Testing the limit before multiplying keeps the product within 32 bits: 30 seconds become 1800
  // ticks, 35791393 become 2147483580, and from 35791394 on, as for zero or less, the wait has no
  // end.
  Installed<WebCommandServices>().setTimeOut(
      seconds <= 0 || seconds >= kNoWebTimeOut / kTicksPerSecond ? kNoWebTimeOut : seconds * kTicksPerSecond);
}

// A method never answers a request while it runs here (the reply is made when it ends, as 657
// tells), so the folder is always set.
void CmdSetWebFolder(CommandCall& call) {
  if (const int16_t error = Installed<WebCommandServices>().setFolder(TextParam(call, 1)); error != 0)
    ReportError(kMessageWebFolder, error);
}

void CmdSetWebRequestTexts(CommandCall& call) {
  if (!Installed<WebCommandServices>().serving()) return;
  const std::string first = TextParam(call, 1);
  // A null pointer tells the service that the second text is absent, which differs from an empty
  // one. The pointer to second is good only during the call.
  if (ParamValueAt(call, 2)) {
    const std::string second = TextParam(call, 2);
    Installed<WebCommandServices>().setRequestTexts(first, &second);
  } else {
    Installed<WebCommandServices>().setRequestTexts(first, nullptr);
  }
}

void CmdIsSecureWebConnection(CommandCall& call) {
  // The connection is asked about only while a request is served; elsewhere the result is false.
  SetResultBoolean(call,
                   Installed<WebCommandServices>().serving() && Installed<WebCommandServices>().secureConnection());
}

}  // namespace

// The initializers must follow the order of the struct's members. A slot left out would be null,
// and the commands call through the table unchecked, so each new service needs a default here.
template <>
const WebCommandServices ServiceHook<WebCommandServices>::kStandard = {
    .start = NoStart,
    .stop = NoStop,
    .serving = NotServing,
    .sendText = NoText,
    .sendFile = NoName,
    .redirect = NoName,
    .setReplyHead = NoName,
    .formVariables = NoPairs,
    .requestText = NoRequest,
    .requestFields = NoPairs,
    .cacheStatistics = NoCache,
    .secureConnection = NotServing,
    .prepareUrl = UrlAsGiven,
    .setHomePage = NoHomePage,
    .setListPaging = NoPaging,
    .setTimeOut = NoTimeOut,
    .setFolder = NoFolder,
    .setRequestTexts = NoTexts,
    .sendBlob = NoBlob,
    .requestBody = NoBody,
    .sendRawData = NoRawData,
    .processTemplateTags = TagsAsGiven,
    .webRootFolder = NoRootFolder,
};

void RegisterWebCommands() {
  RegisterCommandRoutine(kCmdStartWebServer, CmdStartWebServer);
  RegisterCommandRoutine(kCmdStopWebServer, CmdStopWebServer);
  RegisterCommandRoutine(kCmdIsWebProcessImmediate, CmdIsWebProcessImmediate);
  RegisterCommandRoutine(kCmdSendWebText, CmdSendWebText);
  RegisterCommandRoutine(kCmdSendWebFile, CmdSendWebFile);
  RegisterCommandRoutine(kCmdSetWebRedirection, CmdSetWebRedirection);
  RegisterCommandRoutine(kCmdSetWebResponseHeader, CmdSetWebResponseHeader);
  RegisterCommandRoutine(kCmdGetWebFormVariables, CmdGetWebFormVariables);
  RegisterCommandRoutine(kCmdGetWebRequestHeader, CmdGetWebRequestHeader);
  RegisterCommandRoutine(kCmdGetWebCacheStatistics, CmdGetWebCacheStatistics);
  RegisterCommandRoutine(kCmdIsSecureWebConnection, CmdIsSecureWebConnection);
  RegisterCommandRoutine(kCmdOpenURL, CmdOpenURL);
  RegisterCommandRoutine(kCmdSetHomePage, CmdSetHomePage);
  RegisterCommandRoutine(kCmdSetWebListPaging, CmdSetWebListPaging);
  RegisterCommandRoutine(kCmdSetWebTimeout, CmdSetWebTimeout);
  RegisterCommandRoutine(kCmdSetWebFolder, CmdSetWebFolder);
  RegisterCommandRoutine(kCmdSetWebRequestTexts, CmdSetWebRequestTexts);
  // Adds the commands for blobs, the request body, raw output, template tags and the root folder,
  // which use the same service table, so one call registers both groups.
  RegisterWebConnectionCommands();
}
