// SOAP_Handlers: the states of the reader follow the message's nesting: 0 outside, 1 in the
// Envelope, 2 in the Header, 3 in the Body, 4 to 7 in a fault (code, value, reason), 8 in the method
// (or response) element, 9 in one of its parameters, 10 and 11 in a multi-reference element and its
// items, 12 in an item of a parameter. Texts are collected in UTF-8 and turned into the program's
// characters once the parse is over, so that no character is ever cut between two SAX calls.
#include "services/xml/SoapHandlers.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/dataentry/WebValues.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// The cast to unsigned char keeps bytes above 127 valid for tolower, which is undefined for a
// negative char; UTF-8 names do contain such bytes.
std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The first argument must already be in lower case and the word written in lower case, or the
// search misses.
bool Contains(const std::string& lowered, const char* word) { return lowered.find(word) != std::string::npos; }

bool SameNoCase(const std::string& a, const char* b) { return Lower(a) == Lower(b); }

}  // namespace

// The buffer takes one byte per unit of the VText's length plus the terminating zero that ends the
// returned string.
std::string Utf8ToMac(const std::string& utf8) {
  if (utf8.empty()) return {};
  VText text;
  text.FromCString(utf8.c_str(), kCharSetUtf8);
  std::vector<char> bytes(size_t(text.GetLength()) + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetMac);
  return bytes.data();
}

// An array kind gives the name of its elements, because the response writes it in front of the
// size, as in "xsd:int[3]". A BLOB is "base64Binary" in contexts 0 and 1.
std::string XsdTypeName(uint8_t kind, int context) {
  switch (kind) {
    case 0: case kLangText: case kLangUndefined: case kLangPlainWord: case kLangTextArray: case kLangStringArray:
    case kLangFixedString:
      return "string";
    case kLangReal: case kLangRealArray: return "float";
    case kLangDate: case kLangDateArray: return "date";
    case kLangBoolean: case kLangBooleanArray: return "boolean";
    case kLangInteger: case kLangLong: case kLangIntegerArray: case kLangLongArray: case kLangLong8: return "int";
    case kLangTime: case kLangTimeArray: return "time";
    case kLangBlob: return context == 2 ? "string" : "base64Binary";
    default: return context == 0 ? "string" : "";
  }
}

// The words are searched anywhere in the name, so the size in an arrayType does no harm:
// "xsd:int[5]" becomes "int[5]" and gives kLangLongArray. An unknown type gives kLangText even for
// an array; StoreReceivedArray then finds no element kind for it and stores a text array.
uint8_t KindFromXsdType(const std::string& type, bool asArray) {
  const size_t colon = type.find(':');
  const std::string rest = Lower(colon == std::string::npos ? type : type.substr(colon + 1));
  struct Test {
    const char* word;
    const char* other;
    uint8_t scalar, array;
  };
  // The first matching row wins, so the order counts: "dateTime" contains both words and is read
  // as a time because that row stands before the date.
  static const Test kTests[] = {
      {"boolean", nullptr, kLangBoolean, kLangBooleanArray}, {"int", nullptr, kLangLong, kLangLongArray},
      {"time", nullptr, kLangTime, kLangLongArray},          {"float", "double", kLangReal, kLangRealArray},
      {"date", nullptr, kLangDate, kLangDateArray},          {"string", nullptr, kLangText, kLangTextArray},
  };
  for (const Test& t : kTests)
    if (Contains(rest, t.word) || (t.other && Contains(rest, t.other))) return asArray ? t.array : t.scalar;
  if (!asArray && Contains(rest, "base64binary")) return kLangBlob;
  return kLangText;
}

// This fault is kept apart from fFaultKind and fFaultText, which hold what the message itself
// carried. A second call replaces the first, and an empty text still counts as a fault, since
// DispatchSoapCall tests HasServerFault and not the text.
void SOAP_Handlers::SetFault(int32_t kind, const std::string* text) {
  if (!text) return;
  fServerFaultText = *text;
  fServerFaultKind = kind;
  fHasServerFault = true;
}

void SOAP_Handlers::AddMessage(const std::string& message) { fMessages += message + "\r\n"; }

