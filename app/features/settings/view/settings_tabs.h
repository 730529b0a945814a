#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "gallery/src/theme/share_animation.h"

class QVBoxLayout;

struct SettingsTabData {
  QString icon, title, subtitle;
};

// The four tabs of the settings: "Conexoes", "Rotinas", "Fiscal" and "Diagnostico".
const QList<SettingsTabData>& settingsTabData();

// A tab's button: its icon, then the title over the subtitle; the selected one in the brand
// colour on a brand tint, the colours moving over the theme's tab motion.
class SettingsTabButton final : public QAbstractButton {
  Q_OBJECT
 public:
  SettingsTabButton(SettingsTabData data, QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return m_selected; }
  const SettingsTabData& data() const { return m_data; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SettingsTabData m_data;
  bool m_selected = false;
  delmora::ShareAnimation m_share;  // 0 unselected .. 1 selected
};

// The tab strip and the shown tab's content. It keeps the selected tab (Fiscal when made) for as
// long as the settings are shown; a tab that may not be chosen now leaves the choice as it is
// and shows the first that may. A tab's content is built once, when the tab first shows on
// screen or the content is asked for, so a tab never opened costs nothing; after that it is only
// hidden.
class SettingsTabs final : public QWidget {
  Q_OBJECT
 public:
  using ContentBuilder = std::function<QWidget*()>;

  explicit SettingsTabs(QWidget* parent = nullptr);
  // What builds the content shown for tab `index`, in the order of the tabs.
  void addContent(ContentBuilder build);
  void render(bool editingUnlocked);

  int selectedIndex() const { return m_selected; }
  int shownIndex() const { return m_shown; }
  const QList<SettingsTabButton*>& buttons() const { return m_buttons; }
  // The buttons shown now, in order.
  QList<SettingsTabButton*> visibleButtons() const;
  // Tab `index`'s content, built now when it was not yet.
  QWidget* content(int index);
  bool built(int index) const { return m_contents.value(index) != nullptr; }

 signals:
  void shownChanged();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void select(int index);
  void showContent(int index);
  // Puts the controls of a content built late after the tab buttons in the tab order, where
  // they stand on screen.
  void placeInTabOrder(QWidget& content);

  int m_selected;
  int m_shown = -1;
  bool m_unlocked = false;
  QList<SettingsTabButton*> m_buttons;
  QList<ContentBuilder> m_builders;
  QList<QWidget*> m_contents;  // none until built
  QVBoxLayout* m_contentColumn;
};
