#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"

// The item lines of a document's details as a table: the item's number, code, description,
// barcode, NCM, CFOP, quantity, unit, unit price, total, CST and ICMS, each as shown ("-" for
// none, money as money), titled as the dialog heads them. It only reads.
class FiscalDocumentItemRows final : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kDescriptionColumn = 2;

  explicit FiscalDocumentItemRows(QList<FiscalDocumentDetailItem> items, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QList<FiscalDocumentDetailItem> m_items;
};
