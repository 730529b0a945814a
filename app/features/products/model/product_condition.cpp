#include "app/features/products/model/product_condition.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

using enum ProductCondition;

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
  return tabs()[index >= 0 && index < kProductConditionTabCount ? index : 0];
}

std::optional<ProductCondition> conditionOfTab(int index) {
  return productConditionTab(index).condition;
}

QString conditionApiText(ProductCondition condition) {
  switch (condition) {
    case LoadedFromTrelmo:
      return u"loaded_from_trelmo"_s;
    case Correct:
      return u"correct"_s;
    case ReturnReceived:
      return u"return_received"_s;
    case NeedsUser:
      return u"needs_user"_s;
    case WaitingBriv:
      return u"waiting_brivex"_s;
    case Failed:
      return u"failed"_s;
  }
  return {};
}

int tabOfCondition(ProductCondition condition) {
  for (const ProductConditionTab& tab : tabs())
    if (tab.condition == condition) return tab.index;
  return 0;
}

QString conditionTooltip(ProductCondition condition) {
  switch (condition) {
    case LoadedFromTrelmo:
      return u"No Trelmo: produto carregado do cadastro, ainda sem envio registrado."_s;
    case Correct:
      return u"Correto: a Brivex nao indicou mudanca para este produto."_s;
    case ReturnReceived:
      return u"Retorno tratado: o monitor aplicou o que veio com dados suficientes, mas isso nao garante que todos os tributos do produto estejam corretos."_s;
    case NeedsUser:
      return u"Nao aplicado: faltou alguma informacao para corrigir este produto."_s;
    case WaitingBriv:
      return u"Aguardando Brivex: produto enviado e ainda sem resposta."_s;
    case Failed:
      return u"Falha: nao foi possivel concluir este produto."_s;
  }
  return {};
}
