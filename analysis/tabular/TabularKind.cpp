/*
 * Describes the tabular data window as one constant record, from its titles and file filter to the
 * factories for its view and its file record.
 */
#include "analysis/tabular/TabularKind.h"

#include "analysis/frame/AnalysisIcons.h"
#include "analysis/frame/CAnalysisRecordFile.h"
#include "analysis/tabular/CTabularRecord.h"
#include "analysis/tabular/CWaveformTabularView.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"

namespace {

using namespace ResourceIds;

constexpr int kContextMenu[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_SAVE};

// The number of the next new tabular window of the run.
int s_nNextWindow = 1;

} // namespace

// Designated initialisers have to keep the member order of AnalysisKind. The header's extern
// declaration gives this constant external linkage, which a const at namespace scope does not have
// on its own.
const AnalysisKind kTabularKind = {
    .templateId = IDR_TABULAR,
    .docName = "WaveformTabular",
    .titlePrefix = "Data_",
    .extension = ".dat",
    .saveFilter = "Dat File(*.dat)|*.dat|All Files(*.*)|*.*|",
    .initialName = "*.dat",
    .linkKind = LinkViewKind::Tabular,
    .newDataMessage = WM_TABULAR_NEWDATA,
    .workspaceTag = 3,
    .contextMenuId = IDR_TABULAR_CONTEXT_MENU,
    .contextMenu = kContextMenu,
    .progressFirst = false,
    .setsPreviewFlag = true,
    .setsPrintFlag = true,
    .saveAsInView = true,
    .dialogSetsFileFlag = true,
    .titleCounter = &s_nNextWindow,
    .makeView = MakeViewOf<CWaveformTabularView>,
    .makeRecord = MakeRecordOf<CAnalysisRecordFile<CTabularRecord, CWaveformTabularView>>,
    .frameIcon = TabularIcon,
};
