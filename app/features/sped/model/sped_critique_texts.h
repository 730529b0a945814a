#pragma once

#include <QString>

#include "app/features/sped/model/sped_replies.h"
#include "app/helpers/tone.h"

// How the SPED screens classify and name the service's critiques. The severity is lower-cased
// before it is compared; nothing else is trimmed or normalised.

// The tone of the three kinds a severity reads as: "error"/"erro" the fixed red,
// "warning"/"aviso" the fixed amber, anything else the fixed blue.
Tone critiqueSeverityTone(const QString& severity);

// "Erro", "Aviso" or "Info".
QString critiqueSeverityLabel(const QString& severity);

// The critique's short title: the first known message form found in the trimmed message
// (without regard to case, the captured codes kept as written), else "Aviso do SPED" for an
// "aviso", else the trimmed message, or "Critica do SPED" when it is empty.
QString critiqueTitle(const SpedCritique& critique);
