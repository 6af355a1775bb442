// WebContextRequests: binds a request to its context, checks its page counter and hands the work to
// the context process; the reply is then made in the web process from what the context left.
#include "services/web/WebContextRequests.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

void Redirect(WebRequestState& r, const std::string& location) {
  r.keepAlive = false;
  r.context.reply.SetField("Location", location, true);
  ComposeReply(r, 302, "text/html", "");
}

int16_t MenuBarOf(const WebContextProcess& c) { return c.menuBar != 0 ? c.menuBar : int16_t(1); }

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
  SendContextPage(r, context, true, [bar](const WebPageLinks& links) {
    std::string page;
    return ComposeMenuBarPage(bar, links, &page) ? page : std::string();
  });
}

// The page of the entry the context shows, rendered in the context with its current record.
void SendEntryPage(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess* c = context.get();
  const bool positioned = IsModernBrowser(r);
  SendContextPage(r, context, false, [c, positioned](const WebPageLinks& links) {
    return c->entry ? RenderFormPage(*c->entry, links, positioned) : std::string();
  });
}

// The page of the selection the context lists, rendered in the context.
void SendListPage(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess* c = context.get();
  SendContextPage(r, context, false, [c](const WebPageLinks& links) {
    return c->list ? RenderDisplaySelection(*c->list, links) : std::string();
  });
}

// "/Q9disprec/position": the row's record in the input form, whose page is then the reply.
void ShowListRecord(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const std::string segment = SegmentAfterKeyword(r.context.Path());
  WebContextProcess* c = context.get();
  // The entry may go on in later requests: what the list shows after it goes to the request served then.
  RunInContext(context, r, [c, segment] {
    if (c->list && !c->entry) ShowSelectionRecord(*c->list, segment);
  });
}

// "/Q9DisplaySel/n": the list's page n.
void ShowListPageOf(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const std::string segment = SegmentAfterKeyword(r.context.Path());
  WebContextProcess* c = context.get();
  RunInContext(context, r, [c, segment] {
    if (c->list && !c->entry) ShowListPage(*c->list, segment);
  });
}

