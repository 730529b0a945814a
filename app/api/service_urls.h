#pragma once

#include <QString>

// The base URLs every request is built on, resolved once at start (tests point them at fakes).
struct ServiceUrls {
  QString monitor;  // the monitor backend, paths under "/api/monitor/"
  QString sped;     // the SPED service, paths under "/api/sped/" and "/health"
  QString update;   // the update server's manifest, HTTPS; empty: the app never checks

  // From the values fixed at build time and the desktop's own base address.
  static ServiceUrls fromBuild();
};
