#pragma once

#include <QDateTime>
#include <nlohmann/json.hpp>

// The scenario with every date-time in it moved by one amount, so that the moment it names as
// its own "now" falls on `now`: a branch it says was last seen minutes before its "now" reads
// minutes ago wherever the demo runs. A scenario without a "now" stays as it is.
nlohmann::ordered_json scenarioAsOf(nlohmann::ordered_json scenario, const QDateTime& now);
