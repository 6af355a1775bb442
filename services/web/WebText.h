// WebText: the byte texts of the web server: conversion between the program's Macintosh characters
// and the web character set (UTF-8, ISO Latin-1, or a set whose translation tables the structure holds),
// HTML and URL escaping, URL decoding, Base64 decoding of
// Basic credentials, HTTP dates and addresses as text. Texts are std::string of bytes.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

enum : int16_t {
  kWebEncodeHtml = 1,
  kWebEncodeUrl = 2,
  kWebEncodePlain = 5,
};

// The web character set in force: its number, its name for the pages' Content-Type (empty for
// none) and, unless it is Latin-1 or UTF-8, its two translation tables (browser to program, program
// to browser). Under UTF-8 a character the program's Macintosh set cannot hold is kept in the
// program as its numeric reference ("&#26481;") and sent out as the character again.
struct WebCharacterSet {
  int16_t number = 0;
  std::string name = "ISO-8859-1";
  bool utf8 = false;
  bool tables = false;
  uint8_t incoming[256] = {0};
  uint8_t outgoing[256] = {0};
};
void UseWebCharacterSet(const WebCharacterSet& set);
// "text/html" with the set's name when it has one.
std::string HtmlContentType();

// Macintosh characters into the given web set, escaped for the mode; extended characters are
// written as numeric entities in HTML mode unless extendedAsIs.
std::string EncodeWebText(const std::string& mac, int16_t mode, const WebCharacterSet& set, bool extendedAsIs = false);
// Macintosh characters escaped for HTML but left in the program's characters, for a page that goes to
// the web set in force as a whole afterwards (template tags' values): extended characters stay as
// they are when extendedAsIs, else become numeric references to what the web set makes of them.
std::string EscapeHtmlInPage(const std::string& mac, bool extendedAsIs);
// The same in the set in force.
std::string EncodeWebTextDefault(const std::string& mac, int16_t mode, bool extendedAsIs = false);
// Web set to Macintosh characters and back, without escaping.
std::string ConvertIncoming(const std::string& web);
std::string ConvertToWebCharset(const std::string& mac);
std::string ConvertToWebCharset(const std::string& mac, const WebCharacterSet& set);

// "+" to a space, "%" and two hexadecimal digits to that byte; a "%" without them stays as it is.
std::string UrlDecode(const std::string& text, bool plusIsSpace = true);
// UrlDecode, then from the web set to the program's characters.
std::string UrlDecodeIncoming(const std::string& text, bool plusIsSpace = true);
// A URL's path in the program's characters: its escaped bytes read as UTF-8, as browsers send them,
// and from the web set only when they are no UTF-8.
std::string UrlDecodePath(const std::string& text);
// A name in the program's characters as the host's file system spells it (UTF-8).
std::string HostFileName(const std::string& name);
// The bytes that a Base64 text stands for; false when it holds anything else.
bool DecodeBase64(const std::string& text, std::string* out);
// RFC 1123 dates ("Sun, 06 Nov 1994 08:49:37 GMT"); the other two forms are not accepted.
std::string FormatHttpDate(time_t when);
bool ParseHttpDate(const std::string& text, time_t* when);
std::string FormatIPv4(uint32_t address);
bool StartsWithNoCase(const std::string& text, std::string_view prefix, size_t at = 0);
size_t FindNoCase(const std::string& text, const std::string& what, size_t from = 0);

// Byte-block helpers whose job is more than one std::string call. Positions are 0-based unless
// told.
// The text and a line end (carriage return, line feed).
void AppendLine(std::string& buffer, const std::string& text);
// The first bytes of the block as a length-prefixed string, at most `most` (and 255) of them.
void BlockToPString(const std::string& block, unsigned char* out, size_t most = 80);
// The bytes after the one at the position; the position becomes the block's length.
std::string RestAfter(const std::string& block, size_t& position);
// The block escaped for HTML text or for a URL, in the web character set in force.
std::string HtmlEncodeBlock(const std::string& block);
std::string HtmlEncodeBytes(const char* bytes, size_t length);
std::string UrlEncodeBlock(const std::string& block);
// A name given in a URL: under compact names, "0x" and pairs of hexadecimal digits give its bytes;
// otherwise a copy of at most 31 characters.
void HexTextToPString(const unsigned char* text, unsigned char* out);
// Equal by the language's comparison of names.
bool NamesEqual(const unsigned char* name, const char* other);
// 1-based position of the pattern in the text, 0 when absent or when the pattern is empty.
int32_t FindBytes(const char* pattern, const char* text, int32_t patternLength, int32_t textLength);
// The position of the character at or after start, never on the second byte of a two-byte
// character of the script (the system's by default); -1 when absent.
int32_t FindChar(char c, const std::string& block, size_t start);
int32_t FindChar(char c, const std::string& block, size_t start, int16_t script);
// The server's product token, with "Server: " before it when asked.
std::string GetServerToken(bool withFieldName);
