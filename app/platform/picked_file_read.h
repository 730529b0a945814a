#pragma once

#include <QString>
#include <QtGlobal>

#include "app/platform/file_picker.h"

// What the file at `path` gives a caller that accepts at most `maxBytes` (below 2 GB): refused
// by its size before anything is read, or read whole. A file that cannot be opened reads as
// empty, which callers take as nothing to use. Waits on the disk: never call it on the UI
// thread.
FilePick readPickedFile(const QString& path, qint64 maxBytes);
