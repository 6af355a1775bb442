/*
 * Passes the older calls straight to the porting layer's scrap. For the change test,
 * RememberScrapCount stores the scrap's count in the current system state and HasScrapChanged
 * compares the present count with it.
 */
#include "toolbox/system/ScrapShims.h"
#include "toolbox/system/SystemState.h"

#include "platform/porting/TbScrap.h"

// A result of 0 counts as absent, just as a negative one does.
bool HasScrapType(TbTypeCode type) { return TbGetScrap(nullptr, type, nullptr) > 0; }

int32_t GetScrapSize(TbTypeCode type) { return TbGetScrap(nullptr, type, nullptr); }

int32_t GetScrapData(TbHandle handle, TbTypeCode type) { return TbGetScrap(handle, type, nullptr); }

void ClearScrap() { TbZeroScrap(); }

int16_t PutScrapData(int32_t length, TbTypeCode type, const void* data) { return TbPutScrap(length, type, data); }

void RememberScrapCount() { CurrentSystemState().calls.rememberedScrapCount = TbInfoScrap()->scrapCount; }

bool HasScrapChanged() { return TbInfoScrap()->scrapCount != CurrentSystemState().calls.rememberedScrapCount; }
