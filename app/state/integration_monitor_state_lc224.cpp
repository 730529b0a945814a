#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/helpers/failure_text.h"
#include "app/helpers/size_limit_texts.h"
#include "app/state/integration_monitor_state.h"
#include "app/features/settings/model/lc224_texts.h"
#include "app/models/lc224_preview_reply.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"

// The LC 224 card: a list file imported into a field, the preview of the products the lists
// reach, and the apply, which the backend accepts only with the fingerprint of the preview the
// operator saw.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr StateGroups kLc224Groups = StateGroup::Lc224 | StateGroup::Commands;

// A list of every NCM code, one a line, is well under 1 MB; more is not such a list.
constexpr qint64 kLc224ListMaxBytes = 5 << 20;

}  // namespace

TextModel& IntegrationMonitorState::lc224ListController(Lc224List list) {
  return list == Lc224List::Inclusion ? *m_lc224InclusionController : *m_lc224ExceptionController;
}

Json IntegrationMonitorState::lc224Payload() const {
  Json branchId = nullptr;
  if (m_lc224Filter != u"all"_s)
    branchId = m_lc224Filter.toStdString();
  else if (!m_branches.isEmpty())
    branchId = m_branches.constFirst().id.toStdString();
  Json payload = Json::object();
  payload["branchId"] = std::move(branchId);
  payload["inclusionText"] = m_lc224InclusionController->text().toStdString();
  payload["exceptionText"] = m_lc224ExceptionController->text().toStdString();
  return payload;
}

QCoro::Task<> IntegrationMonitorState::importLc224Csv(Lc224List list) {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  // Built before the wait: g++ 12 mishandles a braced temporary inside one.
  QStringList extensions{u"csv"_s, u"txt"_s};
  const FilePick pick = co_await m_context.filePicker.pickFile(
      u"Importar lista de NCMs"_s, std::move(extensions), kLc224ListMaxBytes);
  if (!guard) co_return;
  if (const auto* tooLarge = std::get_if<PickTooLarge>(&pick)) {
    m_context.ui.toast(ToastKind::Warning, fileTooLargeText(tooLarge->name, kLc224ListMaxBytes));
    co_return;
  }
  const auto* picked = std::get_if<PickedFile>(&pick);
  if (!picked || picked->bytes.isEmpty()) co_return;
  TextModel& field = lc224ListController(list);
  const std::optional<QString> text =
      lc224_texts::listWithImportedFile(field.text(), picked->bytes);
  if (!text) co_return;
  // A new list makes the preview shown stale: nothing is left to apply.
  update(StateGroup::Lc224 | StateGroup::SettingsForm, [&] {
    field.setText(*text);
    m_lc224Preview.clear();
    m_lc224PreviewFingerprint.reset();
    m_lc224Message = u"Arquivo "_s + picked->name + u" importado para a lista."_s;
  });
}

QCoro::Task<> IntegrationMonitorState::previewLc224() {
  if (!m_trelmoValidated) {
    m_context.ui.toast(ToastKind::Warning, u"Conferir o Trelmo antes de consultar a LC 224."_s);
    co_return;
  }
  const auto guard = lifeGuard();
  if (!guard) co_return;
  update(kLc224Groups, [this] {
    m_previewingLc224 = true;
    m_applyingLc224 = false;
    m_lc224Message = u"Conferindo produtos no Trelmo..."_s;
    m_lc224Preview.clear();
    m_lc224PreviewFingerprint.reset();
  });
  const QString filter = m_lc224Filter;
  Result<HttpResponse> response;
  if (auto request = monitorRequest(m_context.urls, monitor_api::kLc224Preview))
    response =
        co_await m_context.http.send(withJsonBody(std::move(request).value(), lc224Payload()));
  else
    response = request.failure();
  if (!guard) co_return;

  update(kLc224Groups, [&] {
    m_previewingLc224 = false;
    // A reply for a filter the operator has since left must not become applicable under the
    // new one; the filter change already cleared the card.
    if (m_lc224Filter != filter) return;
    const auto read = jsonOrFailureText(response);
    if (const auto* text = std::get_if<QString>(&read)) {
      m_lc224Message = *text;
      return;
    }
    const Json& body = std::get<Json>(read);
    if (!body.is_object()) {
      m_lc224Message = u"Resposta inesperada do monitor."_s;
      return;
    }
    const Result<Lc224PreviewReply> reply = Lc224PreviewReply::fromJson(body);
    if (!reply) {
      m_lc224Message = formatConnectionError(reply.failure());
      return;
    }
    m_lc224Preview = reply->products;
    m_lc224PreviewFingerprint = reply->fingerprint;
    m_lc224Message = lc224_texts::previewMessage(reply->total, reply->correct, reply->exceptions);
  });
}

QCoro::Task<> IntegrationMonitorState::applyLc224() {
  if (!m_lc224PreviewFingerprint || m_lc224Preview.isEmpty()) {
    m_context.ui.toast(ToastKind::Warning, u"Confira os produtos antes de aplicar a LC 224."_s);
    co_return;
  }
  const auto guard = lifeGuard();
  if (!guard) co_return;
  update(kLc224Groups, [this] {
    m_applyingLc224 = true;
    m_lc224Message = u"Aplicando LC 224 no cadastro do Trelmo..."_s;
  });
  // The lists and the branch as they are now; the fingerprint ties them to the preview.
  Json payload = lc224Payload();
  payload["previewFingerprint"] = m_lc224PreviewFingerprint->toStdString();
  Result<HttpResponse> response;
  if (auto request = monitorRequest(m_context.urls, monitor_api::kLc224Apply))
    response = co_await m_context.http.send(withJsonBody(std::move(request).value(), payload));
  else
    response = request.failure();
  if (!guard) co_return;

  std::optional<QString> applied;
  update(kLc224Groups, [&] {
    m_applyingLc224 = false;
    // On any failure the preview and its fingerprint stay, so the operator can apply again.
    const auto read = jsonOrFailureText(response);
    if (const auto* text = std::get_if<QString>(&read)) {
      m_lc224Message = *text;
      return;
    }
    applied = objectMessage(std::get<Json>(read), u"LC 224 aplicada no Trelmo."_s);
    m_lc224Preview.clear();
    m_lc224PreviewFingerprint.reset();
    m_lc224Message = *applied;
  });
  if (applied) m_context.ui.toast(ToastKind::Success, *applied);
}
