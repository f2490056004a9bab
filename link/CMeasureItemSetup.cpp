/*
 * Stores both values through StoreChoiceUiIndex, each against its own choice list.
 */
#include "link/CMeasureItemSetup.h"

#include "link/ChoiceLookup.h"

void CMeasureItemSetup::SetItemSrc(int value) {
    StoreChoiceUiIndex("MSSRC", value, m_nSrcIndex);
}

void CMeasureItemSetup::SetItem(int value) {
    StoreChoiceUiIndex("MSITEM", value, m_nItemIndex);
}
