#pragma once

class Gallery;

// The fiscal entry screen over the fake backend's 500-invoice scenario: the queue (every status
// label, both guidance boxes, an emphasised reason, "Liberada", a busy launch), the loading and
// empty states, and its three confirmations, at the gallery's sizes, light and dark.
void fiscalEntryScreenShots(Gallery& gallery);
