#pragma once

#include <QString>
#include <QtGlobal>

// Texts that name a size limit, in the units the operator reads (1 KB = 1024 bytes).

// "64 MB", "512 KB" or "100 bytes": the largest unit that gives a whole number, so a limit is
// never shown rounded.
QString byteSizeText(qint64 bytes);

// "O arquivo ncm.csv passa do limite de 5 MB.": a picked file refused by its size.
QString fileTooLargeText(const QString& name, qint64 limit);

// "Resposta maior que o limite de 64 MB.": a reply refused by its size.
QString replyTooLargeText(qint64 limit);
