#pragma once

#include <QDateTime>
#include <QWidget>

#include "app/models/branch_config.h"
#include "app/widgets/themed_widgets.h"

class BranchCompanyText;
class InfoChip;
class StateBadge;
class StatusDot;
class ThemedLabel;

// The compact card of a branch on the dashboard: who it is, its status word, its pending counts
// and its last contact, in its health colour.
class BranchStatusCard final : public TintedBox {
  Q_OBJECT
 public:
  explicit BranchStatusCard(QWidget* parent = nullptr);
  void setBranch(const BranchConfig& branch, const QDateTime& now);

  const BranchCompanyText& companyText() const { return *m_company; }
  const StatusDot& dot() const { return *m_dot; }
  QString statusText() const;
  QColor statusColor() const;
  QString countsText() const;
  QString contactText() const;

 private:
  BranchConfig m_branch;
  BranchCompanyText* m_company;
  StatusDot* m_dot;
  ThemedLabel* m_status;
  ThemedLabel* m_counts;
  ThemedLabel* m_contact;
};

// The full card of a branch on the branches screen: a tile in its health colour, who it is, its
// city, four chips (key, last contact, documents, items) and its state badge.
class BranchDetailCard final : public QWidget {
  Q_OBJECT
 public:
  explicit BranchDetailCard(QWidget* parent = nullptr);
  void setBranch(const BranchConfig& branch, const QDateTime& now);

  const BranchCompanyText& companyText() const { return *m_company; }
  const StateBadge& badge() const { return *m_badge; }
  QString cityText() const;
  QStringList chipTexts() const;

 private:
  BranchConfig m_branch;
  BranchCompanyText* m_company;
  ThemedLabel* m_city;
  QList<InfoChip*> m_chips;
  StateBadge* m_badge;
};
