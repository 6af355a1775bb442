// TemplateTags: three levels, outermost first: loops (and the conditions that enclose a loop), then
// conditions, then the value, action and include tags, each level handing the text between its
// blocks to the next one down. A pass that replaced a tag is followed by another (a Q9HTMLVAR value
// may hold tags), at most 65 passes. A tag without its "-->" writes its message and the rest of
// the text unchanged, and the pass then counts as replacing nothing.
#include "services/web/TemplateTags.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/LanguageTextCompare.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPaths.h"
#include "services/web/WebServer.h"
#include "services/web/WebText.h"

namespace {

constexpr int kMostPasses = 65;
constexpr int kMostLoopTurns = 100000;
constexpr size_t kMostFormat = 254;
constexpr size_t kMissingEndQuote = 16;

enum class Tag { kNone, kValue, kHtmlValue, kBracket, kAction, kInclude, kIf, kElse, kEndIf, kLoop, kEndLoop };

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
      // Compared as the language compares texts, so a tag is found in any case the page writes it.
      const size_t length = std::strlen(p.text);
      if (text.size() - at < length ||
          CompareTextRuns(reinterpret_cast<const uint8_t*>(text.data() + at), reinterpret_cast<const uint8_t*>(p.text),
                          int32_t(length), int32_t(length)) != kCompareEqual)
        continue;
      f->tag = p.tag;
      f->start = at;
      f->textAt = at + length;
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

// The next tag of one of the kinds at or after from, before to.
bool NextTagOf(const std::string& text, size_t from, size_t to, std::initializer_list<Tag> kinds, Found* f) {
  for (size_t at = from; NextTag(text, at, f) && f->start < to; at = f->start + 4)
    if (std::find(kinds.begin(), kinds.end(), f->tag) != kinds.end()) return true;
  return false;
}

std::string Quoted(const std::string& name, const std::string& inside, const std::string& message) {
  return "&lt;!--" + name + " " + HtmlEncodeBlock(inside) + "--&gt; : " + message;
}

// A tag without its "-->": its first characters, escaped, and the message.
void AppendMissingEndMessage(const std::string& text, size_t position, std::string& out) {
  out += HtmlEncodeBytes(text.data() + position, std::min(kMissingEndQuote, text.size() - position));
  out += " : the tag has no --&gt;";
}

class Expander {
 public:
  explicit Expander(const PageContext& context) : fContext(context) {}

  // Loops, and the conditions around them; what lies between goes to the condition level.
  bool ExpandLoopTags(const std::string& text, size_t from, size_t to, std::string& out) {
    bool replaced = false;
    size_t at = from, scan = from;
    Found f;
    while (NextTagOf(text, scan, to, {Tag::kIf, Tag::kLoop}, &f)) {
      if (f.end == 0 || f.end > to) break;  // the lower levels tell of it
      Found elseTag, endTag;
      if (f.tag == Tag::kIf) {
        Found inner;
        if (!Match(text, f, to, &elseTag, &endTag)) {
          scan = f.end;
          continue;
        }
        if (!NextTagOf(text, f.end, endTag.start, {Tag::kLoop}, &inner)) {
          // A condition without a loop inside is the next level's.
          scan = endTag.end;
          continue;
        }
        replaced |= ExpandIfTags(text, at, f.start, out);
        replaced = true;
        ExpandChosenBranch(text, f, elseTag, endTag, &Expander::ExpandLoopTags, out);
        at = scan = endTag.end;
        continue;
      }
      const std::string inside = text.substr(f.textAt, f.textEnd - f.textAt);
      if (!Match(text, f, to, &elseTag, &endTag)) {
        replaced |= ExpandIfTags(text, at, f.start, out);
        out += Quoted("Q9LOOP", inside, "Q9ENDLOOP is missing");
        at = f.end;
        break;
      }
      replaced |= ExpandIfTags(text, at, f.start, out);
      replaced = true;
      Loop(text, inside, f.end, endTag.start, out);
      at = scan = endTag.end;
    }
    replaced |= ExpandIfTags(text, at, to, out);
    return replaced;
  }

