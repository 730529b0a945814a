/*
 * Turns prices, times, descriptions and statuses into the texts and tones the pricing screen
 * shows. The functions keep no state and work from their arguments alone.
 */
#include "app/features/pricing/model/pricing_texts.h"

#include "app/features/pricing/model/pricing_price_return.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString money(double value) {
  // QString::number writes a point whatever the locale, so 1234.5 passes through "1234.50" and
  // ends as "R$ 1234,50".
  return u"R$ "_s + QString::number(value, 'f', 2).replace(u'.', u',');
}

QString pricingCountdownClock(std::chrono::milliseconds remaining) {
  // The cast drops part seconds: 125900 ms is 125 s and reads "02:05".
  const qint64 seconds =
      std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(remaining).count());
  const auto twoDigits = [](qint64 n) { return QString::number(n).rightJustified(2, u'0'); };
  return twoDigits(seconds / 60) + u':' + twoDigits(seconds % 60);
}

QString pricingOptionDescription(const QList<ProductFilterOption>& options, const QString& id,
                                 const QString& description) {
  const QString own = description.trimmed();
  // A description that merely repeats the id counts as none, so the options get a chance to supply
  // a better one.
  if (!own.isEmpty() && own != id) return own;
  for (const ProductFilterOption& option : options) {
    if (option.id != id) continue;
    // A blank match does not end the search; a later option with the same id may still have a
    // text.
    if (const QString known = option.description.trimmed(); !known.isEmpty()) return known;
  }
  return id;
}

QString pricingProductLabel(const QString& description, const QString& code) {
  return description.isEmpty() ? u"Produto "_s + code : description;
}

QString pricingStatusLabel(const QString& status) {
  return status == kPricingAwaitingReview ? u"Pendente"_s : u"Aplicado no ERP"_s;
}

Tone pricingStatusTone(const QString& status) {
  if (status == kPricingAppliedAutomatic || status == kPricingApprovedManual) return Tone::Success;
  if (status == kPricingAwaitingReview) return Tone::FixedOrange;
  // An unknown status keeps the label of an applied price but not its success tone.
  return Tone::Secondary;
}
