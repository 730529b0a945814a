#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "app/records/branch_config.h"
#include "app/shell/nav_button.h"
#include "app/shell/shell_actions.h"
#include "app/shell/version_pill.h"
#include "app/state/navigation/monitor_view.h"

class HealthRows;
struct BranchMiniTileShown;
class QLabel;
class QListView;

// The desktop shell's left column: brand, version, branch count, navigation and the branch list,
// a list of the list layer whose tiles are painted, one Tab stop however many branches there are.
class SidePanel final : public QWidget {
  Q_OBJECT
 public:
  SidePanel(const ShellActions& actions, QWidget* parent = nullptr);
  void setView(MonitorView view);
  void setBranches(const QList<BranchConfig>& branches, const QDateTime& now);

  const QList<NavButton*>& navButtons() const { return m_nav; }
  // The panel's controls in reading order: version label, navigation, the branch list.
  QList<QWidget*> focusOrder() const;
  VersionPill& versionPill() const { return *m_version; }
  QString countText() const;
  QListView& branchList() const { return *m_list; }
  const HealthRows& branches() const { return *m_branches; }
  // What the tile of `row` shows at the list's width.
  BranchMiniTileShown tileShown(int row) const;
  bool showsEmptyBranchText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void applyDensity();

  QWidget* m_brand;
  VersionPill* m_version;
  QLabel* m_count;
  QList<NavButton*> m_nav;
  QLabel* m_heading;
  HealthRows* m_branches;
  QListView* m_list;
  QLabel* m_empty;
};
