// SoapCodes: the constants of the SOAP server and its description writer: the method list's attribute
// values that publish a method, the stored argument descriptions' resource type, value kinds and the
// namespaces of the standards the messages name.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The attribute byte of the project method list: value 2 offers a method as a web service (the SOAP
// server may call it), value 4 lists it in the description (only together with value 2).
constexpr uint8_t kMethodOfferedAsWebService = 0x02;
constexpr uint8_t kMethodPublishedInWsdl = 0x04;

// The argument descriptions of an offered method, one per method number: four zero-terminated texts
// per argument ("IN" or "OUT", name, variable, type in decimal), then one zero byte.
constexpr TbTypeCode kArgumentDescriptionType = TbFourCC("PrTo");
constexpr TbTypeCode kMethodCommentType = TbFourCC("CCHE");       // a method's comment, by its number
constexpr TbTypeCode kCommentTag = TbFourCC("HECO");
constexpr int32_t kPlainCommentForm = 1;

constexpr int kMostSoapResults = 100;
constexpr int kMostWsdlTypes = 100;
constexpr int kMostArgumentNumber = 99;
constexpr int kMostArgumentText = 255;
constexpr int kMostSoapMethodName = 31;
// An array announced by a message may not claim more elements than this; more is refused.
constexpr int32_t kMostSoapArrayItems = 100000;

enum : int32_t {
  kSoapFaultNone = 0,
  kSoapFaultKindVersion = 1,
  kSoapFaultKindMustUnderstand = 2,
  kSoapFaultKindClient = 3,
  kSoapFaultKindServer = 4,
  kSoapFaultKindEncoding = 5,
};

enum : int32_t {
  kSoapParseFine = 0,
  kSoapParseError = 1,
  kSoapParseUnsupported = 2,
};

constexpr char kSoap11Envelope[] = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr char kSoap11Encoding[] = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr char kSoap12Envelope[] = "http://www.w3.org/2003/05/soap-envelope";
constexpr char kSoap12Encoding[] = "http://www.w3.org/2003/05/soap-encoding";
constexpr char kSoap12Rpc[] = "http://www.w3.org/2003/05/soap-rpc";
constexpr char kXmlSchema[] = "http://www.w3.org/2001/XMLSchema";
constexpr char kXmlSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr char kXmlSchemaInstance1999[] = "http://www.w3.org/1999/XMLSchema-instance";
constexpr char kWsdlNamespace[] = "http://schemas.xmlsoap.org/wsdl/";
constexpr char kWsdlHttpNamespace[] = "http://schemas.xmlsoap.org/wsdl/http/";
constexpr char kWsdlSoapNamespace[] = "http://schemas.xmlsoap.org/wsdl/soap/";
constexpr char kSoapHttpTransport[] = "http://schemas.xmlsoap.org/soap/http";
