// TemplateTags: one pass parses the text into its tags and blocks and writes the result; a pass that
// replaced a tag is followed by another (a Q9HTMLVAR value may hold tags), at most 65 passes. Loop
// and condition blocks nest; an unmatched block start writes its message and the rest as text.
#include "services/web/TemplateTags.h"

#include <vector>

#include "services/web/WebMethods.h"
#include "services/web/WebPaths.h"
#include "services/web/WebServer.h"
#include "services/web/WebText.h"

namespace {

constexpr int kMostPasses = 65;
constexpr int kMostLoopTurns = 100000;
constexpr size_t kMostFormat = 254;

enum class Tag { kNone, kValue, kHtmlValue, kAction, kInclude, kIf, kElse, kEndIf, kLoop, kEndLoop };

struct Prefix {
  const char* text;
  Tag tag;
};
const Prefix kPrefixes[] = {
    {"<!--Q9VAR ", Tag::kValue},         {"<!--#Q9VAR ", Tag::kValue},
    {"<!--Q9HTMLVAR ", Tag::kHtmlValue}, {"<!--#Q9HTMLVAR ", Tag::kHtmlValue},
    {"<!--Q9ACTION/", Tag::kAction},     {"<!--Q9SCRIPT/", Tag::kAction},
    {"<!--#Q9SCRIPT /", Tag::kAction},   {"<!--#Q9SCRIPT/", Tag::kAction},
    {"<!--Q9INCLUDE ", Tag::kInclude},   {"<!--#Q9INCLUDE ", Tag::kInclude},
    {"<!--Q9IF ", Tag::kIf},             {"<!--#Q9IF ", Tag::kIf},
    {"<!--Q9ELSE", Tag::kElse},          {"<!--#Q9ELSE", Tag::kElse},
    {"<!--Q9ENDIF", Tag::kEndIf},        {"<!--#Q9ENDIF", Tag::kEndIf},
    {"<!--Q9ENDLOOP", Tag::kEndLoop},    {"<!--#Q9ENDLOOP", Tag::kEndLoop},
    {"<!--Q9LOOP ", Tag::kLoop},         {"<!--#Q9LOOP ", Tag::kLoop},
};

struct Found {
  Tag tag = Tag::kNone;
  size_t start = 0;     // the "<!--"
  size_t textAt = 0;    // after the prefix
  size_t textEnd = 0;   // before the "-->" and the spaces before it
  size_t end = 0;       // after the "-->"
  std::string keyword;  // the tag's inside, for actions: from after "<!--" to before "-->"
};

// The next tag at or after from; a tag without "-->" has end 0.
bool NextTag(const std::string& text, size_t from, Found* f) {
  for (size_t at = text.find("<!--", from); at != std::string::npos; at = text.find("<!--", at + 4)) {
    for (const Prefix& p : kPrefixes) {
      if (!StartsWithNoCase(text, p.text, at)) continue;
      f->tag = p.tag;
      f->start = at;
      f->textAt = at + std::string(p.text).size();
      const int32_t found = FindBytes("-->", text.data() + f->textAt, 3, int32_t(text.size() - f->textAt));
      if (found == 0) {
        f->end = 0;
        return true;
      }
      const size_t close = f->textAt + size_t(found) - 1;
      f->end = close + 3;
      size_t e = close;
      while (e > f->textAt && text[e - 1] == ' ') --e;
      f->textEnd = e;
      f->keyword = text.substr(at + 4, close - at - 4);
      return true;
    }
  }
  return false;
}

std::string Quoted(const std::string& name, const std::string& inside, const std::string& message) {
  return "&lt;!--" + name + " " + HtmlEncodeBlock(inside) + "--&gt; : " + message;
}

class Expander {
 public:
  explicit Expander(const std::string& pagePath, bool included) : fPagePath(pagePath), fIncluded(included) {}
  bool replaced = false;

  // Expands text[from, to) into out.
  void Expand(const std::string& text, size_t from, size_t to, std::string& out) {
    size_t at = from;
    Found f;
    while (at < to && NextTag(text, at, &f) && f.start < to) {
      out.append(text, at, f.start - at);
      if (f.end == 0 || f.end > to) {
        out += "&lt;!--" + HtmlEncodeBytes(text.data() + f.start + 4, std::min<size_t>(12, to - f.start - 4)) +
               "... : the tag has no --&gt;";
        return;
      }
      const std::string inside = text.substr(f.textAt, f.textEnd - f.textAt);
      switch (f.tag) {
        case Tag::kValue:
        case Tag::kHtmlValue:
          out += MakeValueTagText(inside, f.tag == Tag::kHtmlValue);
          replaced = true;
          at = f.end;
          break;
        case Tag::kAction: {
          out += MakeActionTagText(f.keyword);
          replaced = true;
          at = f.end;
          break;
        }
        case Tag::kInclude:
          out += MakeIncludeTagText(inside);
          replaced = true;
          at = f.end;
          break;
        case Tag::kIf:
        case Tag::kLoop:
          at = Block(text, f, to, out);
          break;
        default:
          // An else or end without its start stays in the page as a comment.
          out.append(text, f.start, f.end - f.start);
          at = f.end;
          break;
      }
    }
    if (at < to) out.append(text, at, to - at);
  }

