#pragma once

#include <QString>

// The ICMS texts the settings start with (and the equivalence editor restores).
const QString& defaultIcmsCfopRulesText();
const QString& defaultIcmsCstCsosnMappingsText();
