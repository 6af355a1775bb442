// WebCgi: the script runs as a child process joined by two pipes: its input gets the posted body
// and one zero byte, its output is gathered (bounded) while the web process sleeps on both pipes
// with the time-out as its delay, so that a silent script costs nothing. Its error output goes
// nowhere: a script that writes much of it cannot stall. A script still running at the time-out is
// ended, so that no child outlives the request unseen.
#include "services/web/WebCgi.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <ctime>
#include <map>

#include "platform/host/HostProcesses.h"
#include "platform/porting/TbTime.h"
#include "services/web/WebCodes.h"
#include "services/web/WebIsapi.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPaths.h"
#include "services/web/WebRequests.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"

// Answers a URL that names a script or an extension library and turns what that program writes
// into the reply. RunCgiUrl splits the URL, resolves the file and picks a route by the kind of its
// suffix: scripts and executables go through RunCgiScript, extensions through RunExtensionUrl.
// Both routes take their variables from BuildCgiEnvironment, but a script's are first laid over
// the server's own environment. Failures travel as the status values below until ResultOf turns
// them into an error page or a not-found result for the caller. Output is parsed by SendCgiReply
// unless the program writes its whole reply itself.
extern char** environ;

namespace {

constexpr uint32_t kCgiTimeOutTicks = 30 * 60;
constexpr size_t kMostCgiOutput = 64 * 1024 * 1024;
constexpr size_t kMostCgiHead = 16384;
constexpr size_t kMostPathTranslated = 511;
constexpr size_t kMostDateLocal = 120;
constexpr char kCgiFolder[] = "/cgi-bin/";
constexpr char kInterpreter[] = "perl";

// Internal results of a run, numbered like HTTP statuses but not sent as such: ResultOf maps them
// to pages, and 0 means that the output is complete.
enum : int16_t {
  kCgiDone = 0,
  kCgiForbidden = 403,
  kCgiNotFound = 404,
  kCgiFailed = 500,
  kCgiBadGateway = 502,
  kCgiTimedOut = 504,
};

constexpr int16_t kForbiddenPage = 54;
constexpr int16_t kFailedPage = 51;
constexpr int16_t kTimedOutPage = 53;
constexpr int16_t kBadGatewayPage = 55;

// "Accept-Language" -> "ACCEPT_LANGUAGE"; empty for a name an environment cannot hold.
std::string VariableName(const std::string& field) {
  std::string name;
  for (unsigned char c : field) {
    // '=' must go because it would end the name in a "name=value" entry. A character outside
    // letters, digits, '_' and these three rejects the whole name, and callers skip a field whose
    // name comes back empty.
    if (c == '-' || c == ',' || c == '=') name += '_';
    else if (std::isalnum(c) || c == '_') name += char(std::toupper(c));
    else return {};
  }
  return name;
}

std::string LocalDate() {
  char text[kMostDateLocal + 1];
  const time_t now = time(nullptr);
  struct tm local{};
  localtime_r(&now, &local);
  // strftime returns 0 when the text does not fit, and the buffer's contents are then unspecified,
  // so an empty text is returned instead.
  return strftime(text, sizeof text, "%A, %d-%b-%Y %H:%M:%S %Z", &local) ? text : "";
}

// The interpreter of a script found on the search path, empty when none.
std::string FindInterpreter() {
  const char* path = getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  // The bound is inclusive and at moves past each colon, so the last folder is tried and the loop
  // still ends: "/usr/bin:/bin" has 13 characters, giving ends 8 and 13, then at is 14. An empty
  // entry (end equal to at) is skipped, not taken as the current folder.
  while (at <= folders.size()) {
    const size_t end = std::min(folders.find(':', at), folders.size());
    const std::string candidate = folders.substr(at, end - at) + "/" + kInterpreter;
    if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

// Owns the server's ends of the two pipes; -1 marks an end that is closed or not yet open. Pass it
// by reference, since a copy would close the same descriptors a second time.
struct ChildPipes {
  int input = -1, output = -1;
  ~ChildPipes() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
  }
};

// Starts arguments[0] by its path, without a search, in the given folder. On success the caller
// owns the child and must reap it; once both pipes exist, their server ends belong to pipes even
// if the start fails.
bool Spawn(const std::vector<std::string>& arguments, const std::string& folder,
           const std::vector<std::string>& environment, ChildPipes& pipes, pid_t* child) {
  int in[2], out[2];
  // Close-on-exec keeps the server's ends out of this child and of others started meanwhile. A
  // child holding the write end of its own input would never see that input end. The copies made
  // by dup2 below do not carry the flag.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv, envp;
  // The arrays only point into the strings of arguments and environment, which therefore must stay
  // unchanged until posix_spawn returns.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const int failed = posix_spawn(child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here: while the server held out[1] open, reading the output
  // would never report its end, and while it held in[0], writing to a script that has gone would
  // not fail.
  close(in[0]);
  close(out[1]);
  pipes.input = in[1];
  pipes.output = out[0];
  // Non-blocking mode is set on the server's ends alone; the script's ends keep ordinary blocking
  // reads and writes.
  fcntl(pipes.input, F_SETFL, O_NONBLOCK);
  fcntl(pipes.output, F_SETFL, O_NONBLOCK);
  return failed == 0;
}

// Feeds the input and gathers the output until the child closes it, the output passes its bound
// or the time-out comes; the status.
int16_t Exchange(ChildPipes& pipes, std::string input, std::string* output) {
  const uint32_t start = TbTickCount();
  char piece[16384];
  for (;;) {
    while (!input.empty() && pipes.input >= 0) {
      // A script that ends without reading its input must not end the server by the pipe's signal.
      const long n = HostWritePipe(pipes.input, input.data(), input.size());
      if (n > 0) input.erase(0, size_t(n));
      else if (n == 0) break;  // full for now
      else input.clear();      // the script stopped reading
    }
    // Closing the pipe is how the script learns that its input has ended; -1 keeps the destructor
    // from closing the descriptor again and drops it from the wait below.
    if (input.empty() && pipes.input >= 0) {
      close(pipes.input);
      pipes.input = -1;
    }
    for (;;) {
      const ssize_t n = read(pipes.output, piece, sizeof piece);
      // The end of the output finishes the exchange even if part of the input is still unsent.
      if (n == 0) return kCgiDone;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;
      if (n < 0) return kCgiBadGateway;
      // Checked before appending, so output of exactly 64 MiB passes and one byte more fails the
      // run.
      if (output->size() + size_t(n) > kMostCgiOutput) return kCgiBadGateway;
      output->append(piece, size_t(n));
    }
    const uint32_t waited = TbTickDistance(TbTickCount(), start);
    // This test must come before the subtraction below, which is unsigned and would wrap. With
    // 1700 ticks waited, the wait gets the remaining 100 of 1800.
    if (waited >= kCgiTimeOutTicks) return kCgiTimedOut;
    const int fds[2] = {pipes.output, pipes.input};
    const short events[2] = {POLLIN, POLLOUT};
    WaitForAnyDescriptor(fds, events, pipes.input >= 0 ? 2 : 1, kCgiTimeOutTicks - waited, nullptr);
  }
}

// A child that has not ended by now is ended: none outlives its request.
void Reap(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == child) return;
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

int16_t RunCgiScript(const std::string& real, bool interpreted, const std::vector<std::string>& environment,
                     const std::string& body, std::string* output) {
  std::vector<std::string> arguments;
  if (interpreted) {
    const std::string interpreter = FindInterpreter();
    // Without the interpreter an executable script runs by its own first line.
    if (interpreter.empty() && access(real.c_str(), X_OK) != 0) return kCgiNotFound;
    arguments = interpreter.empty() ? std::vector<std::string>{real} : std::vector<std::string>{interpreter, real};
  } else {
    arguments = {real, real};  // the program receives its own path as its first argument
  }
  // Scripts run in their own folder, so relative file names resolve beside them. For a file
  // directly under the root the cut leaves an empty text, replaced by "/".
  const std::string folder = real.substr(0, real.rfind('/'));
  ChildPipes pipes;
  pid_t child = -1;
  if (!Spawn(arguments, folder.empty() ? "/" : folder, environment, pipes, &child)) {
    if (child > 0) Reap(child);
    return kCgiNotFound;
  }
  std::string input = body;
  // CONTENT_LENGTH does not count this byte, as it comes from the request's own field. A run
  // without a body still sends it.
  input += '\0';
  const int16_t status = Exchange(pipes, std::move(input), output);
  Reap(child);
  // Output gathered before a failure is dropped, so no caller can send a partial reply.
  if (status != kCgiDone) output->clear();
  return status;
}

// The program's environment with the script's variables over it.
std::vector<std::string> EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& variables) {
  // The map leaves one entry for each name: a script variable replaces an inherited one, and of
  // repeated script variables the last wins. HTTP_HOST, for instance, can be listed twice by
  // BuildCgiEnvironment.
  std::map<std::string, std::string> all;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    const size_t equal = entry.find('=');
    if (equal != std::string::npos && equal > 0) all[entry.substr(0, equal)] = entry.substr(equal + 1);
  }
  // The system reads each entry as a zero-terminated string, so a value is cut at its first zero
  // byte.
  for (const auto& [name, value] : variables) all[name] = value.substr(0, value.find('\0'));
  std::vector<std::string> block;
  for (const auto& [name, value] : all) block.push_back(name + "=" + value);
  return block;
}

