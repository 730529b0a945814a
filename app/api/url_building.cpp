/*
 * Encodes values and joins base, path and query into one byte string, which is parsed only at the
 * end. Problems come back as an invalidArgument failure, whether in the arguments, the template or
 * the finished URL.
 */
#include "app/api/url_building.h"

using namespace Qt::StringLiterals;

QByteArray encodeSegment(const QString& value, SegmentEncoding encoding) {
  switch (encoding) {
    case SegmentEncoding::PathSegment:
      return QUrl::toPercentEncoding(value);
    case SegmentEncoding::UriComponent:
      // The second argument lists characters to leave unencoded.
      return QUrl::toPercentEncoding(value, "!~*'()");
    case SegmentEncoding::AsGiven:
      break;
  }
  return value.toUtf8();
}

QByteArray encodeQueryPart(const QString& value) {
  return QUrl::toPercentEncoding(value);
}

Result<QUrl> buildUrl(const QString& base, QStringView pathTemplate, const PathArgs& args,
                      SegmentEncoding encoding, const Query& query) {
  QByteArray path = pathTemplate.toUtf8();
  for (const PathArg& arg : args) {
    const QByteArray placeholder = '{' + arg.name.toUtf8() + '}';
    // Fails on an argument the template does not name, and on a name given twice, since the first
    // replacement removes every occurrence.
    if (!path.contains(placeholder))
      return Failure::invalidArgument(u"caminho sem {"_s + arg.name + u"}: "_s +
                                      pathTemplate.toString());
    path.replace(placeholder, encodeSegment(arg.value, encoding));
  }
  // Encoded values cannot trip this check, as their "{" has become "%7B"; one inserted as given
  // can.
  if (path.contains('{'))
    return Failure::invalidArgument(u"caminho incompleto: "_s + pathTemplate.toString());

  QByteArray encoded = base.toUtf8() + path;
  for (qsizetype i = 0; i < query.size(); ++i) {
    encoded += i == 0 ? '?' : '&';
    encoded += encodeQueryPart(query[i].first) + '=' + encodeQueryPart(query[i].second);
  }
  // Strict mode rejects bad input where the tolerant mode would repair it, so "a b" inserted as
  // given fails.
  const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
  // A relative URL can be valid, so scheme and host are required separately.
  if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
    return Failure::invalidArgument(u"URL invalida: "_s + QString::fromUtf8(encoded));
  return url;
}
