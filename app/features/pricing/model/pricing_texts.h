#pragma once

#include <QList>
#include <QString>
#include <chrono>

#include "app/helpers/tone.h"
#include "app/models/product_filter_option.h"

// The pricing screen's own ways of writing values; pure, so each is table-tested alone.

// "R$ " and the value with exactly two decimals after a comma, no thousands separators; a
// negative value keeps its sign after "R$ " ("R$ -1,50").
QString money(double value);

// The countdown's clock: whole minutes (however many) and seconds, each at least two digits.
// A negative duration reads "00:00"; the longest interval, a day, reads "1440:00" (never hours,
// unlike the top bar's countdown).
QString pricingCountdownClock(std::chrono::milliseconds remaining);

// The description, trimmed, when it says more than the id; else the first option's of that id
// that is not blank; else the id.
QString pricingOptionDescription(const QList<ProductFilterOption>& options, const QString& id,
                                 const QString& description);

// The product's description, or "Produto " and its code when it has none.
QString pricingProductLabel(const QString& description, const QString& code);

// The status badge's tooltip and accessible name: "Pendente" while awaiting review, else
// "Aplicado no ERP".
QString pricingStatusLabel(const QString& status);

// The status dot's tone: applied or approved success, awaiting review the fixed orange, any
// other status the secondary text colour.
Tone pricingStatusTone(const QString& status);
