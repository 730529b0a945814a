#pragma once

#include <QCoro/QCoroTask>
#include <functional>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/widgets/dialogs/full_screen_dialog.h"

class QTableView;

// One fiscal document as its details request gave it: the header's fields, each copyable where
// it helps, and the item lines when the backend has them. It sends nothing and changes nothing.
class FiscalDocumentDetailsDialog final : public FullScreenDialog {
  Q_OBJECT
 public:
  FiscalDocumentDetailsDialog(FiscalDocumentDetails details,
                              std::function<void(const QString&)> copy, QWidget* parent = nullptr);

  // The field labels in order with their values, for tests.
  QList<std::pair<QString, QString>> fields() const { return m_fields; }
  QTableView* items() const { return m_items; }

 protected:
  bool event(QEvent* event) override;

 private:
  void applyItemsLook();

  QList<std::pair<QString, QString>> m_fields;
  QTableView* m_items = nullptr;
};

// Shows the dialog over the window until it is closed.
QCoro::Task<> showFiscalDocumentDetails(QWidget* context, FiscalDocumentDetails details,
                                        std::function<void(const QString&)> copy);
