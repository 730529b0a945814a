/*
 * Builds the screen shown while settings are missing: a scrollable card with a message, a busy
 * bar, a list of pending items and a button to the settings. The constructor lays out the fixed
 * parts, then applies the theme and fills in empty values. From then on the owner drives it
 * through setValues, which rebuilds the item rows only when the list changes. Fonts and label
 * colours are set again on each theme change event, while the boxes and icons look up their
 * colours as they paint.
 */
#include "app/layout/trelmo_required_view.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

// Takes the palette by value and changes one role, so the label's other colours are kept.
QPalette textPalette(QPalette palette, const QColor& color) {
  palette.setColor(QPalette::WindowText, color);
  return palette;
}

// A widget painting a rounded box in one colour behind its children.
class TintedBox final : public QWidget {
 public:
  TintedBox(std::function<QColor(const AppDelmoraColors&)> fill,
            std::function<QColor(const AppDelmoraColors&)> border, qreal radius, QWidget* parent)
      : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
    // Only the large card has a radius of 16 or more and gets a shadow; the tile and the message
    // box, with a radius of 10, stay flat.
    if (m_radius >= 16)
      delmora::paintSoftShadow(painter, QRectF(rect()).adjusted(6, 6, -6, -6), m_radius,
                               withOpacity(p.shadow, 0.5), 4, 12);
    painter.setPen(QPen(m_border(p), 1));
    painter.setBrush(m_fill(p));
    // The 6 px inset leaves room for the shadow inside the widget, and the extra half pixel puts
    // the 1 px border on whole pixels. Boxes without a shadow are inset as well, so the 68 px tile
    // shows a box of 55 px.
    painter.drawRoundedRect(QRectF(rect()).adjusted(6.5, 6.5, -6.5, -6.5), m_radius, m_radius);
  }

 private:
  // Functions instead of colours: they run on each paint with the colours then in force, so no
  // stored colour can go stale.
  std::function<QColor(const AppDelmoraColors&)> m_fill, m_border;
  qreal m_radius;
};

// An icon drawn in a palette colour, repainted with the theme.
class PaletteIcon final : public QWidget {
 public:
  PaletteIcon(QStringView name, int size, std::function<QColor(const QWidget*)> color,
              QWidget* parent)
      : QWidget(parent), m_name(name.toString()), m_size(size), m_color(std::move(color)) {
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The device pixel ratio goes along with the size, so the pixmap can be made sharp for the
    // screen the widget is on.
    painter.drawPixmap(0, 0,
                       delmora::Icons::pixmap(m_name, m_size, m_color(this), devicePixelRatioF()));
  }

 private:
  QString m_name;
  int m_size;
  std::function<QColor(const QWidget*)> m_color;
};

}  // namespace

