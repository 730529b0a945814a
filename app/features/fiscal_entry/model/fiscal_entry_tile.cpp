/*
 * Works out everything a queue tile shows from one invoice, with no state beyond regular
 * expressions built once. The lower-cased reason is searched for known phrases, and these findings
 * together with the workflow status choose the label, the guidance and the buttons. The reason
 * itself is split into lines and each line into plain and emphasised spans. The screen reader text
 * is then put together from the finished tile, and relies on the status chip and the invoice line
 * being first in their lists.
 */
#include "app/features/fiscal_entry/model/fiscal_entry_tile.h"

#include <QRegularExpression>
#include <algorithm>

#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// The search is case-sensitive, which is why the detectors need a reason already in lower case.
bool containsAny(const QString& text, std::initializer_list<QStringView> phrases) {
  return std::any_of(phrases.begin(), phrases.end(),
                     [&text](QStringView phrase) { return text.contains(phrase); });
}

QString twoDecimals(const std::optional<double>& value) {
  return value ? QString::number(*value, 'f', 2) : u"-"_s;
}

}  // namespace

bool hasCostFractionIssue(const QString& reasonLower) {
  // The phrases below count only in a reason about a calculated cost, so a mention of "fracao"
  // elsewhere does not offer the fraction adjustment.
  if (!reasonLower.contains(u"custo calculado")) return false;
  return containsAny(reasonLower, {u"maior que o preco de venda", u"maior que o preço de venda",
                                   u"dobro do custo anterior",
                                   u"menor que metade do custo anterior", u"fracao", u"fração"});
}

// An inactive supplier link is in this list and also matches hasInactiveProductIssue, so such a
// reason sets both findings and gets both buttons.
bool hasLinkableProductIssue(const QString& reasonLower) {
  return containsAny(reasonLower,
                     {u"nao localizado no trelmo", u"nao possui vinculo fornecedor-produto",
                      u"possui vinculo fornecedor-produto inativo", u"encontrou mais de um produto",
                      u"cadastre ou vincule o produto", u"cadastre o vinculo"});
}

bool hasInactiveProductIssue(const QString& reasonLower) {
  // The shortened "inativo/exclu" stops before the letters that may carry an accent, so it matches
  // either spelling.
  return containsAny(reasonLower, {u"inativo/excluido no trelmo", u"inativo/exclu",
                                   u"vinculo fornecedor-produto inativo"});
}

QStringList splitFiscalEntryReasonLines(const QString& reason) {
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) return {u"Sem motivo registrado."_s};
  static const QRegularExpression marker(u"Item\\s+\\d+\\s*:"_s,
                                         QRegularExpression::CaseInsensitiveOption);
  QList<qsizetype> starts;
  for (auto it = marker.globalMatch(trimmed); it.hasNext();) starts << it.next().capturedStart();
  // A single marker is no list, so the text stays whole, including whatever comes before the
  // marker.
  if (starts.size() < 2) return {trimmed};
  QStringList lines;
  // Text before the first marker gets its own line: "Falha. Item 1: sem custo Item 2: sem vinculo"
  // has markers at 7 and 25 and gives "Falha.", "Item 1: sem custo" and "Item 2: sem vinculo".
  if (starts.first() > 0) {
    const QString before = trimmed.left(starts.first()).trimmed();
    if (!before.isEmpty()) lines << before;
  }
  for (qsizetype i = 0; i < starts.size(); ++i) {
    // A line runs up to the next marker, and the last one to the end of the text.
    const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : trimmed.size();
    const QString line = trimmed.mid(starts[i], end - starts[i]).trimmed();
    if (!line.isEmpty()) lines << line;
  }
  return lines.isEmpty() ? QStringList{trimmed} : lines;
}

