/*
 * Builds two headings from themed labels, one with an icon beside the text and one without. Fonts
 * and colours are passed as functions that look up the theme from the widget they are given, not
 * as fixed values, so a label can ask again when the theme changes. The setters only hand new text
 * or a new icon name to the child widgets, which hold the current values.
 */
#include "app/widgets/section_title.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {
constexpr int kTitleIconSize = 24;
}

SectionTitle::SectionTitle(QString icon, QString title, QString subtitle, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  m_icon = new ThemedIcon(
      std::move(icon), kTitleIconSize, [](const QWidget* w) { return Theme::of(w).colors.primary; },
      this);
  // Keeps the icon level with the start of the title when the text wraps onto more lines.
  row->addWidget(m_icon, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Created without a parent: the widget takes the label over when its column joins the row below.
  m_title = new ThemedLabel(std::move(title), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.titleMedium.font(800),
                    theme.text.titleMedium.colorOr(theme.colors.onSurface)};
  });
  m_title->setObjectName(u"sectionTitleTitle"_s);
  m_subtitle = new ThemedLabel(std::move(subtitle), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
  });
  m_subtitle->setObjectName(u"sectionTitleSubtitle"_s);
  for (ThemedLabel* label : {m_title, m_subtitle}) {
    // Wrapping makes a label's height depend on its width, so a narrow section grows taller
    // instead of cutting its text.
    label->setWordWrap(true);
    column->addWidget(label);
  }
  // The stretch of 1 gives the text all the width the icon leaves.
  row->addLayout(column, 1);
}

void SectionTitle::setIcon(const QString& icon) {
  m_icon->setName(icon);
}

void SectionTitle::setTitle(const QString& title) {
  m_title->setText(title);
}

QString SectionTitle::title() const {
  return m_title->text();
}

void SectionTitle::setSubtitle(const QString& subtitle) {
  m_subtitle->setText(subtitle);
}

SectionHeader::SectionHeader(QString title, QString subtitle, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  m_title = new ThemedLabel(std::move(title), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.headlineSmall.font(800),
                    theme.text.headlineSmall.colorOr(theme.colors.onSurface)};
  });
  m_title->setObjectName(u"sectionHeaderTitle"_s);
  m_subtitle = new ThemedLabel(std::move(subtitle), [](const QWidget* w) {
    // The colour comes from the app's own palette and the font from the theme, both looked up
    // through the same widget.
    return TextLook{Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  m_subtitle->setObjectName(u"sectionHeaderSubtitle"_s);
  for (ThemedLabel* label : {m_title, m_subtitle}) {
    label->setWordWrap(true);
    column->addWidget(label);
  }
}

void SectionHeader::setTitle(const QString& title) {
  m_title->setText(title);
}

void SectionHeader::setSubtitle(const QString& subtitle) {
  m_subtitle->setText(subtitle);
}
