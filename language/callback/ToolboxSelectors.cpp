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
    {kSelResAdd, Resource},
    {kSelResRelease, Resource},
    {kSelResDetach, Resource},
    {kSelResChanged, Resource},
    {kSelResLock, Resource},
    {kSelResSetLoad, Resource},
    {kSelResTypes, Resource},
    {kSelOpenStructure, Resource},
    {kSelCloseStructure, SelClosePseudoResFile},
    {kSelCreateStructure, Resource},
    {kSelCurrentStructure, SelGetStructureResFile},
    {kSelUpdateStructure, SelUpdatePseudoResFile},
    {kSelUseResFile, SelUsePseudoResFile},
    {kSelResUniqueID, Resource},
    {kSelResReleaseLock, Resource},
    {kSelResRemove, Resource},
    {kSelResGet, Resource},
    {kSelResGetIndexed, Resource},
    {kSelResCount, Resource},
    {kSelResGetInfo, Resource},
    {kSelResSetName, Resource},
    {kSelResCountTypes, Resource},
    {kSelResGetIndexedType, Resource},
    {kSelResListNumbers, Resource},
    {kSelResListNames, Resource},
    {kSelResGetSize, Resource},
};

}  // namespace

std::span<const SelectorRow> ToolboxSelectorRows() { return kRows; }
