/*
 * Describes the arithmetic window as one constant record of identifiers, texts, flags and
 * factories. Its view and record factories both name CArithmeticView and must stay paired.
 */
#include "analysis/arithmetic/ArithmeticKind.h"

#include "analysis/arithmetic/CArithmeticView.h"
#include "analysis/frame/AnalysisIcons.h"
#include "analysis/frame/CAnalysisRecordFile.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"

namespace {

using namespace ResourceIds;

constexpr int kContextMenu[] = {ID_FILE_SAVE,  ID_FILE_EXPORT, 0, ID_FILE_PRINT_BW, 0,
                                ID_HELP_TOPICS};

// The number of the next new arithmetic window of the run.
int s_nNextWindow = 1;

} // namespace

// Designated initializers have to follow the order in which AnalysisKind declares its members, so
// a new entry goes in at its declared place.
const AnalysisKind kArithmeticKind = {
    .templateId = IDR_ARITHMETIC,
    .docName = "Arithmetic",
    .titlePrefix = "Arith_",
    .extension = ".mth",
    .saveFilter = "Mth File(*.mth)|*.mth|All Files(*.*)|*.*|",
    .initialName = "*.mth",
    .linkKind = LinkViewKind::Arithmetic,
    .newDataMessage = WM_ARITH_NEWDATA,
    .workspaceTag = 5,
    .contextMenuId = IDR_ARITHMETIC_CONTEXT_MENU,
    .contextMenu = kContextMenu,
    .progressFirst = true,
    .setsPreviewFlag = false,
    .setsPrintFlag = false,
    .saveAsInView = true,
    .dialogSetsFileFlag = true,
    .titleCounter = &s_nNextWindow,
    .makeView = MakeViewOf<CArithmeticView>,
    .makeRecord = MakeRecordOf<CAnalysisRecordFile<CMthRecord, CArithmeticView>>,
    .closesAtOnce = true,
    .frameIcon = ArithmeticIcon,
};
