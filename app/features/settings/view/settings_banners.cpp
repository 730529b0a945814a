/*
 * Builds two banners, each a tinted box holding a symbol beside its text. The validation banner
 * creates its spinner and icon once; render() then stores two flags and shows one symbol or the
 * other. Colour and symbol name are worked out from those flags whenever they are asked for, so no
 * colour is stored. The credential banner keeps the warning colour, and only its message changes
 * after construction.
 */
#include "app/features/settings/view/settings_banners.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/theme/tone_colors.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// A full-width box tinted with `color` at 10 % and bordered with it at 35 %.
TintedBox* tintedBanner(std::function<QColor(const QWidget*)> color) {
  // The colour function is kept and called each time the box asks for its look, so the tint
  // follows the banner's state and theme instead of being fixed here.
  return new TintedBox([color = std::move(color)](const QWidget* w) {
    const QColor c = color(w);
    return BoxLook{withOpacity(c, 0.10), withOpacity(c, 0.35), 8};
  });
}

// Lets `box` fill `holder` and returns the row inside it, inset by 12. Both layouts are installed
// by their constructors, so neither widget may have a layout yet.
QHBoxLayout& bannerRow(QWidget* holder, TintedBox* box) {
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(box);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(10);
  return *row;
}

}  // namespace

TrelmoValidationBanner::TrelmoValidationBanner(QWidget* parent) : QWidget(parent) {
  setObjectName(u"trelmoValidationBanner"_s);
  auto* box = tintedBanner([this](const QWidget*) { return color(); });
  QHBoxLayout& row = bannerRow(this, box);
  const auto tint = [this](const QWidget*) { return color(); };
  // The message beside it says what is being checked.
  m_spinner = new InlineLoadingState(QString(), InlineLoadingLook::spinner(18, 2, tint));
  m_icon = new ThemedIcon(icon::warningRounded.toString(), 18, tint);
  row.addWidget(m_spinner, 0, Qt::AlignTop);
  row.addWidget(m_icon, 0, Qt::AlignTop);
  m_message = new ThemedLabel(QString(), [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(600), paletteAt(w).textPrimary};
  });
  m_message->setWordWrap(true);
  m_message->setObjectName(u"trelmoValidationMessage"_s);
  row.addWidget(m_message, 1);
  // Starts in the warning state. Without this call neither symbol would be hidden and the two
  // would stand side by side.
  render(false, false, QString());
}

// The flags are stored first because symbolName() and color() read them. With both flags true, the
// spinner turns in the success colour and the hidden icon already carries the check.
void TrelmoValidationBanner::render(bool validated, bool validating, const QString& message) {
  m_validated = validated;
  m_validating = validating;
  // Validating decides the symbol first; validated decides the colour first.
  m_spinner->setVisible(validating);
  m_icon->setVisible(!validating);
  m_icon->setName(symbolName());
  m_message->setText(message);
  setAccessibleName(message);
  // The tint depends on the flags alone, so a repaint is asked for even when the message stays the
  // same.
  update();
  m_icon->update();
}

QColor TrelmoValidationBanner::color() const {
  return toneColor(m_validated ? Tone::Success : m_validating ? Tone::Info : Tone::Warning, this);
}

bool TrelmoValidationBanner::showsSpinner() const {
  return m_validating;
}

// Looks only at the validated flag, so it also names an icon while the spinner covers for it; ask
// showsSpinner() first.
QString TrelmoValidationBanner::symbolName() const {
  return (m_validated ? icon::checkCircle : icon::warningRounded).toString();
}

QString TrelmoValidationBanner::message() const {
  return m_message->text();
}

BrivexCredentialBanner::BrivexCredentialBanner(const QString& title, const QString& message,
                                               QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"brivexCredentialBanner"_s);
  setAccessibleName(title);
  // Reads the palette at the widget it is handed, so the box and the icon can share it.
  const auto warning = [](const QWidget* w) { return paletteAt(w).warning; };
  QHBoxLayout& row = bannerRow(this, tintedBanner(warning));
  // No key-off sign is bundled: the key in the warning colour says it.
  row.addWidget(new ThemedIcon(icon::keyOutlined.toString(), 20, warning), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  m_title = new ThemedLabel(title, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).warning};
  });
  m_message = new ThemedLabel(message, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textPrimary};
  });
  m_message->setWordWrap(true);
  texts->addWidget(m_title);
  texts->addWidget(m_message);
  row.addLayout(texts, 1);
}

// The accessible name was set from the title and stays as it is.
void BrivexCredentialBanner::setMessage(const QString& message) {
  m_message->setText(message);
}

QString BrivexCredentialBanner::title() const {
  return m_title->text();
}

QString BrivexCredentialBanner::message() const {
  return m_message->text();
}
