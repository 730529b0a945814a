#pragma once

#include <QString>

// What the app says when a service could not be reached or answered nothing readable, as the
// tests of its failure texts expect it written.
inline const QString kCommunicationFailed = QStringLiteral("Opa! A comunicação não funcionou.");

// What comes before the network layer's own words when the monitor could not be reached.
inline const QString kMonitorUnreachable = QStringLiteral(
    "Nao foi possivel falar com o monitor local. Confira se a API esta aberta e tente novamente. "
    "Detalhe: ");
