// ToolboxResources: the toolbox's wrappers for resources: each keeps the resource error in
// LastMemError after the porting-layer call, so that the older code tests one value.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

TbHandle GetToolboxResource(TbTypeCode type, int16_t number);
int16_t AddToolboxResource(TbHandle handle, TbTypeCode type, int16_t number, const unsigned char* name);
int16_t WriteChangedResource(TbHandle handle, bool updateFile);  // stops at the first error
void ClearResourceLocked(TbHandle handle);
void SetResourceLocked(TbHandle handle);
void GetResourceName(unsigned char* out, TbTypeCode type, int16_t number);  // cut to 80 characters
// Item of the plug-in's 'THM#' list, from the plug-in's resource file first (the database's for
// a plug-in without one), then from all open files; cut to 80 characters.
void GetPluginThemeName(unsigned char* out, int16_t plugin, int16_t item);

void ChangedPseudoResourceChecked(TbHandle handle, bool flag);
int16_t UniquePseudoResourceIDAlt(TbTypeCode type);
// Marks the structure changed: its 'PRQ9' 1 record (made when missing) is marked changed.
void MarkStructureChanged();

constexpr TbTypeCode kTypeThemeList = TbFourCC("THM#");
constexpr TbTypeCode kTypeStructureMark = TbFourCC("PRQ9");
constexpr int16_t kResourceNameLimit = 80;