// A CGI reply: its fields up to the blank line become the reply's, "Status" its status and a
// "Location" without one a redirect.
bool SendCgiReply(WebRequestState& r, const std::string& output) {
  size_t end = output.find("\r\n\r\n");
  size_t cut = 4;
  // Scripts may end lines with CR LF or a bare LF, and the earlier blank line wins, so a blank
  // line of the other style inside the body is not mistaken for the end of the head. npos is the
  // largest value, so the comparison also holds when the first search found nothing.
  if (const size_t lf = output.find("\n\n"); lf != std::string::npos && lf < end) {
    end = lf;
    cut = 2;
  }
  if (end == std::string::npos || end > kMostCgiHead) return false;
  int32_t status = 200;
  bool hasStatus = false, hasLocation = false;
  std::string type;
  size_t at = 0;
  while (at < end) {
    size_t lineEnd = output.find('\n', at);
    // The line feed ending the last field lies at or past end, so that line is cut at end and
    // nothing of the blank line enters its value.
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    std::string line = output.substr(at, lineEnd - at);
    at = lineEnd + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    // Prefix test and length together make an exact match in any case. "Status: 404 Not Found"
    // yields 404 from its first three characters; the digit test keeps stoi from throwing on a
    // text without a number.
    if (StartsWithNoCase(name, "Status") && name.size() == 6) {
      if (value.size() < 3 || !std::isdigit(static_cast<unsigned char>(value[0]))) return false;
      status = std::stoi(value.substr(0, 3));
      if (status < 100 || status > 599) return false;
      hasStatus = true;
    } else if (StartsWithNoCase(name, "Content-Type") && name.size() == 12) {
      type = value;
    } else if (StartsWithNoCase(name, "Content-Length") || StartsWithNoCase(name, "Connection") ||
               StartsWithNoCase(name, "Transfer-Encoding")) {
      // The server frames the body itself.
    } else {
      if (StartsWithNoCase(name, "Location") && name.size() == 8) hasLocation = true;
      r.context.reply.SetField(name, value, true);
    }
  }
  if (hasLocation && !hasStatus) status = 302;
  ComposeReply(r, status, type, output.substr(end + cut));
  return true;
}

