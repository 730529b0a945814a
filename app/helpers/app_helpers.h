#pragma once

#include <QList>
#include <QString>

#include "app/models/branch_config.h"

// Formatting helpers every screen shares.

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

// The first branch whose id is exactly `id`, or none.
const BranchConfig* branchById(const QList<BranchConfig>& branches, const QString& id);

// The selection when it is "all" or a listed branch's id; "all" otherwise.
QString validBranchSelection(const QList<BranchConfig>& branches, const QString& selection);

// Trade name, else name, else legal name, each trimmed.
QString branchDisplayName(const BranchConfig& branch);
