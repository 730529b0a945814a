#pragma once

#include <QString>

#include "app/features/dashboard/model/dashboard_figures.h"
#include "app/features/dashboard/model/lock_panel_text.h"
#include "app/widgets/themed_widgets.h"

// A banner tinted with its tone: an icon on a round badge, a bold title and up to two lines.
class DashboardBanner : public TintedBox {
  Q_OBJECT
 public:
  QString title() const;
  QString line() const;
  // Empty, and hidden, when the banner has no third line.
  QString thirdLine() const;
  bool showsThirdLine() const;
  const ThemedIcon& icon() const { return *m_icon; }
  QColor tone() const;

 protected:
  explicit DashboardBanner(QWidget* parent);
  void setContent(bool warning, const QString& icon, ColorOf iconColor, const QString& title,
                  const QString& line, const QString& thirdLine);

 private:
  bool m_warning = false;
  ColorOf m_iconColor;
  ThemedIcon* m_icon;
  ThemedLabel* m_title;
  ThemedLabel* m_line;
  ThemedLabel* m_thirdLine;
};

// The verdict on the integration: in order (success) or with points to look at (warning).
class OwnerSummary final : public DashboardBanner {
  Q_OBJECT
 public:
  explicit OwnerSummary(QWidget* parent = nullptr);
  void render(const DashboardFigures& figures);
  bool inAttention() const { return m_attention; }

 private:
  bool m_attention = false;
};

// Whether a Brivex routine holds the backend's queue (warning) or it is free (success).
class BrivexLockPanel final : public DashboardBanner {
  Q_OBJECT
 public:
  explicit BrivexLockPanel(QWidget* parent = nullptr);
  void render(const LockPanelText& text);
};
