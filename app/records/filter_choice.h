#pragma once

#include <QString>

// One fixed choice of a screen's filter: the value its request sends and the label its control
// shows.
struct FilterChoice {
  QString value;
  QString label;
};
