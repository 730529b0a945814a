#pragma once

#include <QString>
#include <optional>

// Brivex names a return's tax scenario and field in short codes, one item per line
// ("sac_alq: 18"); these put such a line into words for the operator. Pure.

// The scenario a three-letter code names, any letter case; none for an unknown code.
std::optional<QString> brivexScenarioLabel(const QString& code);

// The tax field a code names, any letter case; none for an unknown code.
std::optional<QString> brivexScenarioFieldLabel(const QString& code);

// "sac_alq: 18" as "Saida Atacado Contribuinte - aliquota ICMS: 18", its leading blanks and
// everything after the colon kept; a line of any other shape, or with a code either table
// lacks, unchanged.
QString friendlyBrivexReturnDetail(const QString& line);

// Every line of a detail text reworded; a blank text unchanged.
QString friendlyBrivexReturnDetails(const QString& details);
