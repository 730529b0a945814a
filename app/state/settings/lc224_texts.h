#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The LC 224 card's status texts and the import of a list file. Pure.
namespace lc224_texts {

// What a finished preview reports: the counts, or that the lists reached no product.
QString previewMessage(qint64 total, qint64 correct, qint64 exceptions);

// The list field's text after importing `content`: the file decoded as UTF-8 (malformed bytes
// replaced) and trimmed, after the field's own trimmed text and a line feed when that is not
// empty. None when the file holds nothing but blanks: the field stays as it is.
std::optional<QString> listWithImportedFile(const QString& current, const QByteArray& content);

}  // namespace lc224_texts
