// SealedServerFile: the connection file of a built client, "SealedServer.xml" in its extensions
// folder, read once into a preference tree and kept. Its keys lie below the document element
// ("Core"): "/Network/SelectName", the name of the server the connection dialog selects (at most
// 255 characters), and "/Connection/IPAdress", the server's address, which the application builder
// writes. A file whose document element is the key's first name is read as the path says.
#pragma once

#include <cstdint>
#include <string>

constexpr char kSealedServerFileName[] = "SealedServer.xml";
constexpr int16_t kSealedServerMissing = 208;  // not there, or unreadable
constexpr int16_t kSealedServerKeyAbsent = -1;

// 0 when read (now or before), else the error.
int16_t OpenSealedServerFile();
// 0 and the key's text, kSealedServerKeyAbsent without the key, else the open error.
int16_t GetSealedServerSelectName(std::string* name);
int16_t GetSealedServerAddress(std::string* address);
// The kept tree dropped: the file is read again when next asked.
void ForgetSealedServerFile();