// The version is the one the Envelope's own namespace set, so a Header or Body from the other SOAP
// version's namespace is not recognised.
bool SOAP_Handlers::InEnvelopeNamespace(const std::string& uri) const {
  return SameNoCase(uri, fEnvelopeVersion == 1 ? kSoap12Envelope : kSoap11Envelope);
}

// The count comes from the message, so it is checked before any memory is taken. The budget is
// shared by the arrays of one message: 400 bytes allow 100 elements, and after an array of 60
// another of 60 is refused because 40 are left. An empty typeValue leaves the slot's kind as it
// was.
void SOAP_Handlers::MakeArray(SoapResultSlot& slot, const std::string& typeValue, int32_t count) {
  if (count < 0 || count > kMostSoapArrayItems || count > fElementBudget) {
    Refuse("Array too large.");
    return;
  }
  fElementBudget -= count;
  slot.isArray = true;
  if (!typeValue.empty()) slot.kind = KindFromXsdType(typeValue, true);
  slot.elements.assign(size_t(count), std::string());
}

// Links an element that follows the method element to the parameter that pointed at it. A
// parameter a with href "#ref-1" left the id "ref-1" in fHrefs; an element with id "ref-1" then
// finds the name a, and through it the slot whose array it fills.
void SOAP_Handlers::MultiReference(const std::vector<std::pair<std::string, std::string>>& names,
                                   const std::vector<std::string>& values, size_t idAt) {
  fState = 10;
  std::string slotName;
  for (const Href& h : fHrefs)
    if (!h.id.empty() && Lower(h.id) == Lower(values[idAt])) {
      slotName = h.name;
      break;
    }
  // The index still stands behind the last parameter read, so it is set again before the slot is
  // looked up by name.
  fResultIndex = 0;
  for (int32_t i = 0; i < kMostSoapResults && !slotName.empty(); ++i)
    if (fSlots[size_t(i)].name == slotName) {
      fResultIndex = i;
      break;
    }
  for (size_t i = 0; i < names.size() && !fOverflow; ++i)
    if (names[i].first.find("arrayType") != std::string::npos)
      MakeArray(fSlots[size_t(fResultIndex)], values[i], NumberInBrackets(values[i]));
}

// Attributes are taken in the order given, and the loop ends as soon as MakeArray refuses a size.
// SOAP 1.1 announces kind and size together in arrayType, while 1.2 splits them over itemType and
// arraySize.
void SOAP_Handlers::ResultAttributes(const std::vector<std::pair<std::string, std::string>>& names,
                                     const std::vector<std::string>& values) {
  SoapResultSlot& slot = fSlots[size_t(fResultIndex)];
  for (size_t i = 0; i < names.size() && !fOverflow && fErrorState == kSoapParseFine; ++i) {
    const std::string& local = names[i].first;
    const std::string& value = values[i];
    if (fEnvelopeVersion == 1 && local.find("arraySize") != std::string::npos) {
      // Size and item type may come in either order, because the empty type text keeps a kind
      // already read: arraySize "3" with itemType "xsd:int" gives three elements of kLangLongArray
      // both ways.
      MakeArray(slot, std::string(), int32_t(std::strtol(value.c_str(), nullptr, 10)));
    } else if (fEnvelopeVersion == 1 && local.find("itemType") != std::string::npos) {
      slot.kind = KindFromXsdType(value, true);
    } else if (local.find("arrayType") != std::string::npos) {
      MakeArray(slot, value, NumberInBrackets(value));
    } else if (local == "href") {
      // Dropping the first character turns "#ref-1" into "ref-1", the form an id attribute has.
      // The test for empty is needed because substr(1) throws on an empty string.
      fHrefs[size_t(fResultIndex)] = Href{slot.name, value.empty() ? std::string() : value.substr(1)};
    } else if (local == "type" &&
               (SameNoCase(names[i].second, kXmlSchemaInstance) || SameNoCase(names[i].second, kXmlSchemaInstance1999))) {
      if (Contains(Lower(value), "array")) {
        // A type such as "SOAP-ENC:Array" marks the slot but gives it no elements; these come from
        // the size attribute.
        slot.isArray = true;
      } else {
        slot.isArray = false;
        slot.kind = KindFromXsdType(value, false);
      }
    }
  }
}

