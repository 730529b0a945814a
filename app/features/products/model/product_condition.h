#pragma once

#include <QString>
#include <optional>

#include "app/helpers/tone.h"

// Where a monitored product stands between the ERP and Brivex.
enum class ProductCondition {
  LoadedFromTrelmo,
  Correct,
  ReturnReceived,
  NeedsUser,
  WaitingBriv,
  Failed
};

// The backend's condition text, in any letter case; a text it does not know, or none, reads as
// loaded from the ERP.
ProductCondition productConditionFromApi(const QString& text);

// One condition tab of the screen; tab 0 ("Todos") stands for no condition.
struct ProductConditionTab {
  int index;
  QString label;
  std::optional<ProductCondition> condition;
};

inline constexpr int kProductConditionTabCount = 7;

// The tabs in the screen's order (Todos, No Trelmo, Retornos tratados, Corretos, Nao aplicados,
// Aguardando Briv, Falhas), which differs from the order of the conditions.
const ProductConditionTab& productConditionTab(int index);

// The condition a tab asks the backend for: none for "Todos" and for an index outside the tabs.
std::optional<ProductCondition> conditionOfTab(int index);

// The text sent in the page query's "condition".
QString conditionApiText(ProductCondition condition);

// The tab a condition is counted and shown under.
int tabOfCondition(ProductCondition condition);

// The badge's explanation of a condition.
QString conditionTooltip(ProductCondition condition);

// The badge's colour: muted while only loaded from the ERP, success when correct, info when a
// return was handled, warning when the user must act, the fixed cobalt while waiting for Brivex,
// danger when it failed.
Tone conditionTone(ProductCondition condition);
