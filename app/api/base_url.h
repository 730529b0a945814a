#pragma once

#include <QString>
#include <QUrl>

// The services' base URLs, resolved once at start from the values fixed at build time.

// Removes one trailing "/" (a text ending in two keeps one); an empty text stays empty.
QString withoutTrailingSlash(const QString& text);

// The configured URL without surrounding blanks, or, when that is empty, the program's own base
// address turned into a service address: scheme "https" only when the address is https, its
// host ("localhost" when blank) and `fallbackPort`; never a trailing "/".
QString resolveBaseUrl(const QString& configured, const QUrl& ownBaseAddress, int fallbackPort);

QString resolveMonitorApiBaseUrl(const QString& configured, const QUrl& ownBaseAddress);
QString resolveSpedApiBaseUrl(const QString& configured, const QUrl& ownBaseAddress);

// The desktop's own base address: the current directory as a file URL.
QUrl desktopBaseAddress();