// A plain call goes 0, 1, 3, 8, 9 from the Envelope down to a parameter, and EndElement walks the
// same way back. Names are put in lower case here, so the method and parameter names the server
// looks up are in lower case too.
void SOAP_Handlers::StartElement(const std::string& localName, const std::string& uri,
                                 const std::vector<std::pair<std::string, std::string>>& names,
                                 const std::vector<std::string>& values) {
  const std::string local = Lower(localName);
  switch (fState) {
    case 0:
      if (local == "envelope" && SameNoCase(uri, kSoap11Envelope)) {
        fState = 1;
        fEnvelopeVersion = 0;
      } else if (local == "envelope" && SameNoCase(uri, kSoap12Envelope)) {
        fState = 1;
        fEnvelopeVersion = 1;
      }
      break;
    case 1:
      if (local == "header" && InEnvelopeNamespace(uri)) fState = 2;
      if (local == "body" && InEnvelopeNamespace(uri)) fState = 3;
      break;
    case 3: {
      if (local == "fault" && InEnvelopeNamespace(uri)) {
        fState = 4;
        break;
      }
      // The id is tested before the element is taken as the method, so a multi-reference element
      // does not replace the method name already read.
      for (size_t i = 0; i < names.size(); ++i)
        if (Lower(names[i].first) == "id") {
          MultiReference(names, values, i);
          return;
        }
      fState = 8;
      fElementName = local;
      fElementNamespace = uri;
      fHasElement = true;
      break;
    }
    case 4:
      // Parts of names are enough to cover both versions: "faultcode" and "faultstring" of SOAP
      // 1.1, "Code" and "Reason" of 1.2.
      if (Contains(local, "code")) fState = 5;
      else if (Contains(local, "reason") || Contains(local, "string")) fState = 7;
      break;
    case 5:
      if (Contains(local, "value")) fState = 6;
      break;
    case 8:
      // The index stays inside fSlots because EndElement holds it at the last slot once all are
      // used.
      fSlots[size_t(fResultIndex)].name = local;
      fState = 9;
      ResultAttributes(names, values);
      break;
    case 9: fState = 12; break;
    case 10: fState = 11; break;
    case 11:
    case 12:
      // An element inside an item is a struct or a second dimension. The message is added once,
      // and from then on Characters stores nothing.
      if (fErrorState == kSoapParseFine) {
        AddMessage("Struct and bidimensionnals Arrays are not supported in this version.");
        fErrorState = kSoapParseUnsupported;
      }
      break;
    default: break;
  }
}

// In the Envelope and the Header the name is checked, because StartElement leaves the state alone
// for elements it does not know and their ends must not change it either.
void SOAP_Handlers::EndElement(const std::string& localName, const std::string& uri) {
  const std::string local = Lower(localName);
  switch (fState) {
    case 1:
      if (local == "envelope" && InEnvelopeNamespace(uri)) fState = 0;
      break;
    case 2:
      if (local == "header" && InEnvelopeNamespace(uri)) fState = 1;
      break;
    case 3:
      if (local == "body" && InEnvelopeNamespace(uri)) fState = 1;
      break;
    case 4: fState = 8; break;
    case 5:
    case 7: fState = 4; break;
    case 6: fState = 5; break;
    case 8: fState = 3; break;
    case 9:
      fState = 8;
      // fOverflow is set when the parameter in the last slot ends, so that one is still complete;
      // the types and texts of later ones are dropped.
      if (fResultIndex + 1 >= kMostSoapResults) {
        fResultIndex = kMostSoapResults - 1;
        fOverflow = true;
      } else {
        ++fResultIndex;
      }
      fResultCount = std::min(fResultCount + 1, int32_t(kMostSoapResults));
      // The next parameter's items count from 0 again.
      fElementIndex = 0;
      break;
    case 10:
      fState = 3;
      fElementIndex = 0;
      fResultIndex = 0;
      break;
    case 11:
      fState = 10;
      ++fElementIndex;
      break;
    case 12:
      fState = 9;
      // The index advances at the item's end and not with its text, so an empty item keeps its
      // place in the array.
      ++fElementIndex;
      break;
    default: break;
  }
}

