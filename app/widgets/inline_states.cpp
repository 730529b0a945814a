/*
 * Builds the boxes for an empty place, a note and a failure, and the widget for a wait. The first
 * three choose a `Look` while constructing and pass it to `InlineStateBox`, which creates its icon
 * and labels from it once; later setters change the stored texts or the icon, never the
 * arrangement. Colours and fonts are passed as functions of a widget, so they come from the theme
 * of the widget they are called with. `InlineLoadingState` stands apart, choosing between a bar, a
 * lone spinner and a spinner with text.
 */
#include "app/widgets/inline_states.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/widgets/progress_indicators.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;

namespace {

QColor textSecondary(const QWidget* w) {
  return paletteAt(w).textSecondary;
}

QColor danger(const QWidget* w) {
  return paletteAt(w).danger;
}

// The colour function is moved into the returned one, which therefore stays valid after this call
// ends.
TextLookOf smallText(ColorOf color) {
  return [color = std::move(color)](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), color(w)};
  };
}

QColor error(const QWidget* w) {
  return Theme::of(w).colors.error;
}

// The settings editors' alerts: 12 px in bold, whatever the density.
TextLook alertText(const QWidget* w) {
  return {fontAt(Theme::of(w).text.bodySmall, 12, 700), error(w)};
}

BoxLook quietBox(const QWidget* w) {
  const AppDelmoraColors p = paletteAt(w);
  return BoxLook{p.inputFill, p.border, 8};
}

BoxLook noteBox(const QWidget* w) {
  const QColor brand = paletteAt(w).brand;
  return BoxLook{withOpacity(brand, 0.10), withOpacity(brand, 0.35), 8};
}

// The icon beside the message in a box: what an empty place and a note share.
struct BesideInBox {
  BoxLookOf box;
  ColorOf icon;
  ColorOf text;
};

// Shared by the empty state's `Box` and the failure's `Quiet`, so a change here alters both.
BesideInBox quietParts() {
  return {quietBox, [](const QWidget* w) { return paletteAt(w).textMuted; }, textSecondary};
}

// Shared by the info state and the failure's `Note`, so the two stay alike.
BesideInBox noteParts() {
  return {noteBox, [](const QWidget* w) { return paletteAt(w).brand; },
          [](const QWidget* w) {
            const Theme& theme = Theme::of(w);
            return theme.text.bodySmall.colorOr(theme.colors.onSurface);
          }};
}

// A template because `Look` is a protected type of `InlineStateBox`: this free function can't name
// it, but the derived states can pass it in. The title look stays unset, which puts the title and
// the message on one line.
template <typename Look>
Look besideInBox(BesideInBox parts) {
  Look look;
  look.box = std::move(parts.box);
  look.margins = {10, 8, 10, 8};
  look.iconPx = 20;
  look.iconColor = std::move(parts.icon);
  look.message = smallText(std::move(parts.text));
  return look;
}

// "Falha" and "sem rede" give "Falha: sem rede". When either is empty the other comes back alone,
// without the separator; when both are, the result is empty.
QString joined(const QString& title, const QString& message) {
  if (title.isEmpty()) return message;
  if (message.isEmpty()) return title;
  return title + u": "_s + message;
}

}  // namespace

// The base gets a copy of `look.box`, not the moved function, because `m_boxed` tests it
// afterwards. With no box the base still receives a callable function, and `paintEvent` uses
// `m_boxed` to keep it from painting.
InlineStateBox::InlineStateBox(QString icon, QString title, QString message, Look look,
                               QWidget* parent)
    : TintedBox(
          look.box ? look.box : [](const QWidget*) { return BoxLook{}; }, parent),
      m_boxed(bool(look.box)),
      m_selectable(look.selectable),
      m_titleText(std::move(title)),
      m_messageText(std::move(message)) {
  if (look.stacked)
    m_line = new QVBoxLayout(this);
  else
    m_line = new QHBoxLayout(this);
  m_line->setContentsMargins(look.margins);
  m_line->setSpacing(look.spacing);
  const Qt::Alignment iconPlace = look.stacked ? Qt::AlignHCenter : Qt::AlignTop;
  // With a size of 0 no icon is created and the name passed in is dropped, so `iconName` is empty
  // and `setIcon` has no effect from then on.
  if (look.iconPx > 0) {
    m_icon = new ThemedIcon(std::move(icon), look.iconPx, std::move(look.iconColor));
    m_line->addWidget(m_icon, 0, iconPlace);
  }
  // Whether this label exists decides, here and in `showTexts`, where the title goes.
  if (look.title) m_title = new ThemedLabel(QString(), std::move(look.title));
  m_message = new ThemedLabel(QString(), std::move(look.message));
  m_message->setObjectName(look.messageName);
  m_message->setWordWrap(true);
  if (m_selectable) m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (m_title) {
    if (look.stacked) {
      // Stacked, the line is itself vertical, so both labels go straight into it under the icon.
      for (ThemedLabel* label : {m_title, m_message}) {
        label->setAlignment(Qt::AlignHCenter);
        m_line->addWidget(label);
      }
    } else {
      // Beside an icon, the two labels need a column of their own. Its stretch of 1 takes the
      // spare width, so a part added later through `line()` with stretch 0, such as the retry
      // button, stays at the end.
      auto* texts = new QVBoxLayout;
      texts->setSpacing(4);
      texts->addWidget(m_title);
      texts->addWidget(m_message);
      m_line->addLayout(texts, 1);
    }
  } else {
    m_line->addWidget(m_message, 1);
  }
  // The labels were created empty; filling them here makes the first texts follow the same path as
  // later changes.
  showTexts();
  setSizePolicy(look.width, QSizePolicy::Preferred);
}

