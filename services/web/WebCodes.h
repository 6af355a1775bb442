// WebCodes: the web server's results, limits, file kinds and the settings' resource types, named once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/porting/TbTypes.h"

// Results of the request handlers (0 done).
enum : int16_t {
  kWebNotFound = -43,
  kWebNoMemory = -108,
  kWebMissingName = -109,
  kWebForbidden = -54,
  kWebFileNotOpen = -35,
  kWebNoSuchVolume = -120,
  kWebResourceFileNotOpen = -3,
  kWebNameRefused = -9978,
  kWebMethodRefused = -43,  // no method of that name may run for the request
};

// How a method named in a URL or a tag fared.
enum : int16_t {
  kWebActionDone = 0,
  kWebActionNoMethod = 4,
  kWebActionRefused = 5,  // the request's user is not in the method's access group
};

// Request methods as the request line names them.
enum : int16_t {
  kHttpNoMethod = 0,
  kHttpGet = 1,
  kHttpPost = 2,
  kHttpHead = 3,
  kHttpOther = 4,
};

// Versions as the header record keeps them.
enum : int16_t {
  kHttp09 = 144,
  kHttp10 = 256,
  kHttp11 = 272,
};

// Kinds of a file by its name's suffix.
enum : uint16_t {
  kKindTemplate = 0x10,
  kKindPicture = 0x20,
  kKindXml = 0x40,
  kKindConnectionPage = 0x80,
  kKindExecutable = 0x100,
  kKindExtension = 0x200,
  kKindScript = 0x400,
  kKindPhp = 0x800,
};

// The bounds of what a peer may send: a head larger than this is answered 431; a body larger than the
// 'rmax' setting 413. A peer that stops sending within a head or body is dropped after the time-out.
constexpr int32_t kMostHeadBytes = 16384;
constexpr int32_t kHeadTimeOutSeconds = 20;
constexpr int32_t kSendTimeOutSeconds = 60;
constexpr int32_t kMostFieldCount = 100;
constexpr size_t kMostHomePageName = 255;

// The project method attribute that offers a method to URLs and tags (value 32: the values 1 to 16
// already mean hidden, web service, published description, refused to URLs and left out of name
// completion); a method runs from the web only when it carries this mark, and value 8 still refuses it.
constexpr uint8_t kMethodOfferedToWeb = 0x20;
constexpr uint8_t kMethodRefusedToWeb = 0x08;
// The database methods of the web, by their place in the database's method table ('DBPR' 0).
constexpr int16_t kWebConnectionMethodKind = 3;
constexpr int16_t kWebAuthenticationMethodKind = 4;

constexpr char kServerToken[] = "Q9_Ostrell_D/2004";

// Settings kept as structure resources; the server program reads its own numbers (-1, -2, -3), the
// client program -101, -102, -103.
constexpr TbTypeCode kSettingTimeOut = TbFourCC("tim!");
constexpr TbTypeCode kSettingPath = TbFourCC("path");
constexpr TbTypeCode kSettingTags = TbFourCC("wvar");
constexpr TbTypeCode kSettingHomePage = TbFourCC("hmpg");
constexpr TbTypeCode kSettingPasswords = TbFourCC("wpas");
constexpr TbTypeCode kSettingDefaultUser = TbFourCC("wgen");
constexpr TbTypeCode kSettingRemoveSlash = TbFourCC("wsla");
constexpr TbTypeCode kSettingKeepAlive = TbFourCC("keAl");
constexpr TbTypeCode kSettingKeepAliveMax = TbFourCC("keMR");
constexpr TbTypeCode kSettingKeepAliveTimeOut = TbFourCC("keTI");
constexpr TbTypeCode kSettingAutoStart = TbFourCC("wasw");
constexpr TbTypeCode kSettingPort = TbFourCC("wcpt");
constexpr TbTypeCode kSettingLog = TbFourCC("wlog");
constexpr TbTypeCode kSettingListenAddress = TbFourCC("webl");
constexpr TbTypeCode kSettingProcesses = TbFourCC("wprs");
constexpr TbTypeCode kSettingLargestRequest = TbFourCC("rmax");
constexpr TbTypeCode kSettingExtendedChars = TbFourCC("xchr");
constexpr TbTypeCode kErrorPageType = TbFourCC("Html");
constexpr int16_t kWebTextList = 401;
constexpr TbTypeCode kSettingPageCacheSize = TbFourCC("wpgc");
constexpr TbTypeCode kSettingPageCacheOn = TbFourCC("wpgo");
constexpr TbTypeCode kSettingContextless = TbFourCC("wcgi");
constexpr TbTypeCode kSettingBaseUrl = TbFourCC("cook");
constexpr TbTypeCode kSettingCharacterSet = TbFourCC("cset");
constexpr TbTypeCode kSettingPriority = TbFourCC("wePR");
constexpr TbTypeCode kSettingSecurePort = TbFourCC("sslP");
constexpr TbTypeCode kSettingSecure = TbFourCC("eSSL");
constexpr TbTypeCode kSettingEntryChecks = TbFourCC("wjsc");
constexpr TbTypeCode kSettingReuseContext = TbFourCC("wcon");
constexpr TbTypeCode kSettingConnectPreference = TbFourCC("Q9Co");
constexpr TbTypeCode kSettingSoapAllowed = TbFourCC("SOOK");
constexpr TbTypeCode kSettingSoapService = TbFourCC("SOse");
constexpr TbTypeCode kSettingSoapNamespace = TbFourCC("SOna");
constexpr TbTypeCode kSettingSoapPrefix = TbFourCC("SOpr");

// The longest time slice the 'wePR' setting may give the web processes, in ticks.
constexpr int32_t kMostWebSlice = 60;

// The 'tim!' value that means a context never times out.
constexpr int32_t kNoTimeOut = 2147483646;
