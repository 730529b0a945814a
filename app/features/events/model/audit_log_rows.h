#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

#include "app/records/audit_log_entry.h"

// What one audit row shows, in reading order: what was done and when (local time), the branch
// with its CNPJ, the product, its codes, the value before and after, and the reworded details
// when there are any.
struct AuditRowTexts {
  QString title;
  QString time;
  QString branch;
  QString product;
  QString codes;
  QString before;
  QString after;
  std::optional<QString> details;
};

AuditRowTexts auditRowTexts(const AuditLogEntry& entry);

// The audit entries shown, one row each with its texts, worked out when first asked for. A
// reader hears a row's title and time as its name and the rest, one text a line, as its
// description.
class AuditLogRows final : public QAbstractListModel {
  Q_OBJECT
 public:
  // One text of the row each, as the row shows it (DetailsRole: none without details).
  enum Role {
    TitleRole = Qt::UserRole + 1,
    TimeRole,
    BranchRole,
    ProductRole,
    CodesRole,
    BeforeRole,
    AfterRole,
    DetailsRole
  };

  using QAbstractListModel::QAbstractListModel;

  void setEntries(QList<AuditLogEntry> entries);
  const AuditLogEntry& entry(int row) const { return m_entries[row]; }
  const AuditRowTexts& texts(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QList<AuditLogEntry> m_entries;
  mutable QList<std::optional<AuditRowTexts>> m_texts;
};
