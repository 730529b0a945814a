/*
 * Makes the parts that settings cards are assembled from, and updates those that change while
 * shown. The widgets are created without a parent, so the layout the caller adds them to gives
 * them an owner. Callbacks are moved into the button, switch or drop-down that fires them, so
 * whatever they capture must live as long as that widget. The render functions may be called
 * repeatedly: costly changes are made only when the value differs.
 */
#include "app/features/settings/view/settings_card_widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QLineEdit>

#include "app/features/common/view/company_dropdown_items.h"
#include "app/records/branch_config.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/surface_card.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

// The column's own spacing is 0, so the gaps in a card are just those added with addSpacing(),
// beginning with the 14 under the title.
QVBoxLayout& settingsCardColumn(QWidget* card, QStringView icon, const QString& title,
                                const QString& subtitle) {
  card->setAccessibleName(title);
  QVBoxLayout& column = SurfaceCard::fill(card);
  column.setSpacing(0);
  column.addWidget(new SectionTitle(icon.toString(), title, subtitle));
  column.addSpacing(14);
  return column;
}

delmora::DButton* settingsButton(QStringView icon, const QString& label,
                                 delmora::DButtonVariant variant,
                                 std::function<QCoro::Task<>()> action, const QString& name) {
  auto* button = new delmora::DButton(label, variant);
  button->setObjectName(name);
  button->setIconName(icon);
  button->setAction(std::move(action));
  return button;
}

// `busy` picks the label and the indicator but does not alter `enabled`; the caller decides both.
// Going from idle to busy sets label and indicator once, and the same render again sets neither.
void renderSettingsButton(delmora::DButton& button, bool busy, const QString& idle,
                          const QString& working, bool enabled) {
  // A button lays its row out again at every change: a render that changes nothing must not.
  const QString& label = busy ? working : idle;
  if (button.label() != label) button.setLabel(label);
  if (button.loading() != busy) button.setLoading(busy);
  button.setEnabled(enabled);
}

delmora::DSwitchToggle* settingsSwitch(const QString& title, const QString& subtitle,
                                       std::function<void(bool)> onChanged, const QString& name) {
  auto* toggle = new delmora::DSwitchToggle(title, subtitle);
  toggle->setObjectName(name);
  // The toggle is also the context object, so the connection ends with it.
  QObject::connect(toggle, &delmora::DSwitchToggle::changed, toggle, std::move(onChanged));
  return toggle;
}

ThemedLabel* settingsNote(const QString& text) {
  auto* note = new ThemedLabel(text, [](const QWidget* w) {
    return TextLook{delmora::Theme::of(w).text.bodySmall.font(), paletteAt(w).textMuted};
  });
  note->setWordWrap(true);
  return note;
}

AppTextInput* settingsField(TextModel& text, TextInputSpec spec, const QString& name,
                            const QString& suffix) {
  // Without a suffix no label is made, and a suffix widget already in `spec` stays in place.
  if (!suffix.isEmpty()) {
    auto* unit = new ThemedLabel(suffix, [](const QWidget* w) {
      return TextLook{delmora::Theme::of(w).text.bodyMedium.font(600), paletteAt(w).textMuted};
    });
    spec.suffix = unit;
  }
  // Copied before `spec` is moved away, because the names below still need it.
  const QString label = spec.label;
  auto* field = new AppTextInput(text, std::move(spec));
  field->setObjectName(name);
  field->setAccessibleName(label);
  // The inner line edit is what the user types in, so it carries the name too; the check covers a
  // field that has none.
  if (QLineEdit* line = field->lineEdit()) line->setAccessibleName(label);
  return field;
}

AppTextInput* settingsNumberField(TextModel& text, TextInputSpec spec,
                                  NumberTextValidator::Kind kind, const QString& name,
                                  const QString& suffix) {
  // The spec needs the validator before the field exists, so it starts without a parent.
  auto* validator = new NumberTextValidator(kind);
  spec.validator = validator;
  // Hints only suggest a keyboard for input methods; the validator is what restricts the text.
  spec.inputHints =
      kind == NumberTextValidator::Kind::Whole ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly;
  AppTextInput* field = settingsField(text, std::move(spec), name, suffix);
  // A line edit does not own its validator. As a child of the field, it is deleted along with it.
  validator->setParent(field);
  return field;
}

void addBottomAligned(SwitchLayout& row, QWidget* widget, int stretch) {
  row.addWidget(widget, stretch);
  // The alignment belongs to the layout item, which is the last one because the widget was just
  // added.
  row.itemAt(row.count() - 1)->setAlignment(Qt::AlignBottom);
}

QWidget* settingsDivider() {
  // Fill and border share one colour, so the single pixel looks the same whichever of them covers
  // it.
  auto* line = new TintedBox([](const QWidget* w) {
    const QColor border = paletteAt(w).border;
    return BoxLook{border, border, 0};
  });
  line->setFixedHeight(1);
  return line;
}

QWidget* settingsButtonRow(const QList<QWidget*>& buttons, int gap) {
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(gap);
  for (QWidget* button : buttons) row->addWidget(button);
  // The stretch takes the spare width, which keeps the buttons together at the start.
  row->addStretch(1);
  return holder;
}

SettingsBranchChoice::SettingsBranchChoice(const QString& label, const QString& allLabel, int width,
                                           std::function<void(const QString&)> onChanged,
                                           const QString& name)
    : m_allLabel(allLabel), m_dropdown(new AppDropdown(label)) {
  // The choice becomes a child of its own drop-down and is deleted with it, so create it with
  // `new` and do not delete it separately.
  setParent(m_dropdown);
  m_dropdown->setObjectName(name);
  m_dropdown->setAccessibleName(label);
  m_dropdown->setFixedWidth(width);
  connect(m_dropdown, &AppDropdown::changed, this, std::move(onChanged));
}

void SettingsBranchChoice::render(const QList<BranchConfig>& branches, const QString& selection,
                                  bool enabled) {
  QList<QString> ids;
  for (const BranchConfig& branch : branches) ids << branch.id;
  // Ids are compared in order, so 1, 2 becoming 2, 1 refills the options. `m_filled` forces the
  // first fill: with no branches both lists are empty and equal, and the options would never be
  // set.
  if (!m_filled || ids != m_shownIds) {
    m_filled = true;
    m_shownIds = ids;
    m_dropdown->setItems(companyDropdownItems(branches, m_allLabel));
  }
  // Set after the items, so the value refers to the current options, and on each render, since the
  // selection can change while the branches do not.
  m_dropdown->setValue(validBranchSelection(branches, selection));
  m_dropdown->setFieldEnabled(enabled);
}

// The gap is exactly 8 only in a column whose own spacing is 0, as settingsCardColumn() makes it.
void addSwitchPair(QVBoxLayout& column, QWidget* first, QWidget* second) {
  column.addWidget(first);
  column.addSpacing(8);
  column.addWidget(second);
}
