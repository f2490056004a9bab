/*
 * Numbers the channel and math groups before other code uses them.
 */
#include "link/CParamControl.h"

namespace {

constexpr int kMathTrace = 2;

} // namespace

CParamControl::CParamControl() {
    m_Channel[0].SetChannel(0);
    m_Channel[1].SetChannel(1);
    m_Math.SetChannel(kMathTrace);
}