// Puts the stored texts into the labels that exist. Without a title label the message label
// carries both, so a change to either text has to rebuild it.
void InlineStateBox::showTexts() {
  if (m_title) m_title->setText(m_titleText);
  m_message->setText(m_title ? m_messageText : joined(m_titleText, m_messageText));
  // The accessible name is a copy of the text, so it is renewed at each change or screen readers
  // would be given the old one.
  if (m_selectable) m_message->setAccessibleName(m_message->text());
}

void InlineStateBox::setMessage(const QString& message) {
  m_messageText = message;
  showTexts();
}

QString InlineStateBox::message() const {
  return m_messageText;
}

// Works without a title label too: the new title then leads the message.
void InlineStateBox::setTitle(const QString& title) {
  m_titleText = title;
  showTexts();
}

QString InlineStateBox::title() const {
  return m_titleText;
}

void InlineStateBox::setIcon(const QString& name) {
  if (m_icon) m_icon->setName(name);
}

QString InlineStateBox::iconName() const {
  return m_icon ? m_icon->name() : QString();
}

// Joins the two even where they stand in separate labels, so the result doesn't depend on the
// look.
QString InlineStateBox::text() const {
  return joined(m_titleText, m_messageText);
}

void InlineStateBox::paintEvent(QPaintEvent* event) {
  if (m_boxed) TintedBox::paintEvent(event);
}

// The title is empty, so `joined` shows the message alone.
InlineEmptyState::InlineEmptyState(QString icon, QString message, QWidget* parent)
    : InlineEmptyState(InlineEmptyLook::Box, std::move(icon), QString(), std::move(message),
                       parent) {}

InlineEmptyState::InlineEmptyState(InlineEmptyLook look, QString icon, QString title,
                                   QString message, QWidget* parent)
    : InlineStateBox(
          std::move(icon), std::move(title), std::move(message),
          [look] {
            if (look == InlineEmptyLook::Box) return besideInBox<Look>(quietParts());
            Look card;
            card.box = [](const QWidget* w) {
              const AppDelmoraColors p = paletteAt(w);
              return BoxLook{p.card, p.border, 16};
            };
            card.margins = {24, 36, 24, 36};
            card.stacked = true;
            card.iconPx = 44;
            card.iconColor = [](const QWidget* w) { return paletteAt(w).textMuted; };
            card.title = [](const QWidget* w) {
              return TextLook{Theme::of(w).text.titleMedium.font(800), paletteAt(w).textPrimary};
            };
            card.message = [](const QWidget* w) {
              return TextLook{Theme::of(w).text.bodyMedium.font(), textSecondary(w)};
            };
            card.width = QSizePolicy::Preferred;
            return card;
          }(),
          parent) {}

InlineInfoState::InlineInfoState(QString icon, QString message, QWidget* parent)
    : InlineStateBox(std::move(icon), QString(), std::move(message), besideInBox<Look>(noteParts()),
                     parent) {}

// The delegated constructor builds the whole panel first; only then does `line()` refer to a
// layout that can take the button. Adding the button to that layout also makes it a child of this
// widget.
InlineErrorState::InlineErrorState(QString icon, QString title,
                                   std::function<QCoro::Task<>()> retry, QWidget* parent)
    : InlineErrorState(InlineErrorLook::Panel, std::move(icon), std::move(title), parent) {
  m_retry = delmora::DButton::outlined(delmora::icon::refreshRounded, u"Tentar de novo"_s);
  m_retry->setObjectName(u"inlineErrorRetry"_s);
  m_retry->setAccessibleName(u"Tentar de novo"_s);
  m_retry->setAction(std::move(retry));
  line().addWidget(m_retry, 0, Qt::AlignTop);
}

