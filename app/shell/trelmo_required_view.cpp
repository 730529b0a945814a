/*
 * Builds the gate card once in the constructor and afterwards changes just its variable parts
 * through setValues. The card sits in a scroll area, so a small window can still reach its button.
 * From top to bottom it holds a header, a progress bar, a message box, the list of pending items
 * and the button that runs the settings callback. setValues updates progress and message at each
 * call, but rebuilds the item rows when the list differs from the one shown.
 */
#include "app/shell/trelmo_required_view.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::withOpacity;

namespace {

// Takes pointers to members, so a caller names a text style and a palette colour without having
// their values yet. The returned function looks both up for the widget it is given, each time it
// is called.
TextLookOf requiredLook(const delmora::TextStyle delmora::TextTheme::*style, int weight,
                        QColor AppDelmoraColors::*color) {
  return [style, weight, color](const QWidget* context) {
    return TextLook{(delmora::Theme::of(context).text.*style).font(weight),
                    paletteAt(context).*color};
  };
}

}  // namespace

TrelmoRequiredView::TrelmoRequiredView(std::function<void()> onOpenSettings, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"TrelmoRequiredView"_s);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // Only the card's controls take the focus; the shell scrolls the focused one into sight.
  scroll->setFocusPolicy(Qt::NoFocus);
  // The canvas follows the viewport's width, which lets the card widen and its texts wrap instead
  // of scrolling sideways.
  scroll->setWidgetResizable(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
  auto* canvas = new QWidget;
  canvas->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(canvas);
  auto* column = new QVBoxLayout(canvas);
  column->setContentsMargins(24, 24, 24, 24);
  auto* centre = new QHBoxLayout;
  column->addLayout(centre);
  // Takes the spare height below, so the card stays at the top rather than stretching to fill a
  // tall window.
  column->addStretch(1);

  m_card = new TintedBox(
      [](const QWidget* w) {
        return BoxLook{paletteAt(w).card, paletteAt(w).border, 20};
      },
      canvas);
  // As wide as the place allows up to 860, centred: the texts get the width to lie on.
  m_card->setObjectName(u"GateCard"_s);
  // In a canvas 1100 wide, the margins of 24 leave 1052; the card takes 860 and 96 remain on each
  // side.
  m_card->setMaximumWidth(860);
  m_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // The card's stretch takes the room up to its maximum; the stretches share what is left.
  centre->addStretch();
  centre->addWidget(m_card, 1);
  centre->addStretch();
  auto* card = new QVBoxLayout(m_card);
  card->setContentsMargins(34, 34, 34, 34);
  card->setSpacing(16);

  auto* header = new QHBoxLayout;
  header->setSpacing(16);
  auto* tile = new TintedBox(
      [](const QWidget* w) {
        const QColor primary = delmora::Theme::of(w).colors.primary;
        return BoxLook{withOpacity(primary, 0.14), withOpacity(primary, 0.24), 10};
      },
      m_card);
  tile->setFixedSize(68, 68);
  auto* rocket = new ThemedIcon(
      u"rocket_launch_rounded"_s, 30,
      [](const QWidget* w) { return delmora::Theme::of(w).colors.primary; }, tile);
  // Placed by hand since the tile has no layout: (68 - 30) / 2 = 19 centres the icon in the fixed
  // tile.
  rocket->setGeometry(19, 19, 30, 30);
  header->addWidget(tile, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(4);
  m_title = new ThemedLabel(
      u"Bem-vindo! Vamos comecar?"_s,
      requiredLook(&delmora::TextTheme::headlineSmall, 800, &AppDelmoraColors::textPrimary),
      m_card);
  m_subtitle = new ThemedLabel(
      u"Preencha os dados que faltam para o monitor conversar com o Trelmo e com a Brivex."_s,
      requiredLook(&delmora::TextTheme::bodyLarge, 400, &AppDelmoraColors::textSecondary), m_card);
  // Wrapping lets the long sentence grow in height instead of forcing a wide minimum on the card.
  m_subtitle->setWordWrap(true);
  titles->addWidget(m_title);
  titles->addWidget(m_subtitle);
  header->addLayout(titles, 1);
  card->addLayout(header);

  // The message under it says what is being waited for.
  m_progress = new InlineLoadingState(QString(), InlineLoadingLook::styleBar(4), m_card);
  m_progress->setObjectName(u"GateProgress"_s);
  card->addWidget(m_progress);

  auto* messageBox = new TintedBox(
      [](const QWidget* w) {
        const QColor info = paletteAt(w).info;
        return BoxLook{withOpacity(info, 0.12), withOpacity(info, 0.30), 10};
      },
      m_card);
  auto* messageLayout = new QVBoxLayout(messageBox);
  messageLayout->setContentsMargins(20, 18, 20, 18);
  m_message = new ThemedLabel(
      {}, requiredLook(&delmora::TextTheme::bodyLarge, 400, &AppDelmoraColors::textPrimary),
      messageBox);
  m_message->setObjectName(u"GateMessage"_s);
  m_message->setWordWrap(true);
  // Lets the user select the message with the mouse and copy it.
  m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  messageLayout->addWidget(m_message);
  card->addWidget(messageBox);

  m_heading = new ThemedLabel(
      u"Dados pendentes"_s,
      requiredLook(&delmora::TextTheme::titleMedium, 800, &AppDelmoraColors::textPrimary), m_card);
  card->addWidget(m_heading);
  // Stays empty here; setValues fills it with one nested row layout per item.
  m_items = new QVBoxLayout;
  m_items->setSpacing(10);
  card->addLayout(m_items);

  m_button =
      new delmora::DButton(u"Preencher configuracoes"_s, delmora::DButtonVariant::Filled, m_card);
  m_button->setObjectName(u"GateOpenSettings"_s);
  m_button->setIconName(u"edit_note");
  m_button->setAction(std::move(onOpenSettings));
  card->addSpacing(4);
  // The left alignment keeps the button at its own width; without it the layout would stretch it
  // across the card.
  card->addWidget(m_button, 0, Qt::AlignLeft);
  // Gives the card a defined first state. It must come last, as it uses the progress, message and
  // item widgets made above.
  setValues(false, {}, {});
}

QString TrelmoRequiredView::message() const {
  // The label holds the one copy of the message, so there is no member to keep in step.
  return m_message->text();
}

void TrelmoRequiredView::setValues(bool validating, const QString& message,
                                   const QStringList& missingItems) {
  m_validating = validating;
  // A hidden widget takes no room in the layout, so the card closes up when nothing is being
  // validated.
  m_progress->setVisible(validating);
  m_message->setText(message);
  // Keeps the rows when the items are unchanged, which avoids recreating widgets at each update.
  // The count matters on the first call: an empty list equals the initial m_shownItems, yet no row
  // exists yet.
  if (m_shownItems == missingItems && m_items->count() > 0) return;
  m_shownItems = missingItems;
  // takeAt passes ownership to the caller, so each item has to be deleted here.
  while (QLayoutItem* item = m_items->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* part = row->takeAt(0)) {
        // The icon and label are children of the card, not of the row. Deleting the layout item
        // alone would leave them on screen.
        delete part->widget();
        delete part;
      }
    }
    delete item;
  }
  const bool done = missingItems.isEmpty();
  // An empty list still yields one row, the confirmation, so after the first call the layout is
  // never empty.
  const QStringList rows =
      done ? QStringList{u"Tudo preenchido. Estamos conferindo a conexao."_s} : missingItems;
  for (const QString& text : rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* icon = new ThemedIcon(
        done ? u"check_circle"_s : u"radio_button_unchecked"_s, 20,
        [done](const QWidget* w) { return done ? paletteAt(w).success : paletteAt(w).warning; },
        m_card);
    icon->setFixedSize(20, 20);
    auto* label = new ThemedLabel(
        text, requiredLook(&delmora::TextTheme::bodyLarge, 400, &AppDelmoraColors::textPrimary),
        m_card);
    label->setObjectName(u"GateItem"_s);
    // Long item texts wrap beside the icon, which stays level with the first line through its top
    // alignment.
    label->setWordWrap(true);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    m_items->addLayout(row);
  }
}
