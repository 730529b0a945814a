#pragma once

class Gallery;

// The SPED screen over the fake SPED service at every size and theme of the gallery: loading,
// the service down, no blocks, and the records section with its grids, failure, empty box and
// message.
void spedScreenShots(Gallery& gallery);