// Returns 0 once an error page has been written, while not-found goes back to the caller without a
// page. Statuses without a case of their own, including those an extension run may return, get the
// general failure page.
int16_t ResultOf(WebRequestState& r, int16_t status) {
  switch (status) {
    case kCgiDone: return 0;
    case kCgiNotFound: return kWebNotFound;
    case kCgiForbidden: SendErrorPage(r, kForbiddenPage); return 0;
    case kCgiBadGateway: SendErrorPage(r, kBadGatewayPage); return 0;
    case kCgiTimedOut: SendErrorPage(r, kTimedOutPage); return 0;
    default: SendErrorPage(r, kFailedPage); return 0;
  }
}

}  // namespace

// The folder may stand anywhere in the path and in any case, so "/shop/CGI-BIN/a.pl" counts, but
// "/cgi-bin" without its closing slash does not.
bool IsCgiUrl(const std::string& path) { return FindNoCase(path, kCgiFolder) != std::string::npos; }

// Builds the variables in order and may repeat a name. With d.extension set it adds ALL_HTTP,
// ALL_RAW and URL, so the flag has to be set before the call. Each call also advances the run
// counter behind UNIQUE_ID.
std::vector<std::pair<std::string, std::string>> BuildCgiEnvironment(const CgiRequest& d, VWebContext& c) {
  std::vector<std::pair<std::string, std::string>> env{
      {"GATEWAY_INTERFACE", "CGI/1.1"},
      {"DOCUMENT_NAME", d.scriptName},
      {"SERVER_SOFTWARE", kServerToken},
      {"SERVER_PROTOCOL", "HTTP/1.1"},
      {"SERVER_PORT", std::to_string(d.serverPort)},
      {"SERVER_ADDR", FormatIPv4(d.serverAddress)},
      {"SCRIPT_NAME", c.Path()},
      {"DOCUMENT_URI", d.fullUrl},
      {"REQUEST_URI", d.fullUrl},
      {"SCRIPT_URL", c.Path()},
      {"SERVER_NAME", FormatIPv4(d.serverAddress)},
      {"SERVER_PORT_SECURE", d.secure ? "1" : "0"},
      {"REMOTE_ADDR", FormatIPv4(d.clientAddress)},
  };
  if (d.extension) {
    env.emplace_back("ALL_HTTP", c.Head());
    env.emplace_back("ALL_RAW", c.Head());
  }
  env.emplace_back("REQUEST_METHOD", d.method);
  if (d.extension) env.emplace_back("URL", d.fullUrl);
  env.emplace_back("QUERY_STRING", d.query);
  env.emplace_back("PATH_INFO", d.extraPath);
  if (!d.extraPath.empty()) {
    // The extra path starts with a slash, which is dropped before the conversion: "/a/b" is passed
    // as "a/b".
    const std::string translated = MakeLocalPath(d.extraPath.substr(1));
    env.emplace_back("PATH_TRANSLATED", translated.substr(0, kMostPathTranslated));
  }
  std::string length;
  env.emplace_back("CONTENT_LENGTH", c.GetRequestField("Content-Length", &length) ? length : "0");
  std::string field;
  if (c.GetRequestField("Host", &field)) env.emplace_back("HTTP_HOST", field);
  env.emplace_back("UNIQUE_ID", std::to_string(++CurrentWebState().cgiRuns));
  if (c.GetRequestField("Referer", &field)) env.emplace_back("HTTP_REFERER", field);
  env.emplace_back("DATE_LOCAL", LocalDate());
  bool authorised = false;
  std::string name, value;
  for (int32_t i = 1; c.GetRequestFieldAt(i, &name, &value); ++i) {
    if (value.empty()) continue;
    const std::string upper = VariableName(name);
    // "Proxy" would become HTTP_PROXY, which scripts' libraries take as their proxy.
    if (upper.empty() || upper == "PROXY_AUTHORIZATION" || upper == "PROXY") continue;
    // This variable goes by its plain name, without the "HTTP_" given to the other fields.
    if (upper == "CONTENT_TYPE") {
      env.emplace_back("CONTENT_TYPE", value);
      continue;
    }
    if (upper == "AUTHORIZATION") {
      // The script learns who signed in, never the password.
      if (!d.userName.empty()) {
        env.emplace_back("AUTH_TYPE", "Basic");
        env.emplace_back("REMOTE_USER", d.userName);
        authorised = true;
      }
      continue;
    }
    env.emplace_back("HTTP_" + upper, value);
  }
  // Both names are set even without a signed-in user, so that values inherited from the server's
  // environment cannot show through in EnvironmentBlock.
  if (!authorised) {
    env.emplace_back("AUTH_TYPE", "");
    env.emplace_back("REMOTE_USER", "");
  }
  std::string type;
  c.GetRequestField("Content-Type", &type);
  // A prefix test, so a type followed by "; charset=..." also counts. A form field "user-name"
  // becomes FORMVAR_USER_NAME; one whose name cannot be a variable is left out.
  if (StartsWithNoCase(type, "application/x-www-form-urlencoded"))
    for (const auto& [name, value] : DecodeFormData(c.body))
      if (const std::string upper = VariableName(name); !upper.empty())
        env.emplace_back("FORMVAR_" + upper, ConvertToWebCharset(value));
  return env;
}

