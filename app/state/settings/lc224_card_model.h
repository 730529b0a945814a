#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/state_part.h"
#include "app/records/branch_config.h"
#include "app/records/lc224_product_preview.h"

struct AppContext;
class TextModel;

// The LC 224 card: the branch filter, the preview of the products the NCM lists reach and the
// apply, which the backend accepts only with the fingerprint of the preview the operator saw.
class Lc224CardModel final : public StatePart {
  Q_OBJECT
 public:
  explicit Lc224CardModel(AppContext& context, QObject* parent = nullptr);

  const QString& lc224Filter() const { return m_lc224Filter; }
  const QList<Lc224ProductPreview>& lc224Preview() const { return m_lc224Preview; }
  const std::optional<QString>& lc224PreviewFingerprint() const {
    return m_lc224PreviewFingerprint;
  }
  const QString& lc224Message() const { return m_lc224Message; }
  bool previewingLc224() const { return m_previewingLc224; }
  bool applyingLc224() const { return m_applyingLc224; }

  // "all" or a branch id; a preview made for another filter can no longer be applied.
  void setLc224Filter(QString filter);
  // A picked list file added to `list`; the preview shown goes stale.
  QCoro::Task<> importList(TextModel* list);
  // `lists`: what `lc224Payload` builds from the lists as they are now.
  QCoro::Task<> preview(nlohmann::ordered_json lists);
  QCoro::Task<> apply(nlohmann::ordered_json lists);

 private:
  void clearPreview();

  AppContext& m_context;
  QString m_lc224Filter = QStringLiteral("all");
  QList<Lc224ProductPreview> m_lc224Preview;
  std::optional<QString> m_lc224PreviewFingerprint;
  QString m_lc224Message;
  bool m_previewingLc224 = false;
  bool m_applyingLc224 = false;
};

// The lists and the branch a preview or apply is for: the filtered branch while it is listed,
// else the first branch, as the card shows it (none without branches).
nlohmann::ordered_json lc224Payload(const QString& filter, const QList<BranchConfig>& branches,
                                    const QString& inclusionText, const QString& exceptionText);
