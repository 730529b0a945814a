#pragma once

#include <QStringList>

#include "app/features/common/view/screen_view.h"
#include "app/models/branch_config.h"
#include "app/state/navigation/monitor_view.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
class ScreenModel;

// A screen that is not built yet, so the routing and the shell can be used end to end: its
// view's title and subtitle on a card and, below it, what the routing hands the screen, in a
// sheet that scrolls as the real screens will. Like them it has a model, which leaves with it,
// and renders in place. Each screen's own view replaces it.
// "Filiais (n): " and the branches' names, the line most stand-ins show.
QString shownBranchesLine(const QList<BranchConfig>& branches);

class ScreenPlaceholder : public ScreenView {
  Q_OBJECT
 public:
  ScreenPlaceholder(const QString& objectName, MonitorView view, QWidget* parent = nullptr);

  const QString& title() const { return m_title; }
  QScrollArea& scrollArea() const { return *m_scroll; }
  ScreenModel& model() const { return *m_model; }

 protected:
  // The lines this stand-in shows of what it was handed, read now.
  virtual QStringList describe() const { return {}; }
  void render() override;
  // A stand-in's own field, placed under the lines.
  void addToSheet(QWidget* widget);
  // A stand-in's action, in the card's top-right corner.
  void setCardAction(QWidget* action);

 private:
  QString m_title;
  ScreenModel* m_model;
  QScrollArea* m_scroll;
  QVBoxLayout* m_sheet;
  QWidget* m_card;
  QLabel* m_shown;
};
