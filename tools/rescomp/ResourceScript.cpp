// ResourceScript: statements are read one after the other; the first fault ends the source.
#include "tools/rescomp/ResourceScript.h"

#include <algorithm>
#include <map>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbResourceFork.h"

namespace {

// The words Statement accepts as a form. A new form must be added here and in EncodeForm: without
// an entry here its word is never taken as a form.
constexpr const char* kForms[] = {"strings", "string", "text", "menu", "fields", "hex", "file"};

// For messages only: a byte outside printable ASCII shows as a question mark, so 0x01414243 reads
// '?ABC'.
std::string TypeText(TbTypeCode type) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char(type >> shift);
    text += c >= 32 && c < 127 ? c : '?';
  }
  return text + "'";
}

// Reads the parts in a fixed order: type, number, optional name, attributes, optional form, body.
// The resource joins the list only when its body has been read in full.
bool Statement(TokenStream& t, const std::string& folder, std::vector<CompiledResource>* out,
               std::vector<std::string>* readFiles) {
  const Token start = t.Peek();
  if (!t.TakeWord("resource")) return t.Fail(start, "expected \"resource\"");
  CompiledResource r;
  r.where = t.Where(start);

  Token type = t.Take();
  if (type.kind == TokenKind::Literal && type.text.size() == 4) {
    // Packs the four characters with the first one highest, so a literal and the same value
    // written as a number name the same type.
    for (char c : type.text) r.type = (r.type << 8) | uint8_t(c);
  } else if (type.kind == TokenKind::Number && type.number >= 0 && type.number <= 0xFFFFFFFFll) {
    r.type = TbTypeCode(type.number);
  } else {
    return t.Fail(type, "a resource type is four characters in single quotes, or a number");
  }
  Token id;
  if (!t.Expect(TokenKind::Number, "the resource's number", &id)) return false;
  if (id.number < -32768 || id.number > 32767) return t.Fail(id, "a resource number is from -32768 to 32767");
  r.id = int16_t(id.number);
  if (t.Peek().kind == TokenKind::String) {
    Token name = t.Take();
    if (name.text.size() > 255) return t.Fail(name, "a resource name has at most 255 characters");
    // Kept apart from the text so that an empty name "" differs from no name.
    r.named = true;
    r.name = name.text;
  }
  // Each attribute is one bit and they are combined with OR, so their order does not matter and a
  // repeated one changes nothing.
  static const std::map<std::string, uint8_t> kAttributes = {
      {"purgeable", 32}, {"locked", 16}, {"protected", 8}, {"preload", 4}, {"sysheap", 64}};
  while (t.Peek().kind == TokenKind::Word && kAttributes.count(t.Peek().text)) r.attributes |= kAttributes.at(t.Take().text);

  std::string form;
  // A word that is not a form is left in the stream. If the type has its own form, that form's
  // reader then reports it in place of the opening brace.
  if (t.Peek().kind == TokenKind::Word &&
      std::find(std::begin(kForms), std::end(kForms), t.Peek().text) != std::end(kForms)) {
    form = t.Take().text;
  } else if (const char* own = DefaultForm(r.type)) {
    form = own;
  } else {
    return t.Fail(t.Peek(), TypeText(r.type) + " has no form of its own: name one (fields, hex or file)");
  }
  if (!EncodeForm(form, t, folder, &r, readFiles)) return false;
  out->push_back(std::move(r));
  return true;
}

}  // namespace

bool CompileSource(const std::string& text, const std::string& fileName, std::vector<CompiledResource>* resources,
                   std::vector<std::string>* readFiles, std::string* error) {
  TokenStream tokens(text, fileName);
  const size_t slash = fileName.rfind('/');
  // The folder against which "file" bodies are found: "a/b/menus.r" gives "a/b", and a name
  // without a slash gives ".".
  const std::string folder = slash == std::string::npos ? "." : fileName.substr(0, slash);
  // Held back until the whole source has compiled, so a faulty source adds no resources. The list
  // of read files is filled directly and may have grown even then.
  std::vector<CompiledResource> found;
  while (tokens.Ok() && tokens.Peek().kind != TokenKind::End) {
    if (!Statement(tokens, folder, &found, readFiles)) break;
  }
  if (!tokens.Ok()) {
    *error = tokens.Error();
    return false;
  }
  for (auto& r : found) resources->push_back(std::move(r));
  return true;
}

bool BuildImage(std::vector<CompiledResource>* resources, std::vector<uint8_t>* image, std::string* error) {
  // The sort brings equal type and number side by side, so comparing neighbours finds every
  // duplicate. Being stable, it keeps source order among them, and the message blames the later
  // definition and points to the earlier.
  std::stable_sort(resources->begin(), resources->end(), [](const CompiledResource& a, const CompiledResource& b) {
    return a.type != b.type ? a.type < b.type : a.id < b.id;
  });
  std::vector<TbForkResource> fork;
  for (size_t i = 0; i < resources->size(); ++i) {
    const CompiledResource& r = (*resources)[i];
    if (i > 0 && (*resources)[i - 1].type == r.type && (*resources)[i - 1].id == r.id) {
      *error = r.where + ": " + TypeText(r.type) + " " + std::to_string(r.id) + " is defined at " +
               (*resources)[i - 1].where + " already";
      return false;
    }
    TbForkResource entry;
    entry.type = r.type;
    entry.id = r.id;
    entry.attributes = r.attributes;
    entry.named = r.named;
    entry.name = r.name;
    // Only points into the resource's own bytes, so the resources must stay unchanged until the
    // fork is built.
    entry.data = r.data.data();
    entry.size = uint32_t(r.data.size());
    fork.push_back(entry);
  }
  if (TbBuildResourceFork(fork, 0, image, nullptr) != kTbNoErr) {
    *error = "the resources do not fit in one resource file (16 MB of data, 64 KB of map)";
    return false;
  }
  return true;
}
