/*
 * Turns branch, certificate and diagnostics values into the wording and pass marks of the settings
 * cards. The functions keep no state and work only on their arguments. The search for monitored
 * branches without a key feeds the diagnostics, and its result is also the shape of list the
 * warning banner takes.
 */
#include "app/features/settings/model/settings_card_texts.h"

#include <QStringList>

#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

// Paused branches are skipped even when their key is missing, so they never raise the warning.
QList<BranchConfig> monitoredBranchesWithoutKey(const QList<BranchConfig>& branches) {
  QList<BranchConfig> without;
  for (const BranchConfig& branch : branches)
    if (branch.enabled && !hasBrivexKey(branch)) without.append(branch);
  return without;
}

// With three branches, two of them enabled and one of those without a key, the branches check
// reads "2 de 3 filial(is) monitorada(s)." and passes, while the keys check reads "1 filial(is)
// monitorada(s) sem chave." and fails.
QList<SettingsCheck> settingsDiagnosticsChecks(const SettingsDiagnosticsValues& in) {
  qsizetype monitored = 0;
  for (const BranchConfig& branch : in.branches) monitored += branch.enabled ? 1 : 0;
  const qsizetype withoutKey = monitoredBranchesWithoutKey(in.branches).size();
  const QString branches = in.branches.isEmpty() ? u"Nenhuma filial carregada."_s
                                                 : QString::number(monitored) + u" de "_s +
                                                       QString::number(in.branches.size()) +
                                                       u" filial(is) monitorada(s)."_s;
  const QString keys = withoutKey > 0
                           ? QString::number(withoutKey) + u" filial(is) monitorada(s) sem chave."_s
                           : u"Filiais monitoradas com chave preenchida."_s;
  // Each entry is icon, title, message, ok, busy. The keys check needs at least one monitored
  // branch as well as no missing key, so an empty list does not pass it. The last check is ok
  // exactly when the backend is not busy.
  return {
      {u"dns_outlined"_s, u"Trelmo"_s, in.trelmoMessage, in.trelmoValidated, in.trelmoValidating},
      {u"storefront_outlined"_s, u"Filiais"_s, branches, monitored > 0, false},
      {u"key_outlined"_s, u"Chaves Brivex"_s, keys, monitored >= 1 && withoutKey == 0, false},
      {u"sync_outlined"_s, u"Comunicacao"_s,
       in.backendBusy ? u"Backend trabalhando agora."_s
                      : u"Backend ocioso para novas solicitacoes."_s,
       !in.backendBusy, in.backendBusy},
  };
}

QString missingKeysBannerMessage(const QList<BranchConfig>& withoutKey) {
  QStringList names;
  // The bound is the smaller of three and the list's size, so a short list is never read past its
  // end.
  for (qsizetype i = 0; i < std::min<qsizetype>(3, withoutKey.size()); ++i)
    names << withoutKey[i].name;
  QString text = QString::number(withoutKey.size()) +
                 u" filial(is) monitorada(s) sem chave Brivex configurada: "_s +
                 names.join(u", "_s);
  // Five branches give three names and then " e mais 2"; exactly three give no such ending.
  if (withoutKey.size() > 3) text += u" e mais "_s + QString::number(withoutKey.size() - 3);
  return text +
         u". Envios e consultas dessa filial vao falhar ate a chave ser preenchida e salva."_s;
}

// Blank parts are left out together with their separator. The UF appears only behind a city, so a
// branch with a UF alone shows neither; the monitoring state is always the last part.
QString branchFormSubtitle(const BranchConfig& branch) {
  QStringList parts;
  if (!branch.cnpj.trimmed().isEmpty()) parts << formatCnpj(branch.cnpj);
  if (const QString city = branch.city.trimmed(); !city.isEmpty()) {
    const QString uf = branch.uf.trimmed();
    parts << (uf.isEmpty() ? city : city + u'/' + uf);
  }
  parts << (branch.enabled ? u"Monitorando"_s : u"Pausada"_s);
  return parts.join(u" - "_s);
}

CertificateLook certificateLook(const std::optional<FiscalDocumentCertificateStatus>& record) {
  if (!record) return CertificateLook::Pending;
  if (record->status == u"ready"_s) return CertificateLook::Ready;
  if (record->status == u"expired"_s) return CertificateLook::Expired;
  if (record->status == u"cnpj_mismatch"_s) return CertificateLook::Attention;
  // A status not listed above reads as pending, the same as having no record.
  return CertificateLook::Pending;
}

QString certificateLabel(CertificateLook look) {
  switch (look) {
    case CertificateLook::Ready:
      return u"Pronto"_s;
    case CertificateLook::Expired:
      return u"Vencido"_s;
    case CertificateLook::Attention:
      return u"Atencao"_s;
    case CertificateLook::Pending:
      // Leaves the switch for the shared return below, which also gives any value outside the enum
      // a label.
      break;
  }
  return u"Pendente"_s;
}

QString certificateMessage(const std::optional<FiscalDocumentCertificateStatus>& record) {
  if (record && !record->message.trimmed().isEmpty()) return record->message;
  return u"Configure o certificado digital A1 para monitorar documentos fiscais desta filial."_s;
}

std::optional<FiscalDocumentCertificateStatus> certificateOf(
    const QList<FiscalDocumentCertificateStatus>& records, const QString& branchId) {
  for (const FiscalDocumentCertificateStatus& record : records)
    if (record.branchId == branchId) return record;
  // An empty result suits certificateLook and certificateMessage, which read it as pending and as
  // the invitation.
  return std::nullopt;
}

QString deduplicationConfirmationLine(qint64 productsMoved, qint64 rulesExcluded, bool shown) {
  // The counts are ignored without a preview, so zeros are not presented as a result.
  if (!shown) return u"Nenhuma previa carregada."_s;
  return QString::number(productsMoved) + u" produto(s) serao remanejados e "_s +
         QString::number(rulesExcluded) + u" tributacao(oes) serao marcadas como excluidas."_s;
}