TrelmoRequiredView::TrelmoRequiredView(std::function<void()> onOpenSettings, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"TrelmoRequiredView"_s);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // Makes the canvas follow the width of the viewport, which lets the wrapping labels reflow when
  // the window is resized.
  scroll->setWidgetResizable(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  // Created without a parent: the scroll area takes ownership in setWidget.
  auto* canvas = new QWidget;
  canvas->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(canvas);
  auto* centre = new QHBoxLayout(canvas);
  centre->setContentsMargins(24, 24, 24, 24);

  m_card = new TintedBox([](const AppDelmoraColors& p) { return p.card; },
                         [](const AppDelmoraColors& p) { return p.border; }, 20, canvas);
  // With 34 px margins on both sides, the content is at most 860 - 68 = 792 px wide.
  m_card->setMaximumWidth(860);
  centre->addWidget(m_card, 1, Qt::AlignTop | Qt::AlignHCenter);
  auto* card = new QVBoxLayout(m_card);
  card->setContentsMargins(34, 34, 34, 34);
  card->setSpacing(16);

  auto* header = new QHBoxLayout;
  header->setSpacing(16);
  // These two functions ignore the app colours they are given and use the theme's primary colour.
  // They capture the view, which owns the tile through the card and so outlives it.
  auto* tile = new TintedBox(
      [this](const AppDelmoraColors&) {
        return withOpacity(delmora::Theme::of(this).colors.primary, 0.14);
      },
      [this](const AppDelmoraColors&) {
        return withOpacity(delmora::Theme::of(this).colors.primary, 0.24);
      },
      10, m_card);
  tile->setFixedSize(68, 68);
  auto* rocket = new PaletteIcon(
      u"rocket_launch_rounded", 30,
      [](const QWidget* w) { return delmora::Theme::of(w).colors.primary; }, tile);
  // Placed by hand, as the tile has no layout: (68 - 30) / 2 = 19 centres the icon.
  rocket->move(19, 19);
  header->addWidget(tile, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  m_title = new QLabel(u"Bem-vindo! Vamos comecar?"_s, m_card);
  m_subtitle = new QLabel(
      u"Preencha os dados que faltam para o monitor conversar com o Trelmo e com a Brivex."_s,
      m_card);
  m_subtitle->setWordWrap(true);
  titles->addWidget(m_title);
  titles->addWidget(m_subtitle);
  header->addLayout(titles, 1);
  card->addLayout(header);

  m_progress = new QProgressBar(m_card);
  m_progress->setObjectName(u"GateProgress"_s);
  // An empty range makes QProgressBar show a busy animation with no percentage.
  m_progress->setRange(0, 0);
  m_progress->setTextVisible(false);
  m_progress->setFixedHeight(4);
  card->addWidget(m_progress);

  auto* messageBox = new TintedBox(
      [](const AppDelmoraColors& p) { return withOpacity(p.info, 0.12); },
      [](const AppDelmoraColors& p) { return withOpacity(p.info, 0.30); }, 10, m_card);
  auto* messageLayout = new QVBoxLayout(messageBox);
  messageLayout->setContentsMargins(20, 18, 20, 18);
  m_message = new QLabel(messageBox);
  m_message->setObjectName(u"GateMessage"_s);
  m_message->setWordWrap(true);
  // Lets the operator select the message with the mouse and copy it.
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  messageLayout->addWidget(m_message);
  card->addWidget(messageBox);

  m_heading = new QLabel(u"Dados pendentes"_s, m_card);
  card->addWidget(m_heading);
  // Left empty here; setValues fills it with one nested layout for each row.
  m_items = new QVBoxLayout;
  m_items->setSpacing(10);
  card->addLayout(m_items);

  m_button =
      new delmora::DButton(u"Preencher configuracoes"_s, delmora::DButtonVariant::Filled, m_card);
  m_button->setObjectName(u"GateOpenSettings"_s);
  m_button->setIconName(u"edit_note");
  m_button->setAction(std::move(onOpenSettings));
  card->addSpacing(4);
  card->addWidget(m_button, 0, Qt::AlignLeft);
  // Needs the labels created above. The first item row is then built by setValues, which sets its
  // own font and colour.
  applyTheme();
  setValues(false, {}, {});
}

// The label is the only place the message is kept, so this returns what is on screen.
QString TrelmoRequiredView::message() const {
  return m_message->text();
}

// Progress and message are updated on each call. The rows are rebuilt only for a different list,
// which avoids flicker and needless work when the owner repeats the same values.
void TrelmoRequiredView::setValues(bool validating, const QString& message,
                                   const QStringList& missingItems) {
  m_validating = validating;
  m_progress->setVisible(validating);
  m_message->setText(message);
  // The count matters on the first call: the constructor passes an empty list, which equals the
  // initial one, yet the completion row still has to be built. After that there is at least one
  // row.
  if (m_shownItems == missingItems && m_items->count() > 0) return;
  m_shownItems = missingItems;
  // takeAt hands the item over to the caller, so it has to be deleted here; the loop ends when the
  // layout is empty and returns null.
  while (QLayoutItem* item = m_items->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* part = row->takeAt(0)) {
        // The icon and label belong to the card, not to the row layout. Deleting the layout alone
        // would leave them on screen without a place.
        delete part->widget();
        delete part;
      }
    }
    // A nested layout is its own layout item, so this frees the row emptied above.
    delete item;
  }
  // An empty list means nothing is missing: a single row with a check mark takes the place of the
  // pending items.
  const bool done = missingItems.isEmpty();
  const QStringList rows =
      done ? QStringList{u"Tudo preenchido. Estamos conferindo a conexao."_s} : missingItems;
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  for (const QString& text : rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The state is captured by value because the function outlives this call and runs again on
    // each paint.
    auto* icon = new PaletteIcon(
        done ? u"check_circle" : u"radio_button_unchecked", 20,
        [done](const QWidget* w) {
          const AppDelmoraColors c = DelmoraThemeContext::delmora(w);
          return done ? c.success : c.warning;
        },
        m_card);
    auto* label = new QLabel(text, m_card);
    // The name by which applyTheme finds the row labels again, as they are not kept in a member.
    label->setObjectName(u"GateItem"_s);
    label->setWordWrap(true);
    label->setFont(delmora::Theme::of(this).text.bodyLarge.font());
    label->setPalette(textPalette(label->palette(), p.textPrimary));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    m_items->addLayout(row);
  }
}

// Covers the labels only, because they hold a copied font and palette. It can run any number of
// times, but not before the labels exist.
void TrelmoRequiredView::applyTheme() {
  const AppDelmoraColors p = DelmoraThemeContext::delmora(this);
  const auto& text = delmora::Theme::of(this).text;
  m_title->setFont(text.headlineSmall.font(800));
  m_title->setPalette(textPalette(m_title->palette(), p.textPrimary));
  m_subtitle->setFont(text.bodyLarge.font());
  m_subtitle->setPalette(textPalette(m_subtitle->palette(), p.textSecondary));
  m_message->setFont(text.bodyLarge.font());
  m_message->setPalette(textPalette(m_message->palette(), p.textPrimary));
  m_heading->setFont(text.titleMedium.font(800));
  m_heading->setPalette(textPalette(m_heading->palette(), p.textPrimary));
  // The search goes through all descendants, which it must, as the labels are children of the card
  // and not of this view.
  for (QLabel* label : findChildren<QLabel*>(u"GateItem"_s)) {
    label->setFont(text.bodyLarge.font());
    label->setPalette(textPalette(label->palette(), p.textPrimary));
  }
}

bool TrelmoRequiredView::event(QEvent* event) {
  // The event is still passed on to QWidget, so the usual handling is not cut off.
  if (event->type() == delmora::ThemeScope::changeEventType()) applyTheme();
  return QWidget::event(event);
}
