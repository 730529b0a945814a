#pragma once

class Gallery;

// The fiscal entry screen over the fake backend's 500-invoice scenario: the queue (every status
// label, both guidance boxes, an emphasised reason, "Liberada", a busy launch), the loading and
// empty states, and its three confirmations; the header busy, the summary with segments and
// empty, the rules card collapsed and expanded; both invoice dialogs loading, with their form,
// empty and refused; the help; at the gallery's sizes, light and dark.
void fiscalEntryScreenShots(Gallery& gallery);
