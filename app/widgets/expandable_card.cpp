/*
 * A card whose header button shows and hides the content below it. The header's checked state and
 * the card's expanded state are kept equal through `setExpanded`, which user presses reach by the
 * header's toggled signal and code calls directly. The content can be filled lazily by a builder
 * from the spec, run at the first opening.
 */
#include "app/widgets/expandable_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/widgets/elided_text.h"
#include "app/widgets/surface_card.h"
#include "gallery/src/accessibility/accessible_look.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

ExpandableCardHeader::ExpandableCardHeader(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Read as a button that opens or closes the card, its press a click.
  delmora::setAccessibleLook(this, delmora::AccessibleLook::disclosure(
                                       [this] { return isChecked(); }, [this] { click(); }));
}

void ExpandableCardHeader::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  // The keyboard focus ring; the children draw the rest.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Theme::of(this).colors.primary, 1.5));
  // The 1.5 px pen spreads 0.75 to each side of its path, so an inset of 1 keeps the ring inside
  // the widget.
  painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

ExpandableCard::ExpandableCard(Spec spec, QWidget* parent)
    : QWidget(parent), m_spec(std::move(spec)) {
  setAccessibleName(m_spec.title);
  // Both branches only choose where the rows go; the rest of the constructor works on `column`
  // either way.
  QVBoxLayout* column = nullptr;
  if (m_spec.box) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new TintedBox(m_spec.box);
    outer->addWidget(box);
    column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 12);
  } else {
    column = &SurfaceCard::fill(this);
  }
  column->setSpacing(0);

  m_header = new ExpandableCardHeader;
  m_header->setObjectName(u"expandableCardHeader"_s);
  // The overridden paintEvent never draws this text; the title on screen is the elided label
  // below.
  m_header->setText(m_spec.title);
  m_header->setAccessibleName(m_spec.title);
  auto* row = new QHBoxLayout(m_header);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(12);
  // The layout hands the spec's widget to the header as its child, so the header then owns it.
  if (m_spec.leading) row->addWidget(m_spec.leading, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  TextLookOf titleLook = m_spec.titleLook ? m_spec.titleLook : [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.titleMedium.font(800), theme.colors.onSurface};
  };
  m_title = new ElidedText(titleLook);
  m_title->setText(m_spec.title);
  m_subtitle = new ElidedText([](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
  });
  m_subtitle->setObjectName(u"expandableCardSubtitle"_s);
  texts->addWidget(m_title);
  texts->addWidget(m_subtitle);
  row->addLayout(texts, 1);
  m_chevron = new ThemedIcon(delmora::icon::keyboardArrowDownRounded.toString(), 22,
                             [](const QWidget* w) { return Theme::of(w).colors.onSurfaceVariant; });
  row->addWidget(m_chevron, 0, Qt::AlignVCenter);
  column->addWidget(m_header);

  m_content = new QWidget;
  m_content->setObjectName(u"expandableCardContent"_s);
  m_contentColumn = new QVBoxLayout(m_content);
  m_contentColumn->setContentsMargins(0, 12, 0, 0);
  m_contentColumn->setSpacing(0);
  m_content->setVisible(false);
  column->addWidget(m_content);

  // A click, Space, and a reader's press or toggle all flip the header, and only that.
  connect(m_header, &QAbstractButton::toggled, this, [this](bool on) { setExpanded(on); });
  // These two calls come last because they show and hide widgets: by now the layouts have given
  // them parents, and a shown widget without one would open as its own window.
  setSubtitle(m_spec.subtitle);
  setExpanded(m_spec.expanded);
}

void ExpandableCard::setExpanded(bool expanded) {
  if (expanded && m_spec.firstOpened) {
    // Built before it is first shown, then never again.
    auto build = std::move(m_spec.firstOpened);
    // Cleared before the builder runs, so a nested call made while building cannot build twice; a
    // moved-from std::function is not guaranteed to be empty.
    m_spec.firstOpened = nullptr;
    build(*m_contentColumn);
  }
  const bool moved = expanded != m_expanded;
  // Stored before the header is checked. When code opens the card, setChecked emits toggled and
  // re-enters this method, which then finds no change and emits nothing, so `expandedChanged` goes
  // out once. After a user's press the header is already checked and there is no second pass.
  m_expanded = expanded;
  m_header->setChecked(expanded);
  m_content->setVisible(expanded);
  m_chevron->setName(
      (expanded ? delmora::icon::keyboardArrowUpRounded : delmora::icon::keyboardArrowDownRounded)
          .toString());
  // Emitted last, so listeners see the content and chevron already in the new state.
  if (moved) emit expandedChanged(expanded);
}

void ExpandableCard::setSubtitle(const QString& subtitle) {
  m_subtitle->setText(subtitle);
  // An empty subtitle is hidden so that it takes no line under the title.
  m_subtitle->setVisible(!subtitle.isEmpty());
  m_header->setAccessibleDescription(subtitle);
}

QString ExpandableCard::title() const {
  // The label keeps the full string, so this is whole even when the screen shows it cut.
  return m_title->text();
}

QString ExpandableCard::subtitle() const {
  return m_subtitle->text();
}
