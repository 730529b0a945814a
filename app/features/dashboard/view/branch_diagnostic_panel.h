#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "app/models/branch_diagnostic.h"
#include "app/widgets/themed_widgets.h"

class ClampedText;
class ColumnsGrid;
class InlineEmptyState;
class SectionTitle;
class StatusDot;

// A small pill on the input fill: an icon in the secondary text colour and a bold label.
class TinyInfoChip final : public TintedBox {
  Q_OBJECT
 public:
  TinyInfoChip(QString icon, QWidget* parent = nullptr);
  void setLabel(const QString& label);
  QString label() const;

 private:
  ThemedLabel* m_label;
};

// One branch's operational state: its name and status, the summary, when each routine last ran
// and its first two issues.
class BranchDiagnosticTile final : public TintedBox {
  Q_OBJECT
 public:
  explicit BranchDiagnosticTile(QWidget* parent = nullptr);
  void setDiagnostic(const BranchDiagnostic& diagnostic, const QDateTime& now);

  const ClampedText& name() const { return *m_name; }
  const ClampedText& summary() const { return *m_summary; }
  const StatusDot& dot() const { return *m_dot; }
  QStringList chipLabels() const;
  // The issue lines shown.
  QStringList issueLines() const;

 private:
  HealthState m_status = HealthState::Healthy;
  ClampedText* m_name;
  StatusDot* m_dot;
  ClampedText* m_summary;
  QList<TinyInfoChip*> m_chips;
  QList<ClampedText*> m_issues;
};

// "Diagnostico por filial": the first 12 diagnostics as tiles in 3, 2 or 1 columns by width, or
// the empty state; the subtitle counts them all.
class BranchDiagnosticPanel final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxTiles = 12;

  explicit BranchDiagnosticPanel(QWidget* parent = nullptr);
  void render(const QList<BranchDiagnostic>& diagnostics, const QDateTime& now);

  const SectionTitle& title() const { return *m_title; }
  QString subtitle() const;
  bool showsEmptyState() const;
  QList<BranchDiagnosticTile*> tiles() const;
  const ColumnsGrid& grid() const { return *m_grid; }

 private:
  SectionTitle* m_title;
  InlineEmptyState* m_empty;
  QWidget* m_gridHost;
  ColumnsGrid* m_grid;
  QList<BranchDiagnosticTile*> m_tiles;
};
