// WebContextRequests: binds a request to its context, checks its page counter and hands the work to
// the context process; the reply is then made in the web process from what the context left.
#include "services/web/WebContextRequests.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/WebFilterHooks.h"
#include "platform/porting/TbMemory.h"

#include "services/web/WebCodes.h"
#include "services/web/WebContexts.h"
#include "services/web/WebDisplaySelection.h"
#include "services/web/WebEntryPages.h"
#include "services/web/WebMenuBarPage.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPictures.h"
#include "services/web/WebRequests.h"
#include "services/web/WebText.h"

namespace {

constexpr int16_t kOutOfSequencePage = 44;
constexpr int16_t kNoMenuBarPage = 49;
constexpr int16_t kBusyPage = 56;
constexpr char kLineEnd[] = "\r\n";

// The URL's first segment, without its slashes.
std::string KeywordOf(const std::string& path) {
  int32_t at = -1;
  return NextUrlSegment(path, &at);
}

// The URL's second segment, the one after its keyword; empty when there is none.
std::string SegmentAfterKeyword(const std::string& path) {
  int32_t at = -1;
  NextUrlSegment(path, &at);
  return NextUrlSegment(path, &at);
}

bool IsKeyword(const std::string& keyword, const char* word) {
  return keyword.size() == std::char_traits<char>::length(word) && StartsWithNoCase(keyword, word);
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && StartsWithNoCase(text.substr(text.size() - end.size()), end);
}

// Whether the URL is served without a context even in context mode (true), or goes to its context.
bool ClassifyContextUrl(const VWebContext& c, bool marked) {
  const int16_t method = c.Method();
  if (method != kHttpGet && method != kHttpPost) return true;
  const std::string& path = c.Path();
  if (method == kHttpPost && StartsWithNoCase(path, "/Q9SOAP")) return true;
  switch (UrlKeywordCode(path)) {
    case kUrlContextless: return true;
    // An action outside a context stays outside; a description of the services needs none.
    case kUrlOutsideContext: return !marked || StartsWithNoCase(path, "/Q9Wsdl");
    case kUrlNoKeyword: return EndsWithNoCase(path, ".class");
    default: return false;
  }
}

std::string Marker(const WebContextProcess& c) {
  return ContextMarker(c.number, c.expected);
}

void EndContext(WebContextProcess& c) {
  c.end = true;
  c.waitWord = 0;
}

// A request must carry the counter the context expects; with resync allowed a later counter from
// the context's threshold on is taken too.
bool CheckContextSequence(WebRequestState& r, WebContextProcess& c, int32_t sequence, bool allowResync) {
  if (sequence == c.expected || (allowResync && c.resync != -1 && sequence >= c.resync)) {
    ++c.expected;
    return true;
  }
  SendErrorPage(r, kOutOfSequencePage);
  return false;
}

// The browser keeps the page it shows: a 204 carries no body, so the connection goes on without a length.
void SendNoContent(WebRequestState& r) {
  VHTTPHeader& h = r.context.reply;
  h.SetStatus(204);
  h.RemoveField("Content-Length");
  h.RemoveField("Content-Type");
  h.SetField("Connection", r.keepAlive ? "Keep-Alive" : "close", true);
  r.out.clear();
  r.replyHeadWritten = false;
  r.collectedBody.clear();
  EndReply(r);
}

void Redirect(WebRequestState& r, const std::string& location) {
  r.keepAlive = false;
  r.context.reply.SetField("Location", location, true);
  ComposeReply(r, 302, "text/html", "");
}

int16_t MenuBarOf(const WebContextProcess& c) { return c.menuBar != 0 ? c.menuBar : int16_t(1); }

// The request a web process serves for its context: the context it holds and the page counter its
// URL carried.
struct BoundRequest {
  WebRequestState& r;
  std::shared_ptr<WebContextProcess> context;
  int32_t sequence;
};

bool CheckContextSequence(BoundRequest& b, bool allowResync) {
  return CheckContextSequence(b.r, *b.context, b.sequence, allowResync);
}

// A page rendered in the context (with its variables and its records), sent to be shown afresh;
// without one the reply tells there is nothing to show, and with `endWithout` the context ends.
template <typename Render>
void SendContextPage(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context, bool endWithout,
                     Render render) {
  std::string page;
  const WebPageLinks links = ContextPageLinks(r, *context);
  RunInContext(context, r, [&] { page = render(links); });
  if (page.empty()) {
    SendErrorPage(r, kNoMenuBarPage);
    if (endWithout) EndContext(*context);
    return;
  }
  WriteNoCacheReplyHeader(r, int64_t(page.size()));
  ComposeReply(r, 200, HtmlContentType(), page);
}

// The page of the context's menu bar, read for the context's user; a context without a bar has
// nothing to show and ends.
void SendMenuBarPage(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const int16_t bar = MenuBarOf(*context);
  const bool positioned = IsModernBrowser(r);
  SendContextPage(r, context, true, [bar, positioned](const WebPageLinks& links) {
    std::string page;
    return ComposeMenuBarPage(bar, links, positioned, &page) ? page : std::string();
  });
}

// The page of the entry the context shows, rendered in the context with its current record.
void RenderContextForm(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess* c = context.get();
  const bool positioned = IsModernBrowser(r);
  SendContextPage(r, context, false, [c, positioned](const WebPageLinks& links) {
    return c->entry ? RenderFormPage(*c->entry, links, positioned) : std::string();
  });
}

// The page of the selection the context lists, rendered in the context.
void RenderContextSelection(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess* c = context.get();
  const bool positioned = IsModernBrowser(r);
  SendContextPage(r, context, false, [c, positioned](const WebPageLinks& links) {
    return c->list ? RenderDisplaySelection(*c->list, links, positioned) : std::string();
  });
}

// Whether the request's credentials are accepted, judged in the context; a refusal answers 401.
bool AcceptedInContext(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  bool accepted = false;
  RunInContext(context, r, [&accepted] { accepted = WebRequestAccepted(*CurrentContextRequest()); });
  if (!accepted) r.authenticationFailed = true;
  return accepted;
}

// The context's home page, as one of its methods set it, sent in the context; false when it has
// none or the page cannot be sent.
bool SendContextHomePage(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  if (context->pageName.empty() || r.replySent) return false;
  std::string page = context->pageName;
  while (!page.empty() && page[0] == '/') page.erase(0, 1);
  r.contextMarker = Marker(*context);
  int16_t result = kWebNotFound;
  RunInContext(context, r, [&r, &page, &result] { result = SendPageReply(r, page, 0); });
  return result == 0 && r.replySent;
}

// What the context left: a redirect of its own, a method's text, page or redirect; a context with
// nothing to show shows its home page, or its menu bar.
int16_t ReplyFromContext(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess& c = *context;
  if (r.replySent) return 0;
  r.contextMarker = Marker(c);
  if (r.hasPendingText || !r.pendingPage.empty() || !r.pendingRedirect.empty()) {
    if (c.resync == -1) c.resync = c.expected;
    // A method that sends the browser elsewhere leaves its context: the browser does not come back.
    const bool leaves = !r.pendingRedirect.empty() && r.context.Path() != "/";
    // The page's tags see the context's variables.
    int16_t result = kWebNotFound;
    if (!RunInContext(context, r, [&r, &result] { result = SendContextlessResult(r); })) result = SendContextlessResult(r);
    if (leaves) EndContext(c);
    return result;
  }
  if (c.entry || c.list) {
    // A timer's refresh changed nothing the browser shows: it keeps its page.
    if (!c.busy) {
      SendNoContent(r);
      return 0;
    }
    c.resync = -1;
    if (c.entry) RenderContextForm(r, context);
    else RenderContextSelection(r, context);
    return 0;
  }
  if (c.resync == -1) c.resync = c.expected;
  if (!SendContextHomePage(r, context)) SendMenuBarPage(r, context);
  return 0;
}

int16_t ReplyFromContext(BoundRequest& b) { return ReplyFromContext(b.r, b.context); }

bool NothingPending(const WebRequestState& r) {
  return !r.replySent && !r.hasPendingText && r.pendingPage.empty() && r.pendingRedirect.empty();
}

// The URL "/" of a context with nothing to show leads to its menu-bar page.
int16_t ReplyToRoot(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  bool exists = false;
  const int16_t bar = MenuBarOf(*context);
  if (NothingPending(r) && !context->entry)
    RunInContext(context, r, [&exists, bar] { exists = WebMenuBarExists(bar); });
  exists = exists || (NothingPending(r) && !context->entry && !context->pageName.empty());
  if (!exists) return ReplyFromContext(r, context);
  Redirect(r, "/Q9Home" + Marker(*context));
  return 0;
}

std::string QueryPart(const VWebContext& c) { return c.HasQuery() ? "?" + c.Query() : std::string(); }

// The page a "/Q9file/", "/Q9frame/" or "/Q9Bin/" URL names: what follows the keyword, without the
// "_" of an absolute path; empty when it names none.
std::string NamedPage(const std::string& path, const std::string& keyword) {
  std::string page = path.size() > keyword.size() + 2 ? path.substr(keyword.size() + 2) : std::string();
  if (!page.empty() && page[0] == '_') page.erase(0, 1);
  while (!page.empty() && page[0] == '/') page.erase(0, 1);
  return page;
}

// A picture of the entry's page, read in the context under the request's own credentials and
// sent from here; not found when there is none.
int16_t SendEntryPicture(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const std::string name = r.context.Path().substr(sizeof "/Q9img/" - 1);
  WebContextProcess* c = context.get();
  std::vector<uint8_t> picture;
  int32_t kind = 0;
  RunInContext(context, r, [c, &name, &picture, &kind] {
    if (!WebRequestAccepted(*CurrentContextRequest())) {
      CurrentContextRequest()->authenticationFailed = true;
      return;
    }
    if (c->entry) EntryPicture(*c->entry, name, &picture, &kind);
  });
  if (r.authenticationFailed) return 0;
  if (picture.empty()) return kWebNotFound;
  TbHandle h = TbNewHandle(int32_t(picture.size()));
  if (!h) return kWebNotFound;
  std::memcpy(*h, picture.data(), picture.size());
  const TbTypeCode kinds[] = {kPictureKindPict, kPictureKindGif, kPictureKindJpeg};
  const bool sent = SendPictureReply(r, h, !StartsWithNoCase(name, "Q9layout"), kinds[std::clamp(kind, 0, 2)]);
  TbDisposeHandle(h);
  return sent ? 0 : kWebNotFound;
}

// The keyword actions of a context's URLs. Each answers the request's result: 0 when the context's
// reply (ReplyFromContext) is still to be made.

// "/Q9Home": the context's home page when one of its methods set one it can send, else its menu-bar
// page.
int16_t HomeRequest(BoundRequest& b) {
  if (!SendContextHomePage(b.r, b.context)) SendMenuBarPage(b.r, b.context);
  return 0;
}

// "/Q9DisplaySel/n": the list's page n.
int16_t SetDisplayPage(BoundRequest& b) {
  const std::string segment = SegmentAfterKeyword(b.r.context.Path());
  WebContextProcess* c = b.context.get();
  RunInContext(b.context, b.r, [c, segment] {
    if (c->list && !c->entry) ShowListPage(*c->list, segment);
  });
  return 0;
}

// "/Q9Method/name/...": the method runs in the context, its posted values kept in the context's
// variables. The outcome is kept beside the context: a method that shows a form ends in a later
// request.
int16_t MethodRequest(BoundRequest& b) {
  auto outcome = std::make_shared<int16_t>(kWebNotFound);
  RunInContext(b.context, b.r, [outcome] { *outcome = PrepareUrlAction(*CurrentContextRequest(), kUrlActionMode); });
  return b.r.authenticationFailed ? int16_t(0) : *outcome;
}

// "/Q9ACTION/": actions run outside contexts; the browser is sent there and the context ends.
int16_t ActionRequest(BoundRequest& b) {
  Redirect(b.r, b.r.context.RawPath() + QueryPart(b.r.context));
  EndContext(*b.context);
  return 0;
}

// "/Q9file/page": the page is what the context sends next, in place of a text it had pending; not
// found when the URL names none.
int16_t HandFileUrlToContext(BoundRequest& b) {
  WebRequestState& r = b.r;
  const std::string keyword = KeywordOf(r.context.Path());
  r.hasPendingText = false;
  r.pendingText.clear();
  std::string page = NamedPage(r.context.Path(), keyword);
  // The marker is the context's, never part of the page's name.
  if (const size_t marker = page.find("/%23%23"); marker != std::string::npos) page.resize(marker);
  r.pendingPage = page;
  return page.empty() ? int16_t(kWebNotFound) : int16_t(0);
}

// "/Q9map/Q9Var.variable/tick/?h,v": the entry's plug-in area of that variable is told of the click
// on its picture, and the entry's page is the reply.
int16_t MapRequest(BoundRequest& b) {
  const std::string segment = SegmentAfterKeyword(b.r.context.Path());
  const std::string point = b.r.context.HasQuery() ? b.r.context.Query() : std::string();
  WebContextProcess* c = b.context.get();
  RunInContext(b.context, b.r, [c, segment, point] {
    if (c->entry) ClickEntryArea(*c->entry, segment, point);
  });
  return 0;
}

// "/Q9menu/bar-menu-item": the item's method runs in the context when its user may choose it.
int16_t MenuItemRequest(BoundRequest& b) {
  const std::string segment = SegmentAfterKeyword(b.r.context.Path());
  // The method may show a form and go on in a later request: what it leaves goes to the request
  // served when it ends, never to this one's.
  RunInContext(b.context, b.r, [segment] {
    const int16_t method = ChosenMenuItemMethod(segment);
    if (method == 0) return;
    CurrentContextRequest()->methodRun = true;
    std::string error;
    if (!RunChosenMethod(method, &error)) SendMethodError(*CurrentContextRequest(), error);
  });
  return 0;
}

// "/Q9layout/a-b": its numbers change nothing; the context's page is the reply.
int16_t LayoutRequest(BoundRequest&) { return 0; }

// "/Q9disprec/position": the row's record in the input form, whose page is then the reply.
int16_t ShowRecordRequest(BoundRequest& b) {
  const std::string segment = SegmentAfterKeyword(b.r.context.Path());
  WebContextProcess* c = b.context.get();
  // The entry may go on in later requests: what the list shows after it goes to the request served then.
  RunInContext(b.context, b.r, [c, segment] {
    if (c->list && !c->entry) ShowSelectionRecord(*c->list, segment);
  });
  return 0;
}

// "/Q9TAB/Q9Var.variable=n": the entry's tab control chooses its tab n, under the request's own
// credentials, and the entry's page (on the tab's page) is the reply.
int16_t TabRequest(BoundRequest& b) {
  const std::string segment = SegmentAfterKeyword(b.r.context.Path());
  WebContextProcess* c = b.context.get();
  RunInContext(b.context, b.r, [c, segment] {
    if (c->entry) ChooseEntryTab(*c->entry, segment);
  });
  return 0;
}

// "/Q9REFRESH": a timed page asks for itself again, whatever counter it carries: no step of the pages.
int16_t RefreshRequest(BoundRequest& b) {
  WebContextProcess* c = b.context.get();
  c->busy = false;
  const std::string refreshed = b.r.context.Path();
  RunInContext(b.context, b.r, [c, refreshed] {
    if (c->entry) HandleWebFormRequest(*c->entry, refreshed, std::string());
  });
  return 0;
}

// "/Q9Process": the context is woken without a request of its own; when it then shows nothing and
// has nothing pending, it ends and the browser's window is told to close.
int16_t CloseContextWindow(BoundRequest& b) {
  WebRequestState& r = b.r;
  RunInContext(b.context, r, [] {});
  if (b.context->entry || b.context->list || !NothingPending(r)) return 0;
  EndContext(*b.context);
  r.keepAlive = false;
  WriteNoCacheReplyHeader(r, -1);
  r.context.reply.SetStatus(200);
  r.context.reply.SetField("Connection", "close", true);
  WriteReplyData(r, std::string("<HTML>") + kLineEnd + "<BODY onload=\"window.close();\">" + kLineEnd + "</BODY>" +
                        kLineEnd + "</HTML>" + kLineEnd,
                 false);
  EndReply(r);
  return 0;
}

// "/Q9resync": whatever counter the URL carried, the context's current page is the reply, its links
// carrying the counter the context expects.
int16_t ResyncRequest(BoundRequest&) { return 0; }

enum class SequenceRule { kNone, kStrict, kResync };

struct ContextKeyword {
  const char* keyword;
  SequenceRule rule;
  bool judged;  // the request's credentials are judged in the context before the action
  int16_t (*action)(BoundRequest&);
};

// In this order: the first keyword the URL's first segment is decides.
constexpr ContextKeyword kContextKeywords[] = {
    {"Q9Home", SequenceRule::kNone, true, HomeRequest},
    {"Q9DisplaySel", SequenceRule::kStrict, true, SetDisplayPage},
    {"Q9Method", SequenceRule::kResync, false, MethodRequest},
    {"Q9Methnc", SequenceRule::kResync, false, MethodRequest},
    {"Q9ACTION", SequenceRule::kNone, false, ActionRequest},
    {"Q9file", SequenceRule::kResync, false, HandFileUrlToContext},
    {"Q9frame", SequenceRule::kResync, false, HandFileUrlToContext},
    {"Q9map", SequenceRule::kStrict, true, MapRequest},
    {"Q9menu", SequenceRule::kStrict, true, MenuItemRequest},
    {"Q9layout", SequenceRule::kNone, true, LayoutRequest},
    {"Q9disprec", SequenceRule::kStrict, true, ShowRecordRequest},
    {"Q9Tab", SequenceRule::kStrict, true, TabRequest},
    {"Q9Refresh", SequenceRule::kNone, true, RefreshRequest},
    {"Q9Process", SequenceRule::kNone, true, CloseContextWindow},
    {"Q9resync", SequenceRule::kNone, true, ResyncRequest},
};

// A GET of a context: its keyword's action, then the context's reply unless the action made one.
int16_t DispatchContextKeyword(BoundRequest& b) {
  WebRequestState& r = b.r;
  b.context->busy = true;
  const std::string& path = r.context.Path();
  if (path == "/") return AcceptedInContext(r, b.context) ? ReplyToRoot(r, b.context) : int16_t(0);
  const std::string keyword = KeywordOf(path);
  for (const ContextKeyword& k : kContextKeywords) {
    if (!IsKeyword(keyword, k.keyword)) continue;
    if (k.judged && !AcceptedInContext(r, b.context)) return 0;
    if (k.rule != SequenceRule::kNone && !CheckContextSequence(b, k.rule == SequenceRule::kResync)) return 0;
    const int16_t result = k.action(b);
    if (result != 0 || r.authenticationFailed) return result;
    return ReplyFromContext(b);
  }
  // Any other URL shows what the context has to show, for a page it served.
  if (IsKeyword(keyword, "Q9dataentry") && !AcceptedInContext(r, b.context)) return 0;
  if (!CheckContextSequence(b, true)) return 0;
  return ReplyFromContext(b);
}

// The request filter a plug-in gave, run over the request's head in the context's process; its
// replacement becomes the head and is given back to the plug-in.
void FilterRequestData(BoundRequest& b) {
  const CallBackState& hooks = TheCallBackState();
  const auto filter = reinterpret_cast<WebRequestFilter>(hooks.webHooks[kWebRequestFilterHook]);
  const auto release = reinterpret_cast<WebFilterRelease>(hooks.webHooks[kWebFilterReleaseHook]);
  if (!filter) return;
  RunInContext(b.context, b.r, [filter, release] {
    VWebContext& c = CurrentContextRequest()->context;
    const std::string& head = c.HeadText();
    char* replacement = nullptr;
    int32_t length = 0;
    filter(head.data(), int32_t(head.size()), &replacement, &length);
    if (!replacement) return;
    // A length that is not one, or past the bound of a head, is no replacement; the block still goes back.
    if (length >= 0 && length <= kMostHeadBytes) c.ReplaceHeadText(std::string(replacement, size_t(length)));
    if (release) release(replacement, length);
  });
}

int16_t HandleContextGet(BoundRequest& b) {
  FilterRequestData(b);
  return DispatchContextKeyword(b);
}

// A post of the entry's page: its values and its end go to the entry, under the request's own
// credentials; the method that runs the entry then goes on.
void PostToEntry(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess* c = context.get();
  RunInContext(context, r, [c] {
    WebRequestState& now = *CurrentContextRequest();
    if (!WebRequestAccepted(now)) {
      now.authenticationFailed = true;
      return;
    }
    if (c->entry) HandleWebFormRequest(*c->entry, now.context.Path(), now.context.body);
    else if (c->list) ApplyPostedList(*c->list, now.context.body);
  });
}

// A post: to "/Q9dataentry/" the form the context shows takes it, only for the page the context
// served last; to "/Q9Method/" the method runs with it; elsewhere (a "/Q9Methnc/" too) its values
// become the context's variables and nothing runs.
int16_t PostToContext(BoundRequest& b) {
  WebRequestState& r = b.r;
  b.context->busy = true;
  const std::string keyword = KeywordOf(r.context.Path());
  if (IsKeyword(keyword, "Q9dataentry")) {
    if (!AcceptedInContext(r, b.context) || !CheckContextSequence(b, false)) return 0;
    if (b.context->entry || b.context->list) PostToEntry(r, b.context);
    return r.authenticationFailed ? int16_t(0) : ReplyFromContext(b);
  }
  if (!CheckContextSequence(b, true)) return 0;
  if (IsKeyword(keyword, "Q9Method")) {
    const int16_t result = MethodRequest(b);
    return result != 0 || r.authenticationFailed ? result : ReplyFromContext(b);
  }
  RunInContext(b.context, r, [&r] { ApplyPostedVariables(r); });
  return ReplyFromContext(b);
}

int16_t HandleContextPost(BoundRequest& b) {
  FilterRequestData(b);
  return PostToContext(b);
}

// A request that names no live context opens a new one, whose connection method runs first: the
// new context's root page answers it, or a method URL is sent on with the new context's marker;
// the busy page when no process may start, the refusal when the method refused the user.
void BindRequestToContext(WebRequestState& r, int16_t* result) {
  const std::string keyword = KeywordOf(r.context.Path());
  const bool startsWithMethod = IsKeyword(keyword, "Q9Method") || IsKeyword(keyword, "Q9Methnc");
  std::shared_ptr<WebContextProcess> context = OpenWebContext();
  if (!context) {
    SendErrorPage(r, kBusyPage);
    return;
  }
  context->busy = true;
  if (AcquireContext(*context) != kContextAcquired) {
    *result = -1;
    return;
  }
  const std::string asked = r.context.RawPath();
  // In base-URL mode a frame's page may be the first a browser asks of a new context: it is sent.
  const bool framePage = CurrentWebSettings().baseUrl && FindNoCase(r.context.Path(), "Q9frame", 1) != std::string::npos;
  if (!startsWithMethod && !framePage) r.context.SetPath("/");
  RunInContext(context, r, [] { PrepareUrlAction(*CurrentContextRequest(), kConnectionRequestMode); });
  if (r.authenticationFailed) {
    EndContext(*context);
  } else if (startsWithMethod) {
    // The method runs once the browser comes back with the new context's marker.
    r.replySent = false;
    r.hasPendingText = false;
    r.pendingPage.clear();
    r.pendingRedirect.clear();
    Redirect(r, asked + Marker(*context) + QueryPart(r.context));
  } else if (framePage && !r.replySent) {
    BoundRequest b{r, context, context->expected};
    const int16_t handed = HandFileUrlToContext(b);
    *result = handed != 0 ? handed : ReplyFromContext(b);
  } else {
    *result = ReplyToRoot(r, context);
  }
  ReleaseContext(*context);
}

}  // namespace

