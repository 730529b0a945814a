#pragma once

class Gallery;

// The settings screen over the fake backend in every theme variant and size: locked, unlocked
// with pending CFOP suggestions, its two ICMS tables, and the editors after unreadable texts.
void settingsScreenShots(Gallery& gallery);
