#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringView>
#include <QWidget>
#include <functional>

#include "app/widgets/number_text_validator.h"
#include "gallery/src/buttons/delmora_buttons.h"

class QLabel;
class QVBoxLayout;
class ThemedLabel;
namespace delmora {
class DSwitchToggle;
}

// The pieces every settings card is made of.

// Fills `card` with the screen's card (16 inside), its section title and 14 under it; returns
// the column the card's content goes in. The card is named after its title.
QVBoxLayout& settingsCardColumn(QWidget* card, QStringView icon, const QString& title,
                                const QString& subtitle);

// A button with an icon that runs `action`; named `name` for the tests.
delmora::DButton* settingsButton(QStringView icon, const QString& label,
                                 delmora::DButtonVariant variant,
                                 std::function<QCoro::Task<>()> action, const QString& name);

// A button's label and busy indicator while its work runs, and whether it can be pressed.
void renderSettingsButton(delmora::DButton& button, bool busy, const QString& idle,
                          const QString& working, bool enabled);

// A switch that hands its new value to `onChanged`.
delmora::DSwitchToggle* settingsSwitch(const QString& title, const QString& subtitle,
                                       std::function<void(bool)> onChanged, const QString& name);

// A wrapping note in the muted text colour.
ThemedLabel* settingsNote(const QString& text);

class AppTextInput;
class TextModel;
struct TextInputSpec;

// A single-line field of a card on `text`; `suffix` (such as "min") drawn at its end.
AppTextInput* settingsField(TextModel& text, TextInputSpec spec, const QString& name,
                            const QString& suffix = {});

// `settingsField` taking only a number as the settings read it, of `kind`.
AppTextInput* settingsNumberField(TextModel& text, TextInputSpec spec,
                                  NumberTextValidator::Kind kind, const QString& name,
                                  const QString& suffix = {});

class SwitchLayout;

// Adds `widget` to a row that aligns its items at the bottom (labels above fields line up).
void addBottomAligned(SwitchLayout& row, QWidget* widget, int stretch = 1);

// A 1 px line in the border colour.
QWidget* settingsDivider();

// Buttons side by side, `gap` apart, at the start of their row.
QWidget* settingsButtonRow(const QList<QWidget*>& buttons, int gap);

class AppDropdown;
struct BranchConfig;

// The branch choice of a card: "all" first under `allLabel`, then the branches; hands the
// choice to `onChanged`.
class SettingsBranchChoice final : public QObject {
  Q_OBJECT
 public:
  SettingsBranchChoice(const QString& label, const QString& allLabel, int width,
                       std::function<void(const QString&)> onChanged, const QString& name);
  AppDropdown* dropdown() const { return m_dropdown; }
  // The options again only when the branches changed; `selection` shown as
  // `validBranchSelection` reads it.
  void render(const QList<BranchConfig>& branches, const QString& selection, bool enabled);

 private:
  QString m_allLabel;
  AppDropdown* m_dropdown;
  QList<QString> m_shownIds;
  bool m_filled = false;
};

// Two switches one under the other, 8 apart.
void addSwitchPair(QVBoxLayout& column, QWidget* first, QWidget* second);