int16_t UrlKeywordCode(const std::string& url) {
  struct Keyword {
    const char* beginning;
    int16_t code;
  };
  // In this order: the first beginning the URL has counts.
  static constexpr Keyword kKeywords[] = {
      {"/Q9Bin", kUrlWithoutContext}, {"/Q9Img/Q9static", kUrlWithoutContext}, {"/Q9Img/Q9mbarpict", kUrlWithoutContext},
      {"/Q9Img/Q9trueres/996", kUrlWithoutContext}, {"/Q9Img/Q9trueres/550", kUrlWithoutContext},
      {"/Q9Img/Q9res", kUrlWithoutContext}, {"/Q9Method", kUrlMethod}, {"/Q9Home", kUrlOfContext},
      {"/Q9Resync", kUrlOfContext}, {"/Q9Menu", kUrlOfContext}, {"/Q9Dataentry", kUrlOfContext},
      {"/Q9Layout", kUrlOfContext}, {"/Q9Disprec", kUrlOfContext}, {"/Q9DisplaySel", kUrlOfContext},
      {"/Q9Img/Q9Var", kUrlOfContext}, {"/Q9Img/Q9Field", kUrlOfContext}, {"/Q9Img/Q9Layout", kUrlOfContext},
      {"/Q9Map", kUrlOfContext}, {"/Q9File", kUrlOfContext}, {"/Q9Frame", kUrlOfContext}, {"/Q9Tab", kUrlOfContext},
      {"/Q9Process", kUrlOfContext}, {"/Q9Cgi", kUrlContextless}, {"/cgi-bin", kUrlContextless},
      {"/Q9Stats", kUrlContextless}, {"/Q9Htmlstats", kUrlContextless}, {"/Q9Cacheclear", kUrlContextless},
      {"/Q9Blank", kUrlContextless}, {"/Q9WebTest", kUrlContextless}, {"/Q9ImgField", kUrlContextless},
      {"/Q9Refresh", kUrlRefresh}, {"/Q9Action", kUrlOutsideContext}, {"/Q9SSI", kUrlContextless},
      {"/Q9Wsdl", kUrlOutsideContext}};
  for (const Keyword& k : kKeywords)
    if (StartsWithNoCase(url, k.beginning)) return k.code;
  return FindNoCase(url, "/cgi-bin/") != std::string::npos ? int16_t(kUrlContextless) : int16_t(kUrlNoKeyword);
}

