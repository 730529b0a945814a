#pragma once

#include <QString>

// "Resposta invalida do backend.": what the fiscal documents and fiscal entry screens say of a
// monitor-backend reply that is not the JSON they read.
const QString& invalidBackendReplyText();