  // Conditions; what lies between goes to the value level.
  bool ExpandIfTags(const std::string& text, size_t from, size_t to, std::string& out) {
    bool replaced = false;
    size_t at = from;
    Found f;
    while (NextTagOf(text, at, to, {Tag::kIf}, &f)) {
      if (f.end == 0 || f.end > to) break;
      Found elseTag, endTag;
      if (!Match(text, f, to, &elseTag, &endTag)) {
        replaced |= ExpandValueTags(text, at, f.start, out);
        out += Quoted("Q9IF", text.substr(f.textAt, f.textEnd - f.textAt), "Q9ENDIF is missing");
        at = f.end;
        break;
      }
      replaced |= ExpandValueTags(text, at, f.start, out);
      replaced = true;
      ExpandChosenBranch(text, f, elseTag, endTag, &Expander::ExpandIfTags, out);
      at = endTag.end;
    }
    replaced |= ExpandValueTags(text, at, to, out);
    return replaced;
  }

  // Value, action and include tags, or with the 'wvar' setting off the bracket tags.
  bool ExpandValueTags(const std::string& text, size_t from, size_t to, std::string& out) {
    if (!CurrentWebSettings().tags) return ExpandBracketTags(text, from, to, out);
    bool replaced = false;
    size_t at = from, scan = from;
    Found f;
    while (scan < to && NextTag(text, scan, &f) && f.start < to) {
      if (f.end == 0 || f.end > to) {
        out.append(text, at, f.start - at);
        AppendMissingEndMessage(text, f.start, out);
        out.append(text, f.start, to - f.start);
        return false;
      }
      const std::string inside = text.substr(f.textAt, f.textEnd - f.textAt);
      std::string replacement;
      switch (f.tag) {
        case Tag::kValue:
        case Tag::kHtmlValue: replacement = MakeValueTagText(inside, f.tag); break;
        case Tag::kAction: replacement = MakeActionTagText(f.keyword); break;
        case Tag::kInclude: replacement = MakeIncludeTagText(inside); break;
        default:
          // An else or end without its start stays in the page as a comment.
          scan = f.end;
          continue;
      }
      out.append(text, at, f.start - at);
      out += replacement;
      replaced = true;
      at = scan = f.end;
    }
    if (at < to) out.append(text, at, to - at);
    return replaced;
  }

 private:
  // "[expression]" tags; brackets inside a script or applet region are no tags.
  bool ExpandBracketTags(const std::string& text, size_t from, size_t to, std::string& out) {
    bool replaced = false;
    size_t at = from, scan = from;
    while (scan < to) {
      const int32_t open = FindChar('[', text, scan);
      if (open < 0 || size_t(open) >= to) break;
      const size_t regionEnd = PastRegion(text, scan, size_t(open), to);
      if (regionEnd != 0) {
        scan = regionEnd;
        continue;
      }
      const int32_t close = FindChar(']', text, size_t(open) + 1);
      if (close < 0 || size_t(close) >= to) {
        out.append(text, at, size_t(open) - at);
        AppendMissingEndMessage(text, size_t(open), out);
        out.append(text, size_t(open), to - size_t(open));
        return false;
      }
      out.append(text, at, size_t(open) - at);
      out += MakeValueTagText(text.substr(size_t(open) + 1, size_t(close - open) - 1), Tag::kBracket);
      replaced = true;
      at = scan = size_t(close) + 1;
    }
    if (at < to) out.append(text, at, to - at);
    return replaced;
  }

  // When the bracket at lies in the first script or applet region after scan, the position after
  // that region's end; 0 otherwise.
  static size_t PastRegion(const std::string& text, size_t scan, size_t at, size_t to) {
    static const char* const kRegions[][2] = {{"<script>", "</script>"}, {"<applet>", "</applet>"}};
    for (const auto& region : kRegions) {
      const size_t end = FindNoCase(text, region[1], scan);
      if (end == std::string::npos || end >= to) continue;
      const size_t start = FindNoCase(text, region[0], scan);
      const size_t begins = start == std::string::npos || start > end ? scan : start;
      if (at > begins && at < end) return end + std::string(region[1]).size();
    }
    return 0;
  }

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

  using Level = bool (Expander::*)(const std::string&, size_t, size_t, std::string&);

