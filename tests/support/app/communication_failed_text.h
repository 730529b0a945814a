#pragma once

#include <QString>

// What the app says when a service could not be reached or answered nothing readable, as the
// tests of its failure texts expect it written.
inline const QString kCommunicationFailed = QStringLiteral("Opa! A comunicação não funcionou.");
