#pragma once

#include <QString>
#include <QStringView>

// The text helpers every screen shares: shortened and dashed texts, digits, the CNPJ form.

// Trimmed; longer than `length` UTF-16 units: its first `length` units and "...".
QString shorten(const QString& text, qsizetype length);

// Trimmed, or "-" when nothing is left.
QString emptyAsDash(const QString& text);

// As it is, or "-" when empty.
QString orDash(const QString& text);

// The text with every character other than the ASCII digits 0 to 9 removed.
QString onlyDigits(const QString& text);

// Whether every character of the text is one of the ASCII digits 0 to 9; an empty text is.
bool isAllDigits(QStringView text);

// 14 digits as 00.000.000/0000-00; any other text unchanged, "-" when empty.
QString formatCnpj(const QString& text);
