#pragma once

#include <QDateTime>
#include <QWidget>

#include "app/models/branch_config.h"

class BranchCompanyText;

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
