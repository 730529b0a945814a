#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <utility>

#include "app/helpers/result.h"

// URLs are built as encoded bytes and parsed strictly, so nothing typed by an operator (a branch
// id, an access key, a search text) is ever decoded again or read as URL syntax.

// How a value goes into a path: a path segment keeps only RFC 3986's unreserved characters; a
// URI component also keeps "!~*'()"; "as given" inserts the text unchanged.
enum class SegmentEncoding { PathSegment, UriComponent, AsGiven };

struct PathArg {
  QString name;  // the placeholder, without braces
  QString value;
};
using PathArgs = QList<PathArg>;
using Query = QList<std::pair<QString, QString>>;  // sent in this order

QByteArray encodeSegment(const QString& value, SegmentEncoding encoding);

// Every byte outside the unreserved set percent-encoded: "+" is "%2B", a blank "%20".
QByteArray encodeQueryPart(const QString& value);

// `base` (no trailing "/") + the template with each "{name}" replaced + "?" + the query. Fails
// when a placeholder is left or the result is not a valid URL.
Result<QUrl> buildUrl(const QString& base, QStringView pathTemplate, const PathArgs& args,
                      SegmentEncoding encoding, const Query& query);
