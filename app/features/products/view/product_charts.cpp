/*
 * Turns the summary's counters into five cards of ready-made texts, colours and bar ratios, in the
 * order they are to appear. It keeps no state, so equal counters give equal lists and a view can
 * compare charts to skip needless work. Bars within a card are independent shares of the total and
 * need not add up to 1.
 */
#include "app/features/products/view/product_charts.h"

#include <cmath>

#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

QList<ProductChart> buildProductChartsFromSummary(const ProductSummaryData& s) {
  // The total is checked first because 0 / 0 would give NaN; with 30 of 120 the result is 0.25.
  const auto ratio = [total = s.total](qint64 count) {
    return total == 0 ? 0.0 : double(count) / double(total);
  };
  const auto number = [](qint64 count) { return QString::number(count); };
  const QColor blue(0x2A, 0x5E, 0xA8), slate(0x7C, 0x8F, 0xA3), green(0x19, 0x84, 0x5A);
  const QColor teal(0x00, 0x6C, 0x62), sage(0x94, 0xB7, 0xA8), orange(0xE1, 0x6B, 0x35);
  const QColor red(0xC8, 0x35, 0x32);
  // The first two cards open with this same bar, so it is built once.
  const ProductChartBar inTrelmo{u"No Trelmo"_s, ratio(s.loadedFromTrelmo), slate};
  return {
      {u"Condicao geral"_s,
       number(s.total),
       u"produtos carregados do Trelmo"_s,
       icon::inventory2Outlined.toString(),
       blue,
       {inTrelmo,
        {u"Corretos"_s, ratio(s.correct), green},
        {u"Retornos tratados"_s, ratio(s.returnReceived), blue}}},
      {u"Envio Brivex"_s,
       number(s.loadedFromTrelmo),
       u"produtos ainda sem envio registrado"_s,
       icon::outboxOutlined.toString(),
       blue,
       {inTrelmo, {u"Aguardando Brivex"_s, ratio(s.waitingBrivex), blue}}},
      {u"Retornos tratados"_s,
       number(s.returnReceived),
       number(s.changedFields) + u" informacoes recebidas da Brivex"_s,
       icon::taskAltOutlined.toString(),
       teal,
       {{u"Tratados no Trelmo"_s, ratio(s.returnReceived), teal},
        {u"Sem alteracao"_s, ratio(s.correct), sage}}},
      {u"Nao aplicados"_s,
       number(s.needsUser),
       u"produtos que ainda nao tiveram dados suficientes"_s,
       icon::ruleFolderOutlined.toString(),
       orange,
       {{u"Nao aplicados"_s, ratio(s.needsUser), orange}}},
      {u"Falhas cadastrais"_s,
       number(s.failed),
       u"itens que impedem a conclusao do fluxo"_s,
       icon::reportProblemOutlined.toString(),
       red,
       {{u"Com falha"_s, ratio(s.failed), red},
        {u"Processaveis"_s, ratio(s.total - s.failed), green}}},
  };
}

// A ratio of 0.125 gives 12.5 and so "13%"; 1.3 gives "130%", since nothing is clamped here.
QString chartPercentText(double ratio) {
  return QString::number(std::llround(ratio * 100)) + u'%';
}
