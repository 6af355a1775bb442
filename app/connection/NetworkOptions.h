// NetworkOptions: the options that the shell sets on the network components (SetNetworkOption):
// the server's TCP port ('port'), the broadcast flag ('brst'), automatic reconnection ('reco'), the
// time-out in ticks ('time'). A
// component takes the values when it opens; they are kept here for it, and GetNetworkOption reads
// back what was set (0 for an option never set).
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kNetOptionPort = TbFourCC("port");
constexpr TbTypeCode kNetOptionBroadcast = TbFourCC("brst");
constexpr TbTypeCode kNetOptionReconnect = TbFourCC("reco");
constexpr TbTypeCode kNetOptionTimeOut = TbFourCC("time");

void SetNetworkOption(TbTypeCode option, int32_t value);
int32_t GetNetworkOption(TbTypeCode option);