// The parser may deliver one text in several pieces, "hel" and then "lo", so pieces are appended.
// The bytes have no terminating zero; the length alone bounds them.
void SOAP_Handlers::Characters(const char* utf8, int length) {
  if (fErrorState != kSoapParseFine || length <= 0) return;
  const std::string text(utf8, size_t(length));
  SoapResultSlot& slot = fSlots[size_t(fResultIndex)];
  switch (fState) {
    case 9:
      // An array's own text is just the space between its items and is skipped. A parameter
      // without text keeps hasValue false.
      if (!slot.isArray && !fOverflow) {
        slot.value += text;
        slot.hasValue = true;
      }
      break;
    case 11:
    case 12:
      if (fOverflow) break;
      if (slot.isArray) {
        // Items beyond the announced size are dropped: with "xsd:int[2]" a third item stores
        // nothing.
        if (fElementIndex < int32_t(slot.elements.size())) slot.elements[size_t(fElementIndex)] += text;
      } else if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
        AddMessage("Complex types are not parsed in this version.");
        fErrorState = kSoapParseUnsupported;
      }
      break;
    case 5:
    case 6: {
      // The code is searched as a whole after each piece, since a word may be cut between two
      // calls. "SOAP-ENV:Client" ends as "soap-env:client" and gives the client kind.
      fFaultCode += Lower(text);
      struct Word {
        const char* a;
        const char* b;
        int32_t kind;
      };
      static const Word kWords[] = {{"versionmismatch", nullptr, kSoapFaultKindVersion},
                                    {"understand", nullptr, kSoapFaultKindMustUnderstand},
                                    {"client", "sender", kSoapFaultKindClient},
                                    {"server", "receiver", kSoapFaultKindServer},
                                    {"encoding", nullptr, kSoapFaultKindEncoding}};
      for (const Word& w : kWords)
        if (Contains(fFaultCode, w.a) || (w.b && Contains(fFaultCode, w.b))) fFaultKind = w.kind;
      break;
    }
    case 7: fFaultText += text; break;
    default: break;
  }
}

// Unlike Refuse, this also replaces kSoapParseUnsupported, so a broken document counts as an error
// even after an unsupported structure was found.
void SOAP_Handlers::FatalError(long line, long column, const std::string& message) {
  if (fErrorState == kSoapParseError) return;  // the parser's first complaint says where it went wrong
  fErrorState = kSoapParseError;
  // The fixed words take 25 characters and two 64-bit numbers at most 40, so 80 bytes hold the
  // text and its zero.
  char where[80];
  std::snprintf(where, sizeof where, "error at line %ld, column %ld: ", line, column);
  std::string text = message.substr(0, 127);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  AddMessage(where + text);
}

// The first problem found is kept; later refusals change neither the state nor the messages.
void SOAP_Handlers::Refuse(const std::string& message) {
  if (fErrorState != kSoapParseFine) return;
  fErrorState = kSoapParseError;
  AddMessage(message);
}

// Must run once, after the last SAX event, since a second pass would read Macintosh bytes as
// UTF-8. fElementNamespace stays in UTF-8 and WriteSoapResponse converts it itself.
void SOAP_Handlers::ConvertTexts() {
  fElementName = Utf8ToMac(fElementName);
  fFaultText = Utf8ToMac(fFaultText);
  for (SoapResultSlot& slot : fSlots) {
    slot.name = Utf8ToMac(slot.name);
    slot.value = Utf8ToMac(slot.value);
    for (std::string& e : slot.elements) e = Utf8ToMac(e);
  }
  fMessages = Utf8ToMac(fMessages);
}

