#pragma once
// How long the window system may take to show or activate a window while the machine is loaded
// (the whole suite under Wine beside other builds): the tests wait for the state, and this only
// stops a wait that would never end.

namespace norvane::testing {

inline constexpr int WindowSystemPatienceMs = 30000;

}  // namespace norvane::testing