QList<ReasonSpan> buildReasonSpans(const QString& line) {
  // Built on the first call and reused, as compiling the expressions for each line would be wasted
  // work.
  static const QList<QRegularExpression> patterns = [] {
    QList<QRegularExpression> list;
    for (const QString& pattern :
         {u"ficou maior que o pre[cç]o de venda\\s+R\\$\\s*[\\d.,]+"_s,
          u"ficou mais que o dobro do custo anterior\\s+R\\$\\s*[\\d.,]+"_s,
          u"ficou menor que metade do custo anterior\\s+R\\$\\s*[\\d.,]+"_s,
          u"nao possui custo anterior para comparacao"_s, u"nao possui preco de venda cadastrado"_s,
          u"ficou sem custo calculado"_s})
      list << QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
    return list;
  }();
  QList<std::pair<qsizetype, qsizetype>> matches;
  for (const QRegularExpression& pattern : patterns)
    for (auto it = pattern.globalMatch(line); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      matches.append({match.capturedStart(), match.capturedEnd()});
    }
  // Matches were gathered pattern by pattern, but the walk below needs them by position. Between
  // two that start together, the stable sort keeps the earlier pattern first, and that one wins.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<ReasonSpan> spans;
  // The cursor marks the end of the text already emitted. In "Custo ficou sem custo calculado
  // hoje" the match covers 6 to 31, giving "Custo " plain, the phrase emphasised and " hoje"
  // plain.
  qsizetype cursor = 0;
  for (const auto& [start, end] : matches) {
    if (start < cursor) continue;  // overlaps one already emphasised
    if (start > cursor) spans.append({line.mid(cursor, start - cursor), false});
    spans.append({line.mid(start, end - start), true});
    cursor = end;
  }
  if (cursor < line.size()) spans.append({line.mid(cursor), false});
  // An empty line still yields one span, so a caller can count on at least one.
  if (spans.isEmpty()) spans.append({line, false});
  return spans;
}

QString tileDateLabel(const std::optional<QDateTime>& date) {
  // The day below is taken at the date's own offset, the one parseIssueDate restored, with no
  // conversion to local time.
  if (!date || date->toMSecsSinceEpoch() == 0) return u"-"_s;
  const QDate day = date->date();
  return u"%1/%2/%3"_s.arg(day.day(), 2, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.year());
}

// Only the launch label depends on busy; the other actions read the same either way.
QString tileActionLabel(TileAction action, bool busy) {
  switch (action) {
    case TileAction::Retry:
      return u"Revalidar"_s;
    case TileAction::LinkCfop:
      return u"Vincular este CFOP"_s;
    case TileAction::Release:
      return u"Liberar"_s;
    case TileAction::ActivateProducts:
      return u"Ativar produtos"_s;
    case TileAction::LinkProduct:
      return u"Vincular produto"_s;
    case TileAction::AdjustFraction:
      return u"Ajustar fracao"_s;
    case TileAction::Launch:
      return busy ? u"Lancando"_s : u"Lancar no Trelmo"_s;
    case TileAction::Remove:
      return u"Remover da fila"_s;
  }
  return {};
}

