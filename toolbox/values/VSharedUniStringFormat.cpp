// VSharedUniString: formatted text. The format is an 8-bit ANSI text in the conventions of the
// C library's formatted output; the arguments are typed (VSharedFormatArg), at most 16 of them,
// and a conversion whose argument is missing or of another kind writes nothing.
#include <cstdio>
#include <string>
#include <string_view>

#include "toolbox/values/VSharedUniString.h"

namespace {
// Builds formatted text from an 8-bit pattern and a list of typed arguments. FormatList copies
// plain characters and hands what follows a "%" to Convert, which parses one conversion, draws its
// arguments from the shared ArgumentReader and answers where to go on. Numbers and reals are
// written by snprintf from a rebuilt specification; characters and texts are padded here because
// they are UTF-16. The whole result is collected in a separate string and reaches the buffer only
// at the end.
constexpr int32_t kMaxArguments = 16;

// Hands out the arguments in order, then null once they or the first 16 are used up. It only
// points at the caller's array, which must outlive it.
class ArgumentReader {
 public:
  ArgumentReader(const VSharedFormatArg* arguments, int32_t count)
      : fArguments(arguments), fCount(count < kMaxArguments ? count : kMaxArguments) {}
  const VSharedFormatArg* Next() { return fNext < fCount ? &fArguments[fNext++] : nullptr; }

