/*
 * Builds a pill around one wrapping label, and a row that joins two pills with an arrow. The label
 * holds the pill's only state: the constructor and `setValue` write the formatted text into it,
 * `text` reads it back and `sizeHint` measures it.
 */
#include "app/widgets/audit_value_pill.h"

#include <QHBoxLayout>
#include <QLayout>

#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

AuditValuePill::AuditValuePill(const QString& label, const QString& value, QWidget* parent)
    : TintedBox(
          [](const QWidget* w) {
            const AppDelmoraColors p = paletteAt(w);
            // Half the current height rounds the ends fully: 28 px high gives 14, 27 gives 13.5.
            return BoxLook{p.inputFill, p.border, w->height() / 2.0};
          },
          parent) {
  m_text = new ThemedLabel(auditValueText(label, value), [](const QWidget* w) {
    return TextLook{delmora::Theme::of(w).text.bodySmall.font(700), paletteAt(w).textPrimary};
  });
  m_text->setObjectName(u"auditValuePillText"_s);
  // Recorded values can hold markup characters; they must show literally.
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 5, 10, 5);
  row->addWidget(m_text);
  // The hint is the widest a layout makes the pill; it may still shrink, and the text then wraps.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void AuditValuePill::setValue(const QString& label, const QString& value) {
  m_text->setText(auditValueText(label, value));
}

QSize AuditValuePill::sizeHint() const {
  const QMargins margins = layout()->contentsMargins();
  // A text 100 px wide asks for 100 + 10 + 10 + 2 = 122 px.
  const int width = m_text->fontMetrics().horizontalAdvance(m_text->text()) + margins.left() +
                    margins.right() + 2;
  return {width, heightForWidth(width)};
}

QString AuditValuePill::text() const {
  return m_text->text();
}

// The holder has no parent, so the caller must take it over; both pills become its children and go
// with it.
QWidget* auditValuePair(AuditValuePill* before, AuditValuePill* after, QMargins margins) {
  auto* holder = new QWidget;
  auto* pills = new WrapLayout(8, 6, holder);
  pills->setContentsMargins(margins);
  pills->setRowAlignment(Qt::AlignVCenter);
  pills->addWidget(before);
  pills->addWidget(new ThemedIcon(delmora::icon::arrowForwardOutlined.toString(), 18,
                                  [](const QWidget* w) { return paletteAt(w).textMuted; }));
  pills->addWidget(after);
  return holder;
}
