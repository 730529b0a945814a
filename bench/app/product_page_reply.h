#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// A products page reply as the monitor backend sends it: `rows` products of page `page` of a
// larger catalogue, each page's products different, with long and short descriptions, all three
// tax subjects in every status, changes, sent and answered times in the backend's several
// forms, and some products inactive in the ERP.
QByteArray productPageReply(int rows, int page);

// The do-not-send marks a branch keeps for some of those products (every page has some).
QSet<QString> doNotSendKeys(int rows, int page);
