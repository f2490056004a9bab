// The limit of every test's wait for what another thread, the simulated instrument or the
// event loop brings about. A wait returns as soon as its condition holds, so the limit
// costs nothing when all is well; it lies far above the time such a wait takes even under
// the sanitizers on a machine whose processors are all busy (a wait of 1.5 s alone took
// 13 s there), so that only a fault runs into it. It stays below the ctest TIMEOUT of the
// tests that wait (120 s), so that a wait that fails is reported by the test itself.
#pragma once

#include <chrono>

inline constexpr std::chrono::seconds kWaitLimit{60};
