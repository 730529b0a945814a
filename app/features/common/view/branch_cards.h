#pragma once

#include <QDateTime>
#include <QWidget>

#include "app/records/branch_config.h"
#include "app/widgets/themed_widgets.h"

class BranchCompanyText;
class InfoChip;
class StateBadge;
class ThemedLabel;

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
