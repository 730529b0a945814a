#pragma once

class Gallery;

// The events screen's page with communications in every status (top, and scrolled to the audit
// rows with their details), with nothing recorded, during its first load, and with 500
// communications and 500 audit entries (top, the audit log's start and the page's end), at the
// desktop, dense and compact sizes and one narrow enough for the map's column, light and dark.
void eventsShots(Gallery& gallery);
