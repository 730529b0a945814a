#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/endpoint.h"
#include "app/features/common/screen_model.h"
#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/helpers/result.h"
#include "app/helpers/text_model.h"

struct AppContext;

// What both invoice item dialogs hold: the invoice, the typed fraction with its direction, the
// load and save flags and the error the dialog shows, and the save that ends with `closed` and
// the backend's text.
class InvoiceItemDialogModel : public ScreenModel {
  Q_OBJECT
 public:
  const FiscalEntryDocument& document() const { return m_document; }
  TextModel& fractionText() { return m_fractionText; }
  const QString& fractionType() const { return m_fractionType; }
  bool loading() const { return m_loading; }
  bool saving() const { return m_saving; }
  const std::optional<QString>& error() const { return m_error; }

  // "M" or "D"; none gives "M".
  void setFractionType(std::optional<QString> type);

 signals:
  void closed(const QString& confirmation);

 protected:
  InvoiceItemDialogModel(AppContext& context, FiscalEntryDocument document, QString fraction,
                         QObject* parent);

  // `loading` on and no error, while the dialog's first lists come.
  void startLoading();
  void endLoading();
  // No error shown.
  void clearError();
  // Shows `text` as the dialog's error.
  void showError(QString text);
  // Shows the text a failed request gives.
  void showFailure(const Failure& failure);
  // With a fraction above zero typed, sends `body(fraction)` to `endpoint` for the invoice:
  // `closed` with the backend's text (`saved` when it has none), else the failure as the error.
  QCoro::Task<> saveFraction(Endpoint endpoint,
                             std::function<nlohmann::ordered_json(double fraction)> body,
                             QString saved);

  AppContext& m_context;

 private:
  FiscalEntryDocument m_document;
  TextModel m_fractionText;
  QString m_fractionType = QStringLiteral("M");
  bool m_loading = true;
  bool m_saving = false;
  std::optional<QString> m_error;
};
