/*
 * Builds the card for one correction round of a product, with an icon beside a column of title,
 * time and changes. The constructor walks the round's entries once and creates the widgets for
 * each, choosing by compact mode and then by whether the entry is about tax. A tax entry outside
 * compact mode gets its own inner card, with the values before and after and a note on how the
 * link was made. Nothing is updated later, so a changed round needs a new card. The text getters
 * read back what the constructors put in place.
 */
#include "app/features/products/view/product_history_round_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/common/brivex_return_detail.h"
#include "app/features/products/model/audit_display.h"
#include "app/features/products/view/compact_audit_change_row.h"
#include "app/features/products/view/product_history_divider.h"
#include "app/helpers/date_text.h"
#include "app/widgets/audit_value_pill.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// The look functions take the widget and read the theme through it, so a label can ask again for
// its font and colour when the theme changes.
TextLook heavy(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
}

TextLook boldLook(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
}

TextLook hint(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
}

TextLook smallLook(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
}

// The label has no parent yet; the caller has to add it to a layout, which then gives it an owner.
ThemedLabel* wrappedLabel(const QString& text, TextLookOf look) {
  auto* label = new ThemedLabel(text, std::move(look));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TaxChangeSummary::TaxChangeSummary(const AuditLogEntry& entry, QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::inputFill, 8), parent) {
  setObjectName(u"taxChangeSummary"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  m_title = wrappedLabel(taxAuditLabel(entry), heavy);
  column->addWidget(m_title);
  // The description comes from the entry's old data, with the key given in two casings because the
  // data may carry either.
  m_before = new AuditValuePill(
      u"Antes"_s,
      taxDisplayForAudit(entry.oldValue,
                         auditJsonText(entry.oldData, {"taxDescription", "TaxDescription"})));
  // The new data is also searched under a plain "description" key, which the old data above is
  // not.
  m_after = new AuditValuePill(
      u"Agora"_s,
      taxDisplayForAudit(entry.newValue,
                         auditJsonText(entry.newData, {"taxDescription", "TaxDescription",
                                                       "description", "Description"})));
  column->addWidget(auditValuePair(m_before, m_after));
  // The flag read from the new data picks the sentence: true says that a new tax record was made,
  // false that an equal one was already there. Either way the product was linked to it.
  m_note =
      wrappedLabel(auditJsonBool(entry.newData)
                       ? u"Nova tributacao cadastrada. O produto foi vinculado a ela."_s
                       : u"Tributacao equivalente ja existia. O produto foi vinculado a ela."_s,
                   hint);
  column->addWidget(m_note);
}

QString TaxChangeSummary::titleText() const {
  return m_title->text();
}

// The order is fixed, the value before and then the value now.
QStringList TaxChangeSummary::pillTexts() const {
  return {m_before->text(), m_after->text()};
}

QString TaxChangeSummary::noteText() const {
  return m_note->text();
}

ProductHistoryRoundCard::ProductHistoryRoundCard(const ProductHistoryRound& round, bool compact,
                                                 QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::surface, 8), parent) {
  setObjectName(u"productHistoryRoundCard"_s);
  auto* row = new QHBoxLayout(this);
  const int pad = compact ? 12 : 14;
  row->setContentsMargins(pad, pad, pad, pad);
  row->setSpacing(compact ? 10 : 12);
  row->addWidget(new ThemedIcon(delmora::icon::taskAltOutlined.toString(), compact ? 20 : 22,
                                [](const QWidget* w) { return paletteAt(w).success; }),
                 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(compact ? 6 : 8);
  // The stretch gives the column all the width the icon leaves, which the wrapping labels need.
  row->addLayout(column, 1);

  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  m_title = wrappedLabel(productHistoryRoundTitle(round), heavy);
  // The time is converted to the local zone before formatting, so the text shows the user's clock.
  m_time = wrappedLabel(formatDateTimeShort(round.time.toLocalTime()), hint);
  titles->addWidget(m_title);
  titles->addWidget(m_time);
  column->addLayout(titles);

  for (qsizetype i = 0; i < round.entries.size(); ++i) {
    const AuditLogEntry& entry = round.entries[i];
    // The divider goes before each entry but the first, so three entries get two dividers and none
    // sits at an edge.
    if (i > 0) column->addWidget(historyDivider());
    // Compact mode is tested first, so a tax entry there gets the same single row as any other
    // change and no inner card.
    if (compact) {
      column->addWidget(new CompactAuditChangeRow(entry));
    } else {
      column->addWidget(wrappedLabel(productFieldLabel(entry.fieldName), boldLook));
      if (isTaxAudit(entry))
        column->addWidget(new TaxChangeSummary(entry));
      else
        column->addWidget(auditValuePair(new AuditValuePill(u"Antes"_s, entry.oldValue),
                                         new AuditValuePill(u"Depois"_s, entry.newValue)));
    }
    // Skips only the details. The change itself was already added above, so an entry without
    // details still shows.
    if (entry.details.isEmpty()) continue;
    const QString details = friendlyBrivexReturnDetails(entry.details);
    // The list keeps the full readable text, so detailTexts() is not shortened by the four line
    // limit that compact mode puts on the widget.
    m_details << details;
    if (compact) {
      auto* text = new ClampedText(smallLook, 4);
      text->setKeepsLineBreaks(true);
      text->setText(details);
      column->addWidget(text);
    } else {
      column->addWidget(wrappedLabel(details, smallLook));
    }
  }
}

QString ProductHistoryRoundCard::titleText() const {
  return m_title->text();
}

QString ProductHistoryRoundCard::timeText() const {
  return m_time->text();
}

QStringList ProductHistoryRoundCard::detailTexts() const {
  return m_details;
}
