// SoapClient: a method's calls of outside web services: parameters declared one by one, the call
// made (an envelope over the HTTP client, the answer read by the SOAP reader), results read by name
// into variables, the client's state and options. One client per language process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/xml/SoapHandlers.h"

enum : int16_t {
  kSoapClientFault = 9910,
  kSoapClientReader = 9911,
  kSoapClientAnswer = 9912,
  kSoapClientExchange = 9913,
  kSoapClientValue = 9914,
};

struct SoapParameter {
  std::string name;  // in the language's characters
  uint8_t kind = 0;
  std::string type;  // the caller's XML Schema type name, or empty
  std::string text;  // the value's text (a BLOB's bytes)
  bool isArray = false;
  std::vector<std::string> elements;  // an array's, from its first
};

class SoapClient {
 public:
  // The call; 0 when it succeeded, else the error's code (reported).
  int16_t Call(const std::string& address, const std::string& action, const std::string& method,
               const std::string& space, int32_t mode);
  std::string Envelope(const std::string& method, const std::string& space) const;
  // The code and the error's text, item `message` of the web-service messages and the detail, reported.
  void SetError(int16_t code, int16_t message, const std::string& detail);
  void ClearError();
  std::string Info(int32_t selector) const;

  std::vector<SoapParameter> parameters;
  std::unique_ptr<SOAP_Handlers> answer;  // the reader of the last answer
  int32_t faultKind = 0;
  std::string faultText;
  std::string user, password;
  int32_t mode = 0;
  std::string bodyXml;
  int32_t timeOut = 120;
  int32_t version = 0;
  int32_t httpStatus = 0;
  int16_t errorCode = 0;
  std::string errorText;
};

void RegisterSoapClientCommands();