 private:
  // The matching else (for conditions) and end of the block opened by f; false when it has none.
  bool Match(const std::string& text, const Found& open, size_t to, Found* elseTag, Found* endTag) {
    const Tag startTag = open.tag, stop = open.tag == Tag::kIf ? Tag::kEndIf : Tag::kEndLoop;
    int depth = 1;
    size_t at = open.end;
    Found f;
    elseTag->tag = Tag::kNone;
    while (NextTag(text, at, &f) && f.start < to) {
      if (f.end == 0) return false;
      if (f.tag == startTag) ++depth;
      else if (f.tag == stop && --depth == 0) {
        *endTag = f;
        return true;
      } else if (f.tag == Tag::kElse && depth == 1 && startTag == Tag::kIf && elseTag->tag == Tag::kNone) {
        *elseTag = f;
      }
      at = f.end;
    }
    return false;
  }

  size_t Block(const std::string& text, const Found& open, size_t to, std::string& out) {
    Found elseTag, endTag;
    const std::string inside = text.substr(open.textAt, open.textEnd - open.textAt);
    const bool isIf = open.tag == Tag::kIf;
    if (!Match(text, open, to, &elseTag, &endTag)) {
      out += Quoted(isIf ? "Q9IF" : "Q9LOOP", inside, isIf ? "Q9ENDIF is missing" : "Q9ENDLOOP is missing");
      return open.end;
    }
    replaced = true;
    if (isIf) {
      std::string error;
      bool value = false;
      if (!EvaluateTagCondition(inside, &value, &error)) {
        out += Quoted("Q9IF", inside, HtmlEncodeBlock(error));
      } else if (value) {
        Expand(text, open.end, elseTag.tag == Tag::kElse ? elseTag.start : endTag.start, out);
      } else if (elseTag.tag == Tag::kElse) {
        Expand(text, elseTag.end, endTag.start, out);
      }
      return endTag.end;
    }
    WebLoop loop;
    std::string error;
    if (!BeginWebLoop(inside, &loop, &error)) {
      out += Quoted("Q9LOOP", inside, HtmlEncodeBlock(error));
      return endTag.end;
    }
    for (int32_t n = 1; n <= kMostLoopTurns && StepTagLoop(loop, n, &error); ++n) Expand(text, open.end, endTag.start, out);
    EndWebLoop(loop);
    if (!error.empty()) out += Quoted("Q9LOOP", inside, HtmlEncodeBlock(error));
    return endTag.end;
  }

  // A value tag may carry a format: after the first ";" that follows the first "(" and ")", the
  // expression keeping what comes before that ";" but its last character.
  static void CutFormat(const std::string& inside, std::string* expression, std::string* format) {
    *expression = inside;
    const int32_t open = FindChar('(', inside, 0), close = FindChar(')', inside, 0),
                  semicolon = FindChar(';', inside, 0);
    if (open < 0 || close < 0 || semicolon < 0 || !(open < close && close < semicolon) ||
        inside.size() - size_t(semicolon) - 1 > kMostFormat)
      return;
    *format = inside.substr(semicolon + 1);
    *expression = inside.substr(0, size_t(semicolon) - 1);
  }

  std::string MakeValueTagText(const std::string& inside, bool raw) {
    std::string text, error, expression, format;
    CutFormat(inside, &expression, &format);
    if (!EvaluateWebValue(expression, &text, &error, format))
      return Quoted(raw ? "Q9HTMLVAR" : "Q9VAR", inside, HtmlEncodeBlock(error));
    if (!text.empty() && text[0] == '\x01') return raw ? text : text.substr(1);
    return raw ? text : EncodeWebTextDefault(text, kWebEncodeHtml, CurrentWebSettings().extendedAsIs);
  }

  std::string MakeActionTagText(const std::string& keyword) {
    std::string result;
    RunTagMethod(keyword, &result);
    if (!result.empty() && result[0] == '\x01') return result.substr(1);
    return EncodeWebTextDefault(result, kWebEncodeHtml, CurrentWebSettings().extendedAsIs);
  }

  std::string MakeIncludeTagText(const std::string& name) {
    std::string path = name;
    while (!path.empty() && path.front() == ' ') path.erase(0, 1);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    const std::string refusal = Quoted("Q9INCLUDE", path.substr(0, 255), "the page cannot be included");
    if (fIncluded) return refusal;
    int16_t error = 0;
    std::string real, data;
    time_t modified = 0;
    if (!ReadWebFile(CurrentWebSettings().folder, "/" + path, &real, &data, &modified, &error) || real == fPagePath)
      return refusal;
    std::string page = ConvertIncoming(data);
    Expander inner(real, true);
    std::string out;
    inner.Expand(page, 0, page.size(), out);
    return out;
  }

  std::string fPagePath;
  bool fIncluded;
};

}  // namespace

void ExpandPageTags(std::string& page, const std::string& pagePath) {
  for (int pass = 0; pass < kMostPasses; ++pass) {
    Expander expander(pagePath, false);
    std::string out;
    out.reserve(page.size());
    expander.Expand(page, 0, page.size(), out);
    page.swap(out);
    if (!expander.replaced) break;
  }
}
