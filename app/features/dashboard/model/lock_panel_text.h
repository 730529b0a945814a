#pragma once

#include <QDateTime>
#include <QString>

#include "app/records/brivex_lock_status.h"

// The texts of the Brivex lock panel. `line` shows under the title: the backend's message when
// it gave one, else the detail; `thirdLine` holds the detail when both are there.
struct LockPanelText {
  bool active = false;
  QString title, line, thirdLine;

  bool operator==(const LockPanelText&) const = default;
};

// Active: "Rotina Brivex em execucao" with the machine, the reservation's end and the last
// heartbeat, those present, joined by " - ". Free: "Comunicacao Brivex livre".
LockPanelText lockPanelText(const BrivexLockStatus& lock, const QDateTime& now);