namespace {

// The user data of the SAX callbacks. It owns neither pointer; the context is there so that
// OnDocumentType can stop the parser.
struct ParseRun {
  SOAP_Handlers* handler;
  xmlParserCtxtPtr context;
};

// libxml2 passes null for an element or attribute without a namespace, and a std::string cannot be
// built from null.
std::string Text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

void OnStart(void* data, const xmlChar* localName, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
             int attributeCount, int, const xmlChar** attributes) {
  std::vector<std::pair<std::string, std::string>> names;
  std::vector<std::string> values;
  for (int i = 0; i < attributeCount; ++i) {
    // Each attribute takes five pointers, so the second one starts at index 5.
    const xmlChar** a = attributes + 5 * i;  // local name, prefix, URI, value start, value end
    names.emplace_back(Text(a[0]), Text(a[2]));
    // The value is not zero-terminated; it ends where the fifth pointer stands. names and values
    // stay parallel, index by index.
    values.emplace_back(reinterpret_cast<const char*>(a[3]), size_t(a[4] - a[3]));
  }
  static_cast<ParseRun*>(data)->handler->StartElement(Text(localName), Text(uri), names, values);
}

void OnEnd(void* data, const xmlChar* localName, const xmlChar*, const xmlChar* uri) {
  static_cast<ParseRun*>(data)->handler->EndElement(Text(localName), Text(uri));
}

void OnCharacters(void* data, const xmlChar* text, int length) {
  static_cast<ParseRun*>(data)->handler->Characters(reinterpret_cast<const char*>(text), length);
}

// A message declares no DTD: one is refused before anything of it is read, so that no entity of it
// can be defined, let alone expanded, and nothing outside the message is fetched.
void OnDocumentType(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* run = static_cast<ParseRun*>(data);
  // The refusal is recorded before the stop, so that its message is the one reported and not the
  // general one for a document left unfinished.
  run->handler->Refuse("Document type declarations are not accepted.");
  xmlStopParser(run->context);
}

// libxml2 resolves the predefined entities such as &amp; itself; for other names null means
// undeclared.
xmlEntityPtr OnEntity(void*, const xmlChar*) { return nullptr; }

void OnError(void* data, xmlErrorPtr error) {
  if (!error || error->level != XML_ERR_FATAL) return;  // warnings and recoverable errors do nothing
  // For parser errors libxml2 puts the column in int2.
  static_cast<ParseRun*>(data)->handler->FatalError(long(error->line), long(error->int2), Text(reinterpret_cast<const xmlChar*>(error->message)));
}

}  // namespace

// The reader is returned after a failure too, so the caller must test ErrorState before using the
// results.
std::unique_ptr<SOAP_Handlers> ParseSoapResponse(const char* bytes, int32_t length) {
  auto handler = std::make_unique<SOAP_Handlers>();
  xmlInitParser();
  // Callbacks left null are skipped, so comments and processing instructions have no effect.
  xmlSAXHandler sax{};
  // Without this value libxml2 would not use the namespace-aware element callbacks or serror.
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = OnStart;
  sax.endElementNs = OnEnd;
  sax.characters = OnCharacters;
  sax.cdataBlock = OnCharacters;
  sax.internalSubset = OnDocumentType;
  sax.externalSubset = OnDocumentType;
  sax.getEntity = OnEntity;
  sax.getParameterEntity = OnEntity;
  sax.serror = OnError;
  // An item takes at least four bytes ("<a/>"): more announced elements than that could not be sent.
  handler->SetElementBudget(std::max<int32_t>(length, 0) / 4);
  // The parser keeps the address of this local, so the context has to be freed before the function
  // returns. Creating it with no bytes parses nothing, so no callback meets the null context.
  ParseRun run{handler.get(), nullptr};
  run.context = xmlCreatePushParserCtxt(&sax, &run, nullptr, 0, "SoapXmlBuf");
  if (!run.context) {
    handler->Refuse("Out Of Memory.");
  } else {
    xmlCtxtUseOptions(run.context, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    // The whole message goes in as one chunk, and the final 1 tells the parser that the document
    // ends there, so an unclosed element is an error.
    xmlParseChunk(run.context, bytes, std::max<int32_t>(length, 0), 1);
    // Catches a document judged malformed without a fatal error having reached the handler. The
    // position is read while the context still exists.
    if (!run.context->wellFormed && handler->ErrorState() == kSoapParseFine)
      handler->FatalError(long(xmlSAX2GetLineNumber(run.context)), long(xmlSAX2GetColumnNumber(run.context)),
                          "the document is not well-formed");
    xmlFreeParserCtxt(run.context);
  }
  // Runs after a failed parse as well, because the messages need the conversion too.
  handler->ConvertTexts();
  return handler;
}