namespace {

// An extension library is loaded into the server only from the web folder's own cgi-bin folder.
bool InExtensionFolder(const std::string& webFolder, const std::string& real) {
  char resolved[PATH_MAX];
  // realpath follows links and drops the closing slash, so the slash is put back before comparing:
  // "/web/cgi-bin2/x" must not match "/web/cgi-bin". The file has to be given as a resolved path
  // too. A missing folder means no extension is accepted.
  if (!realpath((webFolder + kCgiFolder).c_str(), resolved)) return false;
  const std::string folder = std::string(resolved) + "/";
  struct stat st {};
  return real.compare(0, folder.size(), folder) == 0 && stat(real.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Takes d by value, so setting the extension flag leaves the caller's request as it was.
int16_t RunExtensionUrl(WebRequestState& r, CgiRequest d, const std::string& real, const std::string& method) {
  const WebSettings& s = CurrentWebSettings();
  if (!InExtensionFolder(s.folder, real)) return ResultOf(r, kCgiForbidden);
  IsapiRequest request;
  d.extension = true;
  request.environment = BuildCgiEnvironment(d, r.context);
  if (method == "POST") request.body = r.context.body;
  request.webFolder = s.folder;
  std::string output;
  const int16_t status = RunIsapiExtension(real, request, &output, CurrentWebState().extensions);
  if (status != kIsapiDone) return ResultOf(r, status);
  if (output.empty()) return ResultOf(r, kCgiFailed);
  // The extension wrote its own status line and fields.
  r.out = output;
  r.replySent = true;
  // The output goes out as written, with no length worked out here, so the connection is not kept
  // for another request.
  r.keepAlive = false;
  return 0;
}

}  // namespace

int16_t RunCgiUrl(WebRequestState& r, const std::string& method) {
  const WebSettings& s = CurrentWebSettings();
  const std::string& path = r.context.Path();
  CgiRequest d;
  d.method = method;
  d.query = r.context.Query();
  d.fullUrl = path + (r.context.HasQuery() ? "?" + UrlDecodeIncoming(d.query, true) : std::string());
  d.userName = r.context.GetUserName();
  d.serverAddress = r.context.LocalAddress();
  d.clientAddress = r.context.peer;
  d.secure = r.context.IsSecure();
  d.serverPort = d.secure ? s.securePort : s.port;
  std::string filePath;
  if (const size_t at = FindNoCase(path, kCgiFolder); at != std::string::npos) {
    // sizeof counts the terminating zero, hence the -1. For "/cgi-bin/test.pl/a/b" the name starts
    // at 9 and the next slash is at 16, giving the name "test.pl", the extra path "/a/b" and the
    // file "/cgi-bin/test.pl". Without a further slash the whole path is the file.
    const size_t nameStart = at + sizeof kCgiFolder - 1;
    const size_t slash = path.find('/', nameStart);
    d.scriptName = path.substr(nameStart, slash == std::string::npos ? std::string::npos : slash - nameStart);
    if (slash != std::string::npos) d.extraPath = path.substr(slash);
    filePath = path.substr(0, slash);
  }
  // A script path set on the request replaces the file taken from the URL, but a script name
  // already found in the URL is kept. "tools/x.pl" becomes "/tools/x.pl", with the name "x.pl" if
  // none was found.
  if (!r.scriptPath.empty()) {
    filePath = r.scriptPath[0] == '/' ? r.scriptPath : "/" + r.scriptPath;
    if (d.scriptName.empty()) d.scriptName = filePath.substr(filePath.rfind('/') + 1);
  }
  int16_t error = 0;
  const std::string real = ResolveWebPath(s.folder, filePath, &error);
  if (real.empty()) return ResultOf(r, kCgiNotFound);
  std::string mime;
  const uint16_t kinds = GetSuffixKind(real, &mime);
  // The kinds are bits, and a file with none of these three is refused rather than run. The
  // extension bit is tested first below, so it wins over the other two.
  if (!(kinds & (kKindExecutable | kKindScript | kKindExtension))) return ResultOf(r, kCgiForbidden);
  // Tested before either route because BuildCgiEnvironment turns the extra path into a local file
  // path.
  if (d.extraPath.find("..") != std::string::npos || d.extraPath.find("//") != std::string::npos)
    return ResultOf(r, kCgiForbidden);
  if (kinds & kKindExtension) return RunExtensionUrl(r, d, real, method);
  const std::string fileName = real.substr(real.rfind('/') + 1);
  // A script whose name starts with "nph-" writes the status line and fields itself, so its output
  // bypasses SendCgiReply and the connection is not kept open.
  const bool unparsed = StartsWithNoCase(fileName, "nph-");
  std::string output;
  const int16_t status = RunCgiScript(real, (kinds & kKindScript) != 0,
                                      EnvironmentBlock(BuildCgiEnvironment(d, r.context)),
                                      method == "POST" ? r.context.body : std::string(), &output);
  if (status != kCgiDone) return ResultOf(r, status);
  // The script's exit status is not looked at; finishing without any output is what counts as
  // failure here.
  if (output.empty()) return ResultOf(r, kCgiFailed);
  r.keepAlive = r.keepAlive && !unparsed;
  if (unparsed) {
    r.out = output;
    r.replySent = true;
    return 0;
  }
  if (!SendCgiReply(r, output)) return ResultOf(r, kCgiBadGateway);
  return 0;
}
