// ToolboxSelectors: the rows of the selectors of other families that the toolbox calls and the
// call-back serves already: the alert and the confirmation, the release of a language value, the
// picture conversion, the block compression and the design resources of a structure.
#include "language/callback/AlertSelector.h"
#include "language/callback/CompressionSelector.h"
#include "language/callback/PictureSelector.h"
#include "language/callback/ResourceSelectors.h"
#include "language/callback/SelectorTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/LangValue.h"

namespace {

void SelAlert(int16_t, EngineBlock& block) { ShowAlertSelector(block); }
void SelConfirm(int16_t, EngineBlock& block) { ShowConfirmSelector(block); }
// A language value the bridge had filled, freed with what it holds.
void SelDisposeValue(int16_t, EngineBlock& block) {
  if (auto* value = reinterpret_cast<LangValue*>(block.first)) DisposeValue(*value);
}
void SelPictureToNative(int16_t, EngineBlock& block) { ConvertPictureSelector(block); }
void SelCompressBlock(int16_t, EngineBlock& block) { CompressBlockSelector(block); }
void Resource(int16_t selector, EngineBlock& block) {
  if (!DispatchResourceSelector(selector, &block)) block.error = kEngineNotAvailable;
}
// The design resources of the file the block names, each through the family's dispatch.
void SelResAdd(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResMarkPurgeable(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResDetach(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResChanged(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResLock(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResSetLoad(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResListTypes(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResOpenStructure(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResCreateStructure(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResUniqueNumber(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResRelease(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResRemove(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResGet(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResGetIndexed(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResCount(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResGetInfo(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResSetName(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResCountTypes(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResGetIndexedType(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResListNumbers(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResListNames(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelResGetSize(int16_t selector, EngineBlock& block) { Resource(selector, block); }
// The structure's pseudo-resource file: closed after writing, its number, written, made current.
void SelClosePseudoResFile(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelGetStructureResFile(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelUpdatePseudoResFile(int16_t selector, EngineBlock& block) { Resource(selector, block); }
void SelUsePseudoResFile(int16_t selector, EngineBlock& block) { Resource(selector, block); }

const SelectorRow kRows[] = {
    {kSelShowAlert, SelAlert},
    {kSelConfirm, SelConfirm},
    {kSelReleaseValue, SelDisposeValue},
    {kSelConvertPicture, SelPictureToNative},
    {kSelCompressBlock, SelCompressBlock},
    {kSelResAdd, SelResAdd},
    {kSelResRelease, SelResMarkPurgeable},
    {kSelResDetach, SelResDetach},
    {kSelResChanged, SelResChanged},
    {kSelResLock, SelResLock},
    {kSelResSetLoad, SelResSetLoad},
    {kSelResTypes, SelResListTypes},
    {kSelOpenStructure, SelResOpenStructure},
    {kSelCloseStructure, SelClosePseudoResFile},
    {kSelCreateStructure, SelResCreateStructure},
    {kSelCurrentStructure, SelGetStructureResFile},
    {kSelUpdateStructure, SelUpdatePseudoResFile},
    {kSelUseResFile, SelUsePseudoResFile},
    {kSelResUniqueID, SelResUniqueNumber},
    {kSelResReleaseLock, SelResRelease},
    {kSelResRemove, SelResRemove},
    {kSelResGet, SelResGet},
    {kSelResGetIndexed, SelResGetIndexed},
    {kSelResCount, SelResCount},
    {kSelResGetInfo, SelResGetInfo},
    {kSelResSetName, SelResSetName},
    {kSelResCountTypes, SelResCountTypes},
    {kSelResGetIndexedType, SelResGetIndexedType},
    {kSelResListNumbers, SelResListNumbers},
    {kSelResListNames, SelResListNames},
    {kSelResGetSize, SelResGetSize},
};

}  // namespace

std::span<const SelectorRow> ToolboxSelectorRows() { return kRows; }
