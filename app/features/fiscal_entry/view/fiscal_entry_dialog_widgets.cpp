/*
 * Builds the parts shared by the invoice dialogs: heading, note line, fraction row, action buttons
 * and a scrolling body that sizes itself to its content. The builders create widgets and hand them
 * back for the dialog to place. Buttons are made once by addDialogActions, and renderDialogActions
 * is then called with the current state to set their texts and whether they can be pressed.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_dialog_widgets.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>

#include "app/helpers/text_helpers.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/dialogs/dialog_widgets.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

class ContentSizedScroll final : public QScrollArea {
 public:
  // The content's height at the width it has now: wrapped texts take their lines.
  QSize sizeHint() const override {
    if (!widget()) return {};
    const QSize content = widget()->sizeHint();
    // Before the first layout the viewport has no width, so the content's preferred width is used
    // to measure the height.
    const int width = viewport()->width() > 0 ? viewport()->width() : content.width();
    const int height =
        widget()->hasHeightForWidth() ? widget()->heightForWidth(width) : content.height();
    // A content 900 high with a maximum height of 600 asks for 600, and the rest is reached by
    // scrolling.
    return {content.width(), std::min(height, maximumHeight())};
  }

 protected:
  // Only the width is compared. The height changes as a result of the hint itself, and asking
  // again for that would cause needless layout passes.
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    // Another width wraps the texts into other lines: the card asks again.
    if (event->size().width() != event->oldSize().width()) updateGeometry();
  }
};

}  // namespace

QScrollArea* dialogScrollBody(QWidget* inner) {
  auto* scroll = new ContentSizedScroll;
  // The content follows the viewport's width, which the height measured in sizeHint relies on.
  // With the horizontal bar off, long texts have to wrap.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  // The scroll area takes ownership of the content. It has no parent itself yet, so the caller
  // must place it.
  scroll->setWidget(inner);
  // After setWidget, which fills the content: the card's own colour shows through.
  inner->setAutoFillBackground(false);
  return scroll;
}

ThemedLabel* invoiceHeading(const FiscalEntryDocument& document) {
  auto* heading = new ThemedLabel(
      u"Nota "_s + emptyAsDash(document.number) + u" - "_s + emptyAsDash(document.supplierName),
      [](const QWidget* w) {
        const Theme& theme = Theme::of(w);
        return TextLook{theme.text.titleSmall.font(900), paletteAt(w).textPrimary};
      });
  heading->setObjectName(u"fiscalEntryDialogHeading"_s);
  // The supplier's name is data: under Qt's automatic format, tags in it could be shown as rich
  // text.
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  return heading;
}

ThemedLabel* dialogNote(bool danger) {
  // The flag is captured by value because the look function outlives this call.
  auto* note = new ThemedLabel(QString(), [danger](const QWidget* w) {
    const AppDelmoraColors palette = paletteAt(w);
    return TextLook{Theme::of(w).text.bodySmall.font(danger ? 700 : 400),
                    danger ? palette.danger : palette.textSecondary};
  });
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  return note;
}

FractionRow fractionRow(TextModel& fraction, std::function<void(std::optional<QString>)> onType) {
  FractionRow parts;
  // The layout has no parent yet; the field and the dropdown get theirs when the dialog adds the
  // row to its own layout.
  parts.row = new QHBoxLayout;
  parts.row->setSpacing(12);
  TextInputSpec spec;
  spec.label = u"Fracao / qtde por caixa"_s;
  spec.inputHints = Qt::ImhFormattedNumbersOnly;
  parts.fraction = new AppTextInput(fraction, spec);
  parts.fraction->setObjectName(u"fiscalEntryDialogFraction"_s);
  parts.row->addWidget(parts.fraction, 1);
  parts.type = new AppDropdown(u"Tipo"_s);
  parts.type->setObjectName(u"fiscalEntryDialogFractionType"_s);
  parts.type->setAccessibleName(u"Tipo"_s);
  parts.type->setFixedWidth(180);
  parts.type->setItems(
      {{u"M"_s, u"M - multiplica"_s, QString()}, {u"D"_s, u"D - divide"_s, QString()}});
  // The dropdown is also the context object, so the connection ends with it. An empty value
  // reaches onType as no choice, and onType must be set because it is called unchecked.
  QObject::connect(parts.type, &AppDropdown::changed, parts.type,
                   [onType = std::move(onType)](const QString& value) {
                     onType(value.isEmpty() ? std::nullopt : std::optional(value));
                   });
  parts.row->addWidget(parts.type);
  return parts;
}

DialogActions addDialogActions(delmora::ModalCard& card, QStringView icon, QString saveObjectName,
                               std::function<QCoro::Task<>()> save) {
  DialogActions actions;
  actions.cancel = new delmora::DButton(u"Cancelar"_s, delmora::DButtonVariant::Text);
  actions.cancel->setObjectName(u"fiscalEntryDialogCancel"_s);
  actions.cancel->setAccessibleName(u"Cancelar"_s);
  delmora::ModalCard* owner = &card;
  actions.cancel->setAction([owner] { owner->dismiss(); });
  card.actions()->addWidget(actions.cancel);
  // Created without a text: renderDialogActions supplies it, so it has to run before the dialog is
  // shown.
  actions.save = new delmora::DButton(QString(), delmora::DButtonVariant::Filled);
  actions.save->setObjectName(saveObjectName);
  actions.save->setIconName(icon);
  pressOnEnter(*actions.save);
  actions.save->setAction(std::move(save));
  card.actions()->addWidget(actions.save);
  return actions;
}

void renderDialogActions(const DialogActions& actions, bool saving, bool ready, const QString& idle,
                         const QString& busy) {
  actions.cancel->setEnabled(!saving);
  // The label is set first because the accessible name is read back from it.
  actions.save->setLabel(saving ? busy : idle);
  actions.save->setAccessibleName(actions.save->label());
  actions.save->setLoading(saving);
  // Disabled while saving, so a second press cannot start another save. When idle but not ready,
  // "Cancelar" works and this button does not.
  actions.save->setEnabled(!saving && ready);
}