FiscalEntryTile fiscalEntryTile(const FiscalEntryDocument& d) {
  const QString& status = d.workflowStatus;
  const QString reasonLower = d.reason.toLower();
  const bool taxRuleIssue = isFiscalEntryTaxRuleIssue(d);
  // Splits waiting_operation_link in two: either the CFOP needs a link or the reason tells of a
  // tax rule, so at most one of the two guidance texts applies.
  const bool needsCfopLink = status == u"waiting_operation_link" && !taxRuleIssue;
  const bool productWait = status == u"waiting_product_link";
  // Product findings count only while the invoice waits for a product link, whereas the cost
  // fraction finding below holds in any status.
  const bool inactiveIssue = productWait && hasInactiveProductIssue(reasonLower);
  const bool linkableIssue = productWait && hasLinkableProductIssue(reasonLower);
  const bool fractionIssue = hasCostFractionIssue(reasonLower);

  FiscalEntryTile tile;
  // The label changes only when activation is the sole product problem; if a link is also needed,
  // the general status label stays.
  if (productWait && inactiveIssue && !linkableIssue)
    tile.statusLabel = u"Ativar produto"_s;
  else
    tile.statusLabel = fiscalEntryStatusLabel(taxRuleIssue ? u"waiting_tax_rule"_s : status);
  // The raw status is enough here: waiting_operation_link and waiting_tax_rule have the same tone
  // in the table.
  tile.statusTone = fiscalEntryStatusTone(status);

  // This chip must stay first, because fiscalEntryTileDescription skips index 0 as already spoken
  // in the tile's name.
  tile.chips.append({tile.statusLabel, tile.statusTone});
  tile.chips.append({d.brivexStatus.isEmpty() ? u"Brivex"_s : d.brivexStatus, Tone::Info});
  if (!d.mainCfop.isEmpty()) tile.chips.append({u"CFOP "_s + d.mainCfop, Tone::Brand});
  if (d.manualReleased) tile.chips.append({u"Liberada"_s, Tone::Success});

  // The invoice line must stay first for the same reason. The value to copy is the bare number,
  // without the dash shown when it is empty.
  tile.lines.append({u"Nota"_s,
                     u"NF "_s + emptyAsDash(d.number) + u" serie "_s + emptyAsDash(d.series) +
                         u" - "_s + emptyAsDash(d.branchName),
                     d.number, u"Numero da nota"_s, true});
  tile.lines.append({u"Chave"_s, d.accessKey, d.accessKey, u"Chave da nota"_s, false});
  // One known supplier field is enough to show both lines, the missing one as a dash.
  if (!d.supplierCnpj.isEmpty() || !d.supplierName.isEmpty()) {
    tile.lines.append({u"Fornecedor CNPJ"_s, emptyAsDash(d.supplierCnpj), d.supplierCnpj,
                       u"CNPJ do fornecedor"_s, false});
    tile.lines.append({u"Fornecedor"_s, emptyAsDash(d.supplierName), d.supplierName,
                       u"Razao do fornecedor"_s, false});
  }

  for (const QString& line : splitFiscalEntryReasonLines(d.reason))
    tile.reasonLines.append(buildReasonSpans(line));

  if (needsCfopLink)
    tile.guidance =
        u"O que fazer: vincule o CFOP "_s + (d.mainCfop.isEmpty() ? u"-"_s : d.mainCfop) +
        u" desta filial a uma operacao fiscal ativa do Trelmo. Depois salve o vinculo e revalide a nota."_s;
  else if (taxRuleIssue)
    tile.guidance =
        u"O que fazer: revise as regras de ICMS de compra do cadastro dos produtos para o CFOP de entrada informado. Depois revalide a nota."_s;

  tile.facts = {{TileFactIcon::Company, emptyAsDash(d.companyCnpj)},
                {TileFactIcon::Date, tileDateLabel(d.issueDate)},
                {TileFactIcon::Total, twoDecimals(d.totalValue)},
                {TileFactIcon::Attempts, QString::number(d.attempts) + u" tentativa(s)"_s}};

  // Labels are made as not busy, so the tile does not depend on what is running; the busy wording
  // needs its own call to tileActionLabel.
  const auto offer = [&tile](TileAction action, bool filled) {
    tile.buttons.append({action, tileActionLabel(action, false), filled});
  };
  // The order of these calls is the order of the buttons. A "ready" invoice not yet released, with
  // no cost issue, gets Retry, Release, Launch and Remove.
  offer(TileAction::Retry, false);
  if (needsCfopLink) offer(TileAction::LinkCfop, true);
  if (!d.manualReleased) offer(TileAction::Release, false);
  if (inactiveIssue) offer(TileAction::ActivateProducts, true);
  if (linkableIssue) offer(TileAction::LinkProduct, true);
  if (fractionIssue) offer(TileAction::AdjustFraction, true);
  // The match is exact: "ready_to_launch" gets no launch button.
  if (status == u"ready") offer(TileAction::Launch, true);
  offer(TileAction::Remove, false);
  return tile;
}

QString fiscalEntryTileDescription(const FiscalEntryTile& tile) {
  QStringList parts;
  QStringList chips;
  for (qsizetype i = 1; i < tile.chips.size(); ++i) chips << tile.chips[i].label;
  if (!chips.isEmpty()) parts << chips.join(u", "_s);
  for (qsizetype i = 1; i < tile.lines.size(); ++i)
    parts << tile.lines[i].label + u": "_s + tile.lines[i].value;
  for (const QList<ReasonSpan>& line : tile.reasonLines) {
    QString text;
    // The spans cover the line without gaps or overlaps, so joining them restores it in full.
    for (const ReasonSpan& span : line) text += span.text;
    parts << text;
  }
  if (!tile.guidance.isEmpty()) parts << tile.guidance;
  QStringList facts;
  for (const TileFact& fact : tile.facts) facts << fact.text;
  if (!facts.isEmpty()) parts << facts.join(u", "_s);
  return parts.join(u'\n');
}