// The message starts empty and comes later through `setMessage`. Until then the looks without a
// title line show just the title, with no ": " after it.
InlineErrorState::InlineErrorState(InlineErrorLook look, QString icon, QString title,
                                   QWidget* parent)
    : InlineStateBox(
          std::move(icon), std::move(title), QString(),
          [look] {
            switch (look) {
              case InlineErrorLook::Quiet:
                return besideInBox<Look>(quietParts());
              case InlineErrorLook::Note:
                return besideInBox<Look>(noteParts());
              case InlineErrorLook::Alert: {
                Look alert;
                alert.box = [](const QWidget* w) {
                  const QColor tint = error(w);
                  return BoxLook{withOpacity(tint, 0.10), withOpacity(tint, 0.45), 8};
                };
                alert.margins = {12, 10, 12, 10};
                alert.iconPx = 18;
                alert.iconColor = error;
                alert.message = alertText;
                alert.width = QSizePolicy::Preferred;
                return alert;
              }
              // Neither look sets a box or an icon size, so the icon name is ignored and only the
              // text's style tells them apart.
              case InlineErrorLook::AlertText:
              case InlineErrorLook::Line: {
                Look text;
                text.message = look == InlineErrorLook::Line ? TextLookOf([](const QWidget* w) {
                  return TextLook{Theme::of(w).text.bodySmall.font(700), danger(w)};
                })
                                                             : TextLookOf(alertText);
                text.width = QSizePolicy::Preferred;
                return text;
              }
              // Leaves the switch for the panel built below it.
              case InlineErrorLook::Panel:
                break;
            }
            Look panel;
            panel.spacing = 12;
            panel.iconPx = 28;
            panel.iconColor = danger;
            panel.title = [](const QWidget* w) {
              return TextLook{Theme::of(w).text.titleSmall.font(900), paletteAt(w).textPrimary};
            };
            panel.message = [](const QWidget* w) {
              return TextLook{Theme::of(w).text.bodyMedium.font(), textSecondary(w)};
            };
            // A name of its own, so the panel's message label can be told from the default
            // "inlineStateMessage" of the other looks.
            panel.messageName = u"inlineErrorMessage"_s;
            panel.selectable = true;
            panel.width = QSizePolicy::Preferred;
            return panel;
          }(),
          parent) {}

InlineLoadingLook InlineLoadingLook::prominent() {
  InlineLoadingLook look;
  look.size = 22;
  look.text = Text::Medium;
  look.spacing = 12;
  look.verticalMargin = 0;
  return look;
}

// `size` means thickness here. `Text::None` leaves the message unseen, though the constructor
// still gives it to screen readers.
InlineLoadingLook InlineLoadingLook::bar(int thickness) {
  InlineLoadingLook look;
  look.mark = Mark::Bar;
  look.size = thickness;
  look.text = Text::None;
  return look;
}

// Starts from `bar` so that the thickness and the absence of text stay the same; only the mark
// differs.
InlineLoadingLook InlineLoadingLook::styleBar(int thickness) {
  InlineLoadingLook look = bar(thickness);
  look.mark = Mark::StyleBar;
  return look;
}

// An empty `color` is kept as it is and replaced by the brand colour when the state is built.
InlineLoadingLook InlineLoadingLook::spinner(int px, qreal stroke, ColorOf color) {
  InlineLoadingLook look;
  look.size = px;
  look.stroke = stroke;
  look.color = std::move(color);
  look.text = Text::None;
  return look;
}

InlineLoadingState::InlineLoadingState(QString message, InlineLoadingLook look, QWidget* parent)
    : QWidget(parent), m_message(std::move(message)) {
  using Mark = InlineLoadingLook::Mark;
  using Text = InlineLoadingLook::Text;
  // Set before the early returns below, so the looks that show no text have an accessible name
  // too.
  setAccessibleName(m_message);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  if (look.mark != Mark::Spinner) {
    QWidget* bar = nullptr;
    if (look.mark == Mark::Bar) {
      bar = new ThinProgressBar;
    } else {
      auto* styled = new QProgressBar;
      // Equal minimum and maximum put a `QProgressBar` in its busy mode, which shows movement
      // instead of a share done.
      styled->setRange(0, 0);
      styled->setTextVisible(false);
      bar = styled;
    }
    bar->setFixedHeight(look.size);
    row->addWidget(bar);
    // The wrapper takes on the bar's size policy and height, so a surrounding layout treats it as
    // the bar itself.
    setSizePolicy(bar->sizePolicy());
    setFixedHeight(look.size);
    return;
  }
  auto* spinner = new Spinner(
      look.size, look.stroke,
      look.color ? look.color : [](const QWidget* w) { return paletteAt(w).brand; });
  if (look.text == Text::None) {
    row->addWidget(spinner);
    // The wrapper is exactly the spinner's square: 18 px gives 18 by 18, with no room for margins.
    setFixedSize(look.size, look.size);
    return;
  }
  // Margins apply only with text: by default 6 px above and below, which the fixed sizes of the
  // other looks would have no space for.
  row->setContentsMargins(0, look.verticalMargin, 0, look.verticalMargin);
  row->setSpacing(look.spacing);
  row->addWidget(spinner, 0, Qt::AlignVCenter);
  const bool medium = look.text == Text::Medium;
  // Captures just the choice of size; the fonts and colour are read from the theme on each call.
  auto* text = new ThemedLabel(m_message, [medium](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{(medium ? theme.text.bodyMedium : theme.text.bodySmall).font(),
                    textSecondary(w)};
  });
  text->setObjectName(u"inlineLoadingMessage"_s);
  text->setWordWrap(look.wraps);
  row->addWidget(text, 1);
}