  // The branch the condition chooses, expanded by the level; none when the condition has no
  // Boolean value (its error text is written instead).
  void ExpandChosenBranch(const std::string& text, const Found& f, const Found& elseTag, const Found& endTag,
                          Level level, std::string& out) {
    bool value = false;
    if (!Condition(f, text, &value, out)) return;
    if (value) (this->*level)(text, f.end, elseTag.tag == Tag::kElse ? elseTag.start : endTag.start, out);
    else if (elseTag.tag == Tag::kElse) (this->*level)(text, elseTag.end, endTag.start, out);
  }

  // The condition's value; false, with its error text written, when it has no Boolean one.
  bool Condition(const Found& f, const std::string& text, bool* value, std::string& out) {
    const std::string inside = text.substr(f.textAt, f.textEnd - f.textAt);
    std::string error;
    if (EvaluateTagCondition(inside, value, &error)) return true;
    out += Quoted("Q9IF", inside, HtmlEncodeBlock(error));
    return false;
  }

  void Loop(const std::string& text, const std::string& inside, size_t body, size_t bodyEnd, std::string& out) {
    WebLoop loop;
    std::string error;
    if (!BeginWebLoop(inside, &loop, &error)) {
      out += Quoted("Q9LOOP", inside, HtmlEncodeBlock(error));
      return;
    }
    for (int32_t n = 1; n <= kMostLoopTurns && StepTagLoop(loop, n, &error); ++n) {
      ExpandLoopTags(text, body, bodyEnd, out);
      EndTagLoopPass(loop);
    }
    if (!error.empty()) out += Quoted("Q9LOOP", inside, HtmlEncodeBlock(error));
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
    *format = inside.substr(size_t(semicolon) + 1);
    *expression = inside.substr(0, size_t(semicolon) - 1);
  }

  std::string MakeValueTagText(const std::string& inside, Tag kind) {
    std::string text, error, expression, format;
    CutFormat(inside, &expression, &format);
    const bool raw = kind == Tag::kHtmlValue;
    if (!EvaluateWebValue(expression, &text, &error, format)) {
      if (kind == Tag::kBracket) return "[" + HtmlEncodeBlock(inside) + "]" + HtmlEncodeBlock(error);
      return Quoted(raw ? "Q9HTMLVAR" : "Q9VAR", inside, HtmlEncodeBlock(error));
    }
    if (!text.empty() && text[0] == '\x01') return raw ? text : text.substr(1);
    return raw ? text : EscapeHtmlInPage(text, CurrentWebSettings().extendedAsIs);
  }

  std::string MakeActionTagText(const std::string& keyword) {
    std::string result;
    RunWebMethod(keyword, &result);
    if (!result.empty() && result[0] == '\x01') return result.substr(1);
    return EscapeHtmlInPage(result, CurrentWebSettings().extendedAsIs);
  }

  std::string MakeIncludeTagText(const std::string& name) {
    std::string path = name;
    while (!path.empty() && path.front() == ' ') path.erase(0, 1);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    const std::string refusal = Quoted("Q9INCLUDE", path.substr(0, 255), "the page cannot be included");
    if (fContext.included) return refusal;
    int16_t error = 0;
    std::string real, data;
    time_t modified = 0;
    if (!ReadWebFile(CurrentWebSettings().folder, "/" + path, &real, &data, &modified, &error) ||
        real == fContext.page)
      return refusal;
    std::string page = ConvertIncoming(data);
    Expander inner(PageContext{true, real});
    std::string out;
    inner.ExpandLoopTags(page, 0, page.size(), out);
    return out;
  }

  PageContext fContext;
};

}  // namespace

void RunTemplateTags(std::string& page, const PageContext& context) {
  for (int pass = 0; pass < kMostPasses; ++pass) {
    Expander expander(context);
    std::string out;
    out.reserve(page.size());
    // Bracket tags are value tags only.
    const bool replaced = CurrentWebSettings().tags ? expander.ExpandLoopTags(page, 0, page.size(), out)
                                                    : expander.ExpandValueTags(page, 0, page.size(), out);
    page.swap(out);
    if (!replaced) break;
  }
}
