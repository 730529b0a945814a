#pragma once

#include <vector>

#include "tests/shell_shots/shell_shot.h"

// The dashboard without branches, with healthy branches and with branches in attention under an
// active lock and 15 diagnostics (also as a whole page), and the branches screen with and without
// branches, at the desktop, dense and compact sizes.
void addMonitorViewShots(std::vector<Shot>& shots);
