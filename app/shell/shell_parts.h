#pragma once

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <chrono>
#include <functional>

#include "app/models/branch_config.h"
#include "app/services/theme_mode.h"

class BranchCompanyText;
class QMenu;

// The small painted pieces of the shell. They hold only what they were last given and say what
// was pressed through callbacks; the home view gives them fresh values on each change.

// The five activity values of the central state, as the top bar shows them.
struct ActivityValues {
  std::chrono::milliseconds returnCheckRemaining{0};
  QString title;
  QString message;
  std::chrono::milliseconds elapsed{0};
  bool running = false;
  bool waiting = false;  // the activity waits for the queue lock

  bool operator==(const ActivityValues&) const = default;
};

// The countdown to the next Brivex return check, or the current activity.
class BrivexCountdownPill final : public QWidget {
  Q_OBJECT
 public:
  explicit BrivexCountdownPill(QWidget* parent = nullptr);
  void setValues(const ActivityValues& values);

  bool showsActivity() const;
  QString mainLine() const;
  QString secondLine() const;
  bool spinning() const { return showsActivity() && m_values.running; }
  // The icon before the lines when no spinner turns there.
  QStringView leadIcon() const;
  // The height the bar leaves the pill: a message too long for one line takes a second one when
  // that room holds it, else it is cut and read whole in the tool tip.
  void setRoom(int height);
  int messageLines() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool dense() const;
  int twoLineHeight() const;
  ActivityValues m_values;
  int m_room = 0;
  QTimer m_spin;
  qreal m_phase = 0;
};

// "v1.0.1+2" in a brand-tinted box; every tap, or Enter or Space while it has the keyboard
// focus, counts towards the editing unlock.
class VersionPill final : public QWidget {
  Q_OBJECT
 public:
  VersionPill(QString versionText, std::function<void()> onTap, QWidget* parent = nullptr);
  QString text() const { return u"v" + m_versionText; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QString m_versionText;
  std::function<void()> m_onTap;
};

// One entry of the side panel's navigation; Enter or Space chooses it like a tap.
class NavButton final : public QWidget {
  Q_OBJECT
 public:
  NavButton(QStringView icon, QString label, std::function<void()> onTap,
            QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return m_selected; }
  const QString& label() const { return m_label; }
  QSize sizeHint() const override { return {200, 36}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_icon, m_label;
  std::function<void()> m_onTap;
  bool m_selected = false;
  qreal m_selection = 0;  // 0 unselected look .. 1 selected look, moving over 200 ms
  QVariantAnimation m_look;
};

// A branch of the side panel's list: state dot, name, company and its pending documents. It
// takes the keyboard focus so its lines, cut to the panel's width, can be read whole from its
// tool tip and accessible name.
class BranchMiniTile final : public QWidget {
  Q_OBJECT
 public:
  BranchMiniTile(BranchConfig branch, QDateTime now, QWidget* parent = nullptr);
  const BranchCompanyText& companyText() const { return *m_company; }
  QString detailLine() const;
  QSize sizeHint() const override { return {200, 66}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BranchConfig m_branch;
  QDateTime m_now;
  BranchCompanyText* m_company;
};

// The theme-mode menu button: the current mode's icon and label; the menu offers the three.
// Enter or Space opens it with the current mode highlighted.
class ThemeModeButton final : public QWidget {
  Q_OBJECT
 public:
  ThemeModeButton(std::function<void(ThemeMode)> onThemeModeChanged, QWidget* parent = nullptr);
  void setThemeMode(ThemeMode mode);
  ThemeMode themeMode() const { return m_mode; }
  QMenu* menu() const { return m_menu; }
  void openMenu();
  QSize sizeHint() const override;

  static QString label(ThemeMode mode);
  static QStringView icon(ThemeMode mode);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuildMenu();
  std::function<void(ThemeMode)> m_onThemeModeChanged;
  ThemeMode m_mode = ThemeMode::Light;
  QMenu* m_menu;
};

// The build's signature line over the body's lower-right corner; pointer input passes through.
class DeveloperSignature final : public QWidget {
  Q_OBJECT
 public:
  explicit DeveloperSignature(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
