#pragma once

#include <QString>
#include <optional>

#include "app/helpers/tone.h"

// The pure texts of the fiscal documents screen. Colours and icons are named by what they mean;
// the view turns them into the palette's colours and the icon set's pictures.

// What the manifestation states and the four manifestation events are drawn with.
enum class ManifestIcon { Eye, CheckCircle, Question, CrossedCircle, Failed, Hourglass };

struct ManifestStatusLook {
  QString label;
  Tone tone;
  ManifestIcon icon;
};

// The kind code held in an access key: the 21st and 22nd of exactly 44 digits (anything but
// ASCII digits dropped first); the empty text otherwise.
QString fiscalDocumentKindCodeFromAccessKey(const QString& accessKey);

// The backend's manifestation status, compared exactly; anything it does not list is pending.
ManifestStatusLook manifestStatusLook(const QString& status);
inline QString manifestStatusLabel(const QString& status) {
  return manifestStatusLook(status).label;
}

// "R$ 1.234,50", "-R$ 1.234,50"; a value that rounds to zero has no sign.
QString formatFiscalDocumentCurrency(double value);
// Up to 3 decimals with "," and no trailing zeros, no grouping; "-" for none. A value that
// rounds to zero prints as "0".
QString formatFiscalDocumentNumber(std::optional<double> value);
