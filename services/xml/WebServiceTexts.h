// WebServiceTexts: the messages of the web-services wizard and its analysis, by their items in the
// web-service message list, the error texts and the wizard's status list.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kWebServiceMessages = 94;
constexpr int16_t kWebServiceErrorTexts = 90;
constexpr int16_t kWebServiceStatusTexts = 1110;

enum : int16_t {
  kWebServiceArrayInLocal = 1,
  kWebServiceNotStored = 2,
  kWebServiceNoResult = 3,
  kWebServiceBadName = 4,
  kWebServiceFetchFailed = 5,
  kWebServiceMoved = 6,
  kWebServiceNoSoapAnswer = 7,
  kWebServiceFault = 8,
  kWebServiceUnreadable = 9,
  kWebServiceUnknownHost = 10,
  kWebServiceNoSchemaType = 11,
  kWebServiceProxyComment = 14,
  kWebServiceLastResult = 15,
  kWebServiceNoMethodName = 16,
  kWebServiceNoServiceDoc = 17,
  kWebServiceNoOperationDoc = 18,
};
enum : int16_t { kWebServiceFileUnreadable = 99, kWebServiceRedirected = 100 };

// Item of a list, Mac Roman as stored.
std::string WebServiceText(int16_t list, int16_t item);
// The attention alert with the message of the web-service list (and a text after it).
void ShowWebServiceMessage(int16_t item, const std::string& after = std::string());
void ShowWebServiceAlert(const std::string& message);
