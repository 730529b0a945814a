/*
 * Translates a product's condition between the backend's text, the screen's tabs and the badge's
 * look. Two constant tables, each built on first use, carry the data: one is indexed by the
 * condition's value, the other by the tab's number. Backend text becomes a condition, which then
 * leads to its tab, tooltip and query text; a chosen tab leads back to the condition to ask for.
 */
#include "app/features/products/model/product_condition.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using enum ProductCondition;

// Each condition, in the order of the values, with its tab, the text the page query sends for
// it and its badge's tooltip.
struct ConditionRow {
  ProductCondition condition;
  int tab;
  QString apiText;
  QString tooltip;
};

// `rowOf` finds a row by position, so a new condition needs its row at the same place as its
// enumerator. `Correct` has the value 1 and stands in row 1, though its tab is 3.
const std::array<ConditionRow, 6>& conditions() {
  static const std::array<ConditionRow, 6> table{{
      {LoadedFromTrelmo, 1, u"loaded_from_trelmo"_s,
       u"No Trelmo: produto carregado do cadastro, ainda sem envio registrado."_s},
      {Correct, 3, u"correct"_s, u"Correto: a Brivex nao indicou mudanca para este produto."_s},
      {ReturnReceived, 2, u"return_received"_s,
       u"Retorno tratado: o monitor aplicou o que veio com dados suficientes, mas isso nao garante que todos os tributos do produto estejam corretos."_s},
      {NeedsUser, 4, u"needs_user"_s,
       u"Nao aplicado: faltou alguma informacao para corrigir este produto."_s},
      {WaitingBriv, 5, u"waiting_brivex"_s,
       u"Aguardando Brivex: produto enviado e ainda sem resposta."_s},
      {Failed, 6, u"failed"_s, u"Falha: nao foi possivel concluir este produto."_s},
  }};
  return table;
}

// The value must be one of the enumerators, as it serves as the index without a check.
const ConditionRow& rowOf(ProductCondition condition) {
  return conditions()[std::size_t(condition)];
}

// The position, the `index` and the `tab` numbers in `conditions` must agree: `ReturnReceived`
// names tab 2, and position 2 here holds `ReturnReceived`.
const std::array<ProductConditionTab, kProductConditionTabCount>& tabs() {
  static const std::array<ProductConditionTab, kProductConditionTabCount> table{{
      {0, u"Todos"_s, std::nullopt},
      {1, u"No Trelmo"_s, LoadedFromTrelmo},
      {2, u"Retornos tratados"_s, ReturnReceived},
      {3, u"Corretos"_s, Correct},
      {4, u"Nao aplicados"_s, NeedsUser},
      {5, u"Aguardando Briv"_s, WaitingBriv},
      {6, u"Falhas"_s, Failed},
  }};
  return table;
}

}  // namespace

// Several texts fold into one condition, so the way back is not exact: "needs_review" reads as
// `ReturnReceived`, whose query text is "return_received". Blanks around the text are not trimmed.
ProductCondition productConditionFromApi(const QString& text) {
  const QString value = text.toLower();
  if (value == u"correct") return Correct;
  if (value == u"return_received" || value == u"corrected" || value == u"needs_review")
    return ReturnReceived;
  if (value == u"needs_user" || value == u"waiting_user") return NeedsUser;
  if (value == u"waiting_brivex") return WaitingBriv;
  if (value == u"failed") return Failed;
  return LoadedFromTrelmo;
}

const ProductConditionTab& productConditionTab(int index) {
  // An index such as -1 or 7 gives tab 0, so the reference returned is always to a real tab.
  return tabs()[index >= 0 && index < kProductConditionTabCount ? index : 0];
}

std::optional<ProductCondition> conditionOfTab(int index) {
  return productConditionTab(index).condition;
}

QString conditionApiText(ProductCondition condition) {
  return rowOf(condition).apiText;
}

int tabOfCondition(ProductCondition condition) {
  return rowOf(condition).tab;
}

QString conditionTooltip(ProductCondition condition) {
  return rowOf(condition).tooltip;
}

Tone conditionTone(ProductCondition condition) {
  // Without a default case, compilers can warn when a new condition has no tone; the return at the
  // end covers values outside the enumerators.
  switch (condition) {
    case ProductCondition::LoadedFromTrelmo:
      return Tone::Muted;
    case ProductCondition::Correct:
      return Tone::Success;
    case ProductCondition::ReturnReceived:
      return Tone::Info;
    case ProductCondition::NeedsUser:
      return Tone::Warning;
    case ProductCondition::WaitingBriv:
      return Tone::FixedCobalt;
    case ProductCondition::Failed:
      return Tone::Danger;
  }
  return Tone::Muted;
}
