// NetworkOptions: the options that the shell sets on the network components (SetNetworkOption):
// the server's TCP port ('port'), the broadcast flag ('brst'), automatic reconnection ('reco'), the
// time-out in ticks ('time'); and two options whose value is a block: the name the server is
// published under ('tpub') and the list of the client addresses allowed in ('IPTa'). A
// component takes the values when it opens; they are kept here for it, and GetNetworkOption reads
// back what was set (0 for an option never set).
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kNetOptionPort = TbFourCC("port");
constexpr TbTypeCode kNetOptionBroadcast = TbFourCC("brst");
constexpr TbTypeCode kNetOptionReconnect = TbFourCC("reco");
constexpr TbTypeCode kNetOptionTimeOut = TbFourCC("time");
constexpr TbTypeCode kNetOptionPublicationName = TbFourCC("tpub");
constexpr TbTypeCode kNetOptionAllowedAddresses = TbFourCC("IPTa");

void SetNetworkOption(TbTypeCode option, int32_t value);
int32_t GetNetworkOption(TbTypeCode option);
// A block option; empty for one never set (an empty list: no address is singled out).
void SetNetworkBlockOption(TbTypeCode option, const void* data, int32_t length);
std::string GetNetworkBlockOption(TbTypeCode option);
