#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <optional>

#include "app/helpers/state_part.h"
#include "app/records/branch_config.h"
#include "app/records/certificate_status.h"

struct AppContext;

// The branches' A1 certificates: their states, upload (archive, passphrase, multipart form) and
// removal, one operation at a time per branch. The backend validates the archive and answers
// with the branch's new state; the app never opens it. Failures go to the bottom message bar.
// The archive and its passphrase are secrets: they go into the request and nowhere else.
// The environments a branch's certificate is sent for; the backend works in production only.
inline constexpr QStringView kProductionEnvironment = u"producao";
inline constexpr QStringView kHomologationEnvironment = u"homologacao";

class CertificatesCardModel final : public StatePart {
  Q_OBJECT
 public:
  explicit CertificatesCardModel(AppContext& context, QObject* parent = nullptr);

  const QList<FiscalDocumentCertificateStatus>& certificateStatuses() const {
    return m_certificateStatuses;
  }
  const QSet<QString>& certificateBusyBranchIds() const { return m_certificateBusyBranchIds; }

  // JSON of another shape keeps the list; a body that is not JSON empties it.
  QCoro::Task<> load();
  QCoro::Task<> upload(BranchConfig branch);
  QCoro::Task<> remove(BranchConfig branch);

 private:
  QCoro::Task<std::optional<QString>> askPassphrase(QString branchName);
  void setBusy(const QString& branchId, bool busy);

  AppContext& m_context;
  QList<FiscalDocumentCertificateStatus> m_certificateStatuses;
  QSet<QString> m_certificateBusyBranchIds;
};
