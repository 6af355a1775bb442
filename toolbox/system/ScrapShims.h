// ScrapShims: the clipboard scrap as the older code reaches it: a test for a type, the size and
// data of an entry, clearing and putting, and whether the scrap changed since it was last looked at.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

bool HasScrapType(TbTypeCode type);
int32_t GetScrapSize(TbTypeCode type);  // negative when absent
int32_t GetScrapData(TbHandle handle, TbTypeCode type);  // the handle takes the data; its length
void ClearScrap();
int16_t PutScrapData(int32_t length, TbTypeCode type, const void* data);
void RememberScrapCount();
bool HasScrapChanged();
