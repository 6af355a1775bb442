// WebRequests: one parsed request turned into its reply: by method (400 for a request line not
// understood, HEAD answered with the head of the GET reply), by keyword URL ("/Q9ACTION/" and
// "/Q9METHOD/" run a method, "/Q9BLANK", "/Q9WEBTEST"), the home page for a URL ending in "/",
// template pages expanded, other files of the web folder sent with their type and date (304 when
// not modified since the request's date), and every failure an error page.
#pragma once

#include <cstdint>
#include <string>

#include "services/web/WebServer.h"

// Composes the whole reply into state.out; the status and body length for the log.
void ServeRequest(WebRequestState& state, bool understood, int32_t* status, int64_t* bodyBytes);
// A reply of the request with the body given (in the web set), the fields of the request's reply
// header and those a method set.
void ComposeReply(WebRequestState& state, int32_t status, const std::string& contentType, const std::string& body);
// Replies of open length, in the reply buffer: the head (SendHeader) goes before the first body
// data; a reply the method asked to be chunked (or forceChunked) goes in chunks, except to a client
// older than HTTP/1.1, for which the body is collected and sent whole with its length by EndReply,
// which also ends a chunked reply.
void SendHeader(WebRequestState& state);
// The fields of a generated page that must be fetched afresh each time: modified now, expiring a
// day later (never while contexts never time out), not to be cached, its length (when 0 or more)
// and the HTML type in the web character set.
void WriteNoCacheReplyHeader(WebRequestState& state, int64_t length);
void WriteReplyData(WebRequestState& state, const std::string& data, bool forceChunked);
void EndReply(WebRequestState& state);
// The program's error page of that number ('Html'), empty when it has none.
std::string WebErrorPage(int16_t page);
// The error page of that number ('Html'), with its status; the connection closes after it.
void SendErrorPage(WebRequestState& state, int16_t page);
// What a method left to send: a redirect, a text or a file of the web folder; not found when nothing.
int16_t SendContextlessResult(WebRequestState& state);
// A file of the web folder named by the path from the offset on: a page with template tags
// expanded, any other file as it is; one that no file answers goes to the connection method when
// that may run.
int16_t SendPageReply(WebRequestState& state, const std::string& path, size_t offset, bool headOnly = false,
                      bool mayRunConnection = false);
// The file of the web folder at that path (without its leading "/"), sent as it is: a page's
// template tags are not expanded; not found for an empty path.
int16_t SendRawWebFile(WebRequestState& state, const std::string& page);
// A reply made of its own head (a status line or not, and fields) and the body after it: the head is
// read into the request's reply header, written again with the server's fields, and the body sent.
void SendComposedReply(WebRequestState& state, const std::string& text);
// A text as the reply: HTML and XML texts with their template tags expanded, in the web character set.
int16_t SendTextReply(WebRequestState& state, std::string text, const std::string& type);
