/*
 * Pure conversions from backend values to screen texts: the kind code cut from an access key, the
 * look of a manifestation status, and money and quantities in Brazilian notation. Both number
 * formatters first round to fixed decimals and then work on the resulting text, so the sign is
 * judged by what will be printed.
 */
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"

#include <cmath>

#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

QString fiscalDocumentKindCodeFromAccessKey(const QString& accessKey) {
  const QString digits = onlyDigits(accessKey);
  return digits.size() == 44 ? digits.mid(20, 2) : QString();
}

ManifestStatusLook manifestStatusLook(const QString& status) {
  if (status == u"acknowledged") return {u"Ciencia"_s, Tone::Info, ManifestIcon::Eye};
  if (status == u"confirmed") return {u"Confirmada"_s, Tone::Success, ManifestIcon::CheckCircle};
  if (status == u"unknown") return {u"Desconhecida"_s, Tone::Warning, ManifestIcon::Question};
  if (status == u"not_performed")
    return {u"Nao realizada"_s, Tone::Secondary, ManifestIcon::CrossedCircle};
  if (status == u"manifest_failed") return {u"Falhou"_s, Tone::Danger, ManifestIcon::Failed};
  return {u"Pendente"_s, Tone::Warning, ManifestIcon::Hourglass};
}

namespace {

// Accepts digits and decimal marks but no minus, so callers pass the text without its sign.
bool onlyZeros(const QString& digits) {
  for (const QChar c : digits)
    if (c != u'0' && c != u'.' && c != u',') return false;
  return true;
}

}  // namespace

QString formatFiscalDocumentCurrency(double value) {
  const QString fixed = QString::number(std::fabs(value), 'f', 2);
  const qsizetype point = fixed.indexOf(u'.');
  const QString whole = fixed.left(point);
  QString grouped;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    // A point goes in wherever a multiple of three digits remains: 1234567 has 6 left at index 1
    // and 3 left at index 4, giving 1.234.567.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped.append(u'.');
    grouped.append(whole[i]);
  }
  // -0.004 shows no sign: what is printed is zero.
  const QString sign = value < 0 && !onlyZeros(fixed) ? u"-"_s : QString();
  return sign + u"R$ "_s + grouped + u',' + fixed.mid(point + 1);
}

QString formatFiscalDocumentNumber(std::optional<double> value) {
  if (!value) return u"-"_s;
  QString text = QString::number(*value, 'f', 3);
  while (text.contains(u'.') && text.endsWith(u'0')) text.chop(1);
  // The loop stops at the point, so 10.000 becomes "10." and then "10", keeping the zero of the
  // whole part.
  if (text.endsWith(u'.')) text.chop(1);
  // -0.0004 is "-0" by now and loses its sign here.
  if (text.startsWith(u'-') && onlyZeros(text.mid(1))) text = text.mid(1);
  return text.replace(u'.', u',');
}