 private:
  const VSharedFormatArg* fArguments;
  int32_t fCount;
  int32_t fNext = 0;
};

void AppendAscii(std::u16string& out, const char* text) {
  // The cast to unsigned keeps a byte above 127 from being sign-extended: 0xE9 would become 0xFFE9
  // where char is signed.
  for (const char* p = text; *p; ++p) out += char16_t(static_cast<unsigned char>(*p));
}

void AppendPadded(std::u16string& out, const std::u16string& text, int width, bool left) {
  // A text longer than the width is kept whole, and a width of -1 (none given) adds nothing. "ab"
  // in width 5 gets 3 spaces.
  int pad = width > int(text.size()) ? width - int(text.size()) : 0;
  if (!left) out.append(size_t(pad), u' ');
  out += text;
  if (left) out.append(size_t(pad), u' ');
}

// One conversion from '%' on; answers the position after it.
size_t Convert(const std::u16string& format, size_t i, ArgumentReader& arguments, std::u16string& out) {
  // The specification is rebuilt piece by piece rather than copied, since widths given as "*" must
  // be replaced by numbers and size letters dropped: "%-8.3lx" ends as "%-8.3llx".
  std::string spec = "%";
  bool left = false;
  // A leading 0 is taken here as a flag, so the width read next never starts with one.
  while (i < format.size() && std::u16string_view(u" +-0#").find(format[i]) != std::u16string_view::npos) {
    if (format[i] == u'-') left = true;
    spec += char(format[i++]);
  }
  int width = -1, precision = -1;
  auto readNumber = [&](int* value) {
    if (i < format.size() && format[i] == u'*') {
      // The star uses up an argument even if it is of the wrong kind, in which case the number is
      // 0.
      const VSharedFormatArg* a = arguments.Next();
      *value = a && a->kind == VSharedFormatArg::kNumber ? int(a->number) : 0;
      ++i;
      return;
    }
    if (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
      *value = 0;
      while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') *value = *value * 10 + (format[i++] - u'0');
    }
  };
  readNumber(&width);
  if (width < -1) {
    left = true;
    width = -width;
  }
  if (i < format.size() && format[i] == u'.') {
    ++i;
    // A point without digits means precision 0, so "%.s" writes nothing. A negative precision from
    // "*" counts as none.
    precision = 0;
    readNumber(&precision);
  }
  while (i < format.size() && std::u16string_view(u"hlLFN").find(format[i]) != std::u16string_view::npos) ++i;
  // The format ended inside a conversion: nothing is written, and the position returned ends the
  // caller's loop.
  if (i >= format.size()) return i;
  char16_t conversion = format[i++];
  if (width >= 0) spec += std::to_string(width);
  if (precision >= 0) spec += "." + std::to_string(precision);
  // snprintf cuts its output to this size. The largest reals still fit: 1e308 under "%f" takes 316
  // characters.
  char buffer[512];
  switch (conversion) {
    case u'%': out += u'%'; break;
    case u'd':
    case u'i':
    case u'u':
    case u'o':
    case u'x':
    case u'X': {
      const VSharedFormatArg* a = arguments.Next();
      // The argument is already used up when its kind is found wrong, so later conversions still
      // get their own.
      if (!a || a->kind != VSharedFormatArg::kNumber) break;
      std::string full = spec + "ll" + char(conversion);
      if (conversion == u'd' || conversion == u'i') {
        std::snprintf(buffer, sizeof buffer, full.c_str(), static_cast<long long>(int32_t(a->number)));
      } else {
        // Going through 32 bits first matters because the number is stored as 64: -1 under "%x"
        // gives ffffffff, not sixteen digits.
        std::snprintf(buffer, sizeof buffer, full.c_str(), static_cast<unsigned long long>(uint32_t(a->number)));
      }
      AppendAscii(out, buffer);
      break;
    }
    case u'p': {
      const VSharedFormatArg* a = arguments.Next();
      if (!a || a->kind != VSharedFormatArg::kNumber) break;
      // Flags and width are ignored here; 255 gives 000000FF.
      std::snprintf(buffer, sizeof buffer, "%08llX", static_cast<unsigned long long>(uint32_t(a->number)));
      AppendAscii(out, buffer);
      break;
    }
    case u'e':
    case u'f':
    case u'g':
    case u'G': {
      const VSharedFormatArg* a = arguments.Next();
      if (!a || a->kind != VSharedFormatArg::kReal) break;
      std::string full = spec + char(conversion);
      std::snprintf(buffer, sizeof buffer, full.c_str(), a->real);
      AppendAscii(out, buffer);
      break;
    }
    case u'c':
    case u'C': {
      const VSharedFormatArg* a = arguments.Next();
      if (!a || a->kind != VSharedFormatArg::kNumber) break;
      AppendPadded(out, std::u16string(1, char16_t(a->number)), width, left);
      break;
    }
    case u's':
    case u'S': {
      const VSharedFormatArg* a = arguments.Next();
      if (!a || a->kind != VSharedFormatArg::kText) break;
      std::u16string text = a->text ? std::u16string(a->text) : std::u16string(u"(null)");
      // The precision cuts before the width pads: "%5.2s" with "abc" gives three spaces and "ab".
      if (precision >= 0 && int(text.size()) > precision) text.resize(size_t(precision));
      AppendPadded(out, text, width, left);
      break;
    }
    // Uses up its argument but stores nothing through it.
    case u'n': arguments.Next(); break;
    // An unknown letter is written without its "%" and takes no argument, so "%q" gives "q".
    default: out += conversion; break;
  }
  return i;
}
}  // namespace

void VSharedUniString::FormatList(const char* format, const VSharedFormatArg* arguments, int32_t count) {
  VSharedUniString pattern(format ? format : "");
  std::u16string source(pattern.GetText(), size_t(pattern.GetLength()));
  std::u16string out;
  ArgumentReader reader(arguments, count);
  for (size_t i = 0; i < source.size();) {
    if (source[i] != u'%') {
      out += source[i++];
      continue;
    }
    i = Convert(source, i + 1, reader, out);
  }
  // An argument may point into this string's own text, so the buffer is touched only after the
  // arguments have been read.
  char16_t* text = SetLengthForWrite(int32_t(out.size()));
  if (!text) {
    MakeEmpty();
    return;
  }
  std::char_traits<char16_t>::copy(text, out.data(), out.size());
}

void VSharedUniString::Format(const char* format, std::initializer_list<VSharedFormatArg> arguments) {
  FormatList(format, arguments.begin(), int32_t(arguments.size()));
}
