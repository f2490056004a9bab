/*
 * Describes the power-spectrum window to the shared analysis frame as one constant table, which
 * ties the view class and the file record class to their names, identifiers and flags.
 */
#include "analysis/spectrum/PowerSpectrumKind.h"

#include "analysis/frame/AnalysisIcons.h"
#include "analysis/frame/CAnalysisRecordFile.h"
#include "analysis/spectrum/CPowerSpectrumView.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"

namespace {

using namespace ResourceIds;

constexpr int kContextMenu[] = {ID_FILE_SAVE,  ID_FILE_EXPORT, 0, ID_FILE_PRINT_BW, 0,
                                ID_HELP_TOPICS};

// The number of the next new power-spectrum window of the run.
int s_nNextWindow = 1;

} // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be local to this source. Designated initializers must keep the member order of
// AnalysisKind. The tag and extension belong to the saved format, so changing them affects
// existing files. The title counter is pointed to because it must change while the table stays
// constant.
const AnalysisKind kPowerSpectrumKind = {
    .templateId = IDR_POWER_SPECTRUM,
    .docName = "PowerSpectrum",
    .titlePrefix = "Power_",
    .extension = ".psm",
    .saveFilter = "Psm File(*.psm)|*.psm|All Files(*.*)|*.*|",
    .initialName = "*.psm",
    .linkKind = LinkViewKind::PowerSpectrum,
    .newDataMessage = WM_SPECTRUM_NEWDATA,
    .workspaceTag = 4,
    .contextMenuId = IDR_SPECTRUM_CONTEXT_MENU,
    .contextMenu = kContextMenu,
    .progressFirst = true,
    .setsPreviewFlag = false,
    .setsPrintFlag = true,
    .saveAsInView = true,
    .dialogSetsFileFlag = true,
    .titleCounter = &s_nNextWindow,
    .makeView = MakeViewOf<CPowerSpectrumView>,
    .makeRecord = MakeRecordOf<CAnalysisRecordFile<CPsmRecord, CPowerSpectrumView>>,
    .closesAtOnce = true,
    .frameIcon = PowerSpectrumIcon,
};
