#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "app/features/settings/model/settings_overview.h"
#include "app/records/branch_config.h"
#include "app/records/certificate_status.h"

// What the settings cards work out from the state's values, without pixels.

// The state's values the diagnostics checks are worked out from.
struct SettingsDiagnosticsValues {
  QList<BranchConfig> branches;
  bool trelmoValidated = false, trelmoValidating = false, backendBusy = false;
  QString trelmoMessage;
};

// The diagnostics checklist: "Trelmo", "Filiais", "Chaves Brivex" and "Comunicacao".
QList<SettingsCheck> settingsDiagnosticsChecks(const SettingsDiagnosticsValues& in);

// The monitored branches without a Brivex key, in list order.
QList<BranchConfig> monitoredBranchesWithoutKey(const QList<BranchConfig>& branches);

// The branches card's warning: the count, the first three names, " e mais " and the rest.
QString missingKeysBannerMessage(const QList<BranchConfig>& withoutKey);

// A branch form's subtitle from the stored values: CNPJ, city/UF, "Monitorando" or "Pausada".
QString branchFormSubtitle(const BranchConfig& branch);

// How a certificate's state reads: "Pronto", "Vencido", "Atencao" or "Pendente".
enum class CertificateLook { Ready, Expired, Attention, Pending };
CertificateLook certificateLook(const std::optional<FiscalDocumentCertificateStatus>& record);
QString certificateLabel(CertificateLook look);
// The record's message when not blank (untrimmed), else the invitation to set one up.
QString certificateMessage(const std::optional<FiscalDocumentCertificateStatus>& record);

// The first record of `branchId`, none when it has none.
std::optional<FiscalDocumentCertificateStatus> certificateOf(
    const QList<FiscalDocumentCertificateStatus>& records, const QString& branchId);

// The apply confirmation's line over the result shown (none: no preview).
QString deduplicationConfirmationLine(qint64 productsMoved, qint64 rulesExcluded, bool shown);