bool ServeContextRequest(WebRequestState& r, int16_t* result) {
  if (CurrentWebSettings().contextless || r.context.Path().empty()) return false;
  uint64_t number = 0;
  int32_t sequence = 0;
  const bool marked = r.context.ParseContextSuffix(&number, &sequence);
  if (ClassifyContextUrl(r.context, marked)) return false;
  *result = 0;
  if (IsContextFreePictureUrl(r.context.Path())) {
    *result = SendContextFreePicture(r);
    return true;
  }
  if (IsKeyword(KeywordOf(r.context.Path()), "Q9Bin")) {
    // A file of a context's page is sent as it is and needs no context.
    *result = SendRawWebFile(r, NamedPage(r.context.Path(), KeywordOf(r.context.Path())));
    return true;
  }
  CountContextRequest();
  std::shared_ptr<WebContextProcess> context = marked ? FindWebContext(number) : nullptr;
  const bool picture = IsKeyword(KeywordOf(r.context.Path()), "Q9img");
  if (picture && !context) {
    // A picture of a page opens no context of its own.
    *result = kWebNotFound;
    return true;
  }
  if (!context) {
    BindRequestToContext(r, result);
    return true;
  }
  // One web process at a time works with a context.
  if (AcquireContext(*context) != kContextAcquired) {
    *result = -1;
    return true;
  }
  BoundRequest bound{r, context, sequence};
  if (picture) *result = SendEntryPicture(r, context);  // no step of the context's pages
  else *result = r.context.Method() == kHttpPost ? HandleContextPost(bound) : HandleContextGet(bound);
  ReleaseContext(*context);
  return true;
}
