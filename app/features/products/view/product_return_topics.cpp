#include "app/features/products/view/product_return_topics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/common/brivex_return_detail.h"
#include "app/features/products/view/product_history_divider.h"
#include "app/features/products/view/return_status_marks.h"
#include "app/features/products/view/return_topic_status.h"
#include "app/helpers/date_text.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

// Room enough for any message or detail outside compact mode.
constexpr int kUnclamped = 1000;

TextLook topicLook(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textPrimary};
}

TextLook smallMuted(const QWidget* w) {
  return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
}

}  // namespace

// Stands in for an empty list, so the card has one row saying that nothing came back instead of a
// heading over nothing.
ProductReturnTopic defaultReturnTopic() {
  ProductReturnTopic topic;
  topic.label = u"NCM"_s;
  topic.status = u"no_return"_s;
  topic.message = u"Sem retorno da Brivex para este assunto."_s;
  return topic;
}

ProductReturnTopicRow::ProductReturnTopicRow(const ProductReturnTopic& topic, bool compact,
                                             const QDateTime& now, QWidget* parent)
    : TintedBox(
          [status = topic.status](const QWidget* w) {
            const QColor c = returnTopicStatusColor(status, w);
            return BoxLook{withOpacity(c, 0.07), withOpacity(c, 0.34), 8};
          },
          parent),
      m_status(topic.status) {
  setObjectName(u"productReturnTopicRow"_s);
  auto* row = new QHBoxLayout(this);
  const int pad = compact ? 8 : 10;
  // The sides get 2 more than the top and bottom, so compact mode has 10 and 8, the normal one 12
  // and 10.
  row->setContentsMargins(pad + 2, pad, pad + 2, pad);
  row->setSpacing(compact ? 8 : 10);
  row->addWidget(new ReturnStatusDot(topic.status), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  column->setSpacing(3);
  row->addLayout(column, 1);

  auto* heading = new QWidget;
  // The label, status and time share one line while they fit and wrap on a narrow card, with 8
  // between them and 2 between lines.
  auto* wrap = new WrapLayout(8, 2, heading);
  wrap->setContentsMargins(0, 0, 0, 0);
  wrap->setRowAlignment(Qt::AlignVCenter);
  m_label = new ThemedLabel(topic.label, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
  });
  m_statusLabel = new ThemedLabel(
      returnTopicStatusLabel(topic.status), [status = topic.status](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodySmall.font(700), returnTopicStatusColor(status, w)};
      });
  wrap->addWidget(m_label);
  wrap->addWidget(m_statusLabel);
  // The time is optional. Without it no label is made, and m_received has to be null then, because
  // receivedText() tests it to answer with an empty string.
  if (topic.receivedAt) {
    // The current moment is passed in and not read here, so all rows of a matrix count their age
    // from the same instant.
    m_received = new ThemedLabel(relativeTime(*topic.receivedAt, now), [](const QWidget* w) {
      return TextLook{Theme::of(w).text.labelSmall.font(), paletteAt(w).textMuted};
    });
    wrap->addWidget(m_received);
  }
  column->addWidget(heading);

  // Compact mode allows two lines; otherwise the limit is so high that the text shows in full.
  m_message = new ClampedText(topicLook, compact ? 2 : kUnclamped);
  m_message->setText(topic.message);
  column->addWidget(m_message);
  for (const QString& detail : topic.details) {
    auto* text = new ClampedText(smallMuted, compact ? 2 : kUnclamped);
    // Each detail goes through the shared wording helper, while the message above is shown as it
    // came.
    text->setText(friendlyBrivexReturnDetail(detail));
    // Kept in the order of the topic's details, so detailTexts() gives them back in that order.
    m_details << text;
    column->addWidget(text);
  }
}

QString ProductReturnTopicRow::labelText() const {
  return m_label->text();
}

QString ProductReturnTopicRow::statusText() const {
  return m_statusLabel->text();
}

QString ProductReturnTopicRow::receivedText() const {
  return m_received ? m_received->text() : QString();
}

QString ProductReturnTopicRow::messageText() const {
  return m_message->text();
}

QStringList ProductReturnTopicRow::detailTexts() const {
  QStringList texts;
  for (const ClampedText* detail : m_details) texts << detail->text();
  return texts;
}

// Works the colour out again from the stored status and this widget's theme, so it follows a theme
// change as the box does.
QColor ProductReturnTopicRow::statusColor() const {
  return returnTopicStatusColor(m_status, this);
}

ProductReturnTopicMatrix::ProductReturnTopicMatrix(const QList<ProductReturnTopic>& topics,
                                                   bool compact, const QDateTime& now,
                                                   QWidget* parent)
    : TintedBox(paletteBox(&AppDelmoraColors::surface, 8), parent) {
  setObjectName(u"productReturnTopicMatrix"_s);
  auto* column = new QVBoxLayout(this);
  const int pad = compact ? 12 : 16;
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(compact ? 8 : 10);
  column->addWidget(new ThemedLabel(u"Conferência por assunto"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.titleSmall.font(800), paletteAt(w).textPrimary};
  }));
  // From here on the list has at least one topic, so the loop needs no case for an empty one.
  const QList<ProductReturnTopic> shown =
      topics.isEmpty() ? QList<ProductReturnTopic>{defaultReturnTopic()} : topics;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    if (i > 0) column->addWidget(historyDivider());
    column->addWidget(new ProductReturnTopicRow(shown[i], compact, now));
  }
  // Compact cards end here without a legend. Anything meant for both sizes has to be added above
  // this line.
  if (compact) return;
  m_legend = new QWidget;
  auto* legend = new WrapLayout(14, 6, m_legend);
  legend->setContentsMargins(0, 2, 0, 0);
  // The legend's order, each status in the words its rows use.
  for (QStringView status : {u"no_return", u"corrected", u"checked", u"attention", u"received"})
    legend->addWidget(
        new ReturnLegendItem(status.toString(), returnTopicStatusLabel(status.toString())));
  column->addWidget(m_legend);
}

QList<ProductReturnTopicRow*> ProductReturnTopicMatrix::rows() const {
  return findChildren<ProductReturnTopicRow*>();
}
