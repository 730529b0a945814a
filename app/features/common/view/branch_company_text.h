#pragma once

#include <QWidget>

#include "app/records/branch_config.h"

class ClampedText;

// Who a branch is: its display name in bold over its company detail (legal name and CNPJ) in
// small muted type, each cut with an ellipsis at its own line limit.
class BranchCompanyText final : public QWidget {
  Q_OBJECT
 public:
  BranchCompanyText(int nameLines, int detailLines, QWidget* parent = nullptr);
  void setBranch(const BranchConfig& branch);

  const ClampedText& name() const { return *m_name; }
  const ClampedText& detail() const { return *m_detail; }

 private:
  ClampedText* m_name;
  ClampedText* m_detail;
};