// Whether the request's credentials are accepted, judged in the context; a refusal answers 401.
bool AcceptedInContext(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  bool accepted = false;
  RunInContext(context, r, [&accepted] { accepted = WebRequestAccepted(*CurrentContextRequest()); });
  if (!accepted) r.authenticationFailed = true;
  return accepted;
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

// "/Q9TAB/Q9Var.variable=n": the entry's tab control chooses its tab n, under the request's own
// credentials, and the entry's page (on the tab's page) is the reply.
void ChooseTab(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const std::string segment = SegmentAfterKeyword(r.context.Path());
  WebContextProcess* c = context.get();
  RunInContext(context, r, [c, segment] {
    if (c->entry) ChooseEntryTab(*c->entry, segment);
  });
}

// "/Q9map/Q9Var.variable/tick/?h,v": the entry's plug-in area of that variable is told of the click
// on its picture, and the entry's page is the reply.
void ClickArea(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const std::string segment = SegmentAfterKeyword(r.context.Path());
  const std::string point = r.context.HasQuery() ? r.context.Query() : std::string();
  WebContextProcess* c = context.get();
  RunInContext(context, r, [c, segment, point] {
    if (c->entry) ClickEntryArea(*c->entry, segment, point);
  });
}

// "/Q9menu/bar-menu-item": the item's method runs in the context when its user may choose it.
void ChooseMenuItem(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  const std::string segment = SegmentAfterKeyword(r.context.Path());
  // The method may show a form and go on in a later request: what it leaves goes to the request
  // served when it ends, never to this one's.
  RunInContext(context, r, [segment] {
    const int16_t method = ChosenMenuItemMethod(segment);
    if (method == 0) return;
    CurrentContextRequest()->methodRun = true;
    std::string error;
    if (!RunChosenMethod(method, &error)) SendMethodError(*CurrentContextRequest(), error);
  });
}

// What the context left: a redirect of its own, a method's text, page or redirect; a context with
// nothing to show shows its menu bar.
int16_t ReplyFromContext(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  WebContextProcess& c = *context;
  if (r.replySent) return 0;
  r.contextMarker = Marker(c);
  if (r.hasPendingText || !r.pendingPage.empty() || !r.pendingRedirect.empty()) {
    if (c.resync == -1) c.resync = c.expected;
    // The page's tags see the context's variables.
    int16_t result = kWebNotFound;
    if (!RunInContext(context, r, [&r, &result] { result = SendContextlessResult(r); })) result = SendContextlessResult(r);
    return result;
  }
  if (c.resync == -1) c.resync = c.expected;
  if (c.entry) {
    SendEntryPage(r, context);
    return 0;
  }
  if (c.list) {
    SendListPage(r, context);
    return 0;
  }
  SendMenuBarPage(r, context);
  return 0;
}

bool NothingPending(const WebRequestState& r) {
  return !r.replySent && !r.hasPendingText && r.pendingPage.empty() && r.pendingRedirect.empty();
}

// The URL "/" of a context with nothing to show leads to its menu-bar page.
int16_t ReplyToRoot(WebRequestState& r, const std::shared_ptr<WebContextProcess>& context) {
  bool exists = false;
  const int16_t bar = MenuBarOf(*context);
  if (NothingPending(r) && !context->entry) RunInContext(context, r, [&exists, bar] { exists = WebMenuBarExists(bar); });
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

// "/Q9file/page": the page is what the context sends next, in place of a text it had pending; false
// when the URL names none.
bool HandFileUrlToContext(WebRequestState& r, const std::string& keyword) {
  r.hasPendingText = false;
  r.pendingText.clear();
  std::string page = NamedPage(r.context.Path(), keyword);
  // The marker is the context's, never part of the page's name.
  if (const size_t marker = page.find("/%23%23"); marker != std::string::npos) page.resize(marker);
  r.pendingPage = page;
  return !page.empty();
}

// The keywords whose URL is one step of the context's pages, each taken by its own routine before
// the context's reply.
using ContextStep = void (*)(WebRequestState&, const std::shared_ptr<WebContextProcess>&);
ContextStep StepOfKeyword(const std::string& keyword) {
  struct Step {
    const char* keyword;
    ContextStep step;
  };
  static constexpr Step kSteps[] = {{"Q9menu", ChooseMenuItem}, {"Q9DisplaySel", ShowListPageOf},
                                    {"Q9disprec", ShowListRecord}, {"Q9TAB", ChooseTab}, {"Q9map", ClickArea}};
  for (const Step& s : kSteps)
    if (IsKeyword(keyword, s.keyword)) return s.step;
  return nullptr;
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
  const std::string asked = r.context.RawPath();
  if (!startsWithMethod) r.context.SetPath("/");
  RunInContext(context, r, [] { PrepareUrlAction(*CurrentContextRequest(), kConnectionRequestMode); });
  if (r.authenticationFailed) {
    EndContext(*context);
    return;
  }
  if (startsWithMethod) {
    // The method runs once the browser comes back with the new context's marker.
    r.replySent = false;
    r.hasPendingText = false;
    r.pendingPage.clear();
    r.pendingRedirect.clear();
    Redirect(r, asked + Marker(*context) + QueryPart(r.context));
    return;
  }
  *result = ReplyToRoot(r, context);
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
  if (IsKeyword(KeywordOf(r.context.Path()), "Q9img")) {
    // A picture of a page: no step of the context's pages, and no context of its own.
    *result = context ? SendEntryPicture(r, context) : int16_t(kWebNotFound);
    return true;
  }
  if (!context) {
    BindRequestToContext(r, result);
    return true;
  }
  const std::string& path = r.context.Path();
  const std::string keyword = KeywordOf(path);
  const ContextStep step = StepOfKeyword(keyword);
  // What the context shows is its user's: each request is judged on its own credentials.
  if ((path == "/" || IsKeyword(keyword, "Q9Home") || IsKeyword(keyword, "Q9dataentry") || IsKeyword(keyword, "Q9REFRESH") ||
       step) &&
      !AcceptedInContext(r, context))
    return true;
  if (path == "/") {
    *result = ReplyToRoot(r, context);
    return true;
  }
  if (IsKeyword(keyword, "Q9Home")) {
    SendMenuBarPage(r, context);
    return true;
  }
  if (IsKeyword(keyword, "Q9REFRESH")) {
    // A timed page asks for itself again: no step of the pages, whatever counter it carries.
    WebContextProcess* c = context.get();
    const std::string refreshed = path;
    RunInContext(context, r, [c, refreshed] {
      if (c->entry) HandleWebFormRequest(*c->entry, refreshed, std::string());
    });
    *result = ReplyFromContext(r, context);
    return true;
  }
  if (step) {
    if (!CheckContextSequence(r, *context, sequence, false)) return true;
    step(r, context);
    *result = ReplyFromContext(r, context);
    return true;
  }
  if (IsKeyword(keyword, "Q9ACTION")) {
    // Actions run outside contexts: the browser is sent there and the context ends.
    Redirect(r, r.context.RawPath() + QueryPart(r.context));
    EndContext(*context);
    return true;
  }
  if (!CheckContextSequence(r, *context, sequence, true)) return true;
  *result = kWebNotFound;
  if (IsKeyword(keyword, "Q9dataentry")) {
    if (r.context.Method() == kHttpPost && (context->entry || context->list)) PostToEntry(r, context);
    if (r.authenticationFailed) return true;
    *result = ReplyFromContext(r, context);
    return true;
  }
  if (IsKeyword(keyword, "Q9Method") || IsKeyword(keyword, "Q9Methnc")) {
    // The outcome is kept beside the context: a method that shows a form ends in a later request.
    auto outcome = std::make_shared<int16_t>(kWebNotFound);
    RunInContext(context, r, [outcome] { *outcome = PrepareUrlAction(*CurrentContextRequest(), kUrlActionMode); });
    *result = *outcome;
    if (*result != 0 || r.authenticationFailed) return true;
  } else if (IsKeyword(keyword, "Q9file") || IsKeyword(keyword, "Q9frame")) {
    if (!HandFileUrlToContext(r, keyword)) return true;  // no page named: not found
  } else if (r.context.Method() == kHttpPost) {
    RunInContext(context, r, [&r] { ApplyPostedVariables(r); });
  }
  *result = ReplyFromContext(r, context);
  return true;
}
