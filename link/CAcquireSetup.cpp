/*
 * Stores the acquisition settings: type, average count and depth go through the connected model's
 * lists to UI positions, while mode and stop-after stay raw.
 */
#include "link/CAcquireSetup.h"

#include "link/ChoiceLookup.h"

void CAcquireSetup::SetType(int value) {
    StoreChoiceUiIndex("ACTYPE", value, m_nTypeIndex);
}

void CAcquireSetup::SetMode(int value) {
    m_nMode = value;
}

void CAcquireSetup::SetAvgCnt(int value) {
    StoreChoiceUiIndex("ACAVG", value, m_nAvgIndex);
}

void CAcquireSetup::SetStoreDepth(int value) {
    StoreChoiceUiIndex("ACDEPTH", value, m_nDepthIndex);
}

void CAcquireSetup::SetStopAfter(int value) {
    m_nStopAfter = value;
}
