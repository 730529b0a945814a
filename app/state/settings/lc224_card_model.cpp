#include "app/state/settings/lc224_card_model.h"

#include <QPointer>

#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/helpers/app_helpers.h"
#include "app/helpers/size_limit_texts.h"
#include "app/helpers/text_model.h"
#include "app/models/lc224_preview_reply.h"
#include "app/platform/app_context.h"
#include "app/platform/file_picker.h"
#include "app/platform/ui_port.h"
#include "app/state/settings/lc224_texts.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// A list of every NCM code, one a line, is well under 1 MB; more is not such a list.
constexpr qint64 kLc224ListMaxBytes = 5 << 20;

}  // namespace

Json lc224Payload(const QString& filter, const QList<BranchConfig>& branches,
                  const QString& inclusionText, const QString& exceptionText) {
  // The branch the card's drop-down shows: a filter whose branch has left the list shows as
  // "all", the first branch.
  const QString shown = validBranchSelection(branches, filter);
  Json branchId = nullptr;
  if (shown != u"all"_s)
    branchId = shown.toStdString();
  else if (!branches.isEmpty())
    branchId = branches.constFirst().id.toStdString();
  Json payload = Json::object();
  payload["branchId"] = std::move(branchId);
  payload["inclusionText"] = inclusionText.toStdString();
  payload["exceptionText"] = exceptionText.toStdString();
  return payload;
}

Lc224CardModel::Lc224CardModel(AppContext& context, QObject* parent)
    : StatePart(parent), m_context(context) {}

void Lc224CardModel::clearPreview() {
  m_lc224Preview.clear();
  m_lc224PreviewFingerprint.reset();
}

void Lc224CardModel::setLc224Filter(QString filter) {
  m_lc224Filter = std::move(filter);
  clearPreview();
  m_lc224Message.clear();
  notify();
}

QCoro::Task<> Lc224CardModel::importList(TextModel* list) {
  const auto guard = lifeGuard();
  const QPointer<TextModel> field(list);
  if (!guard) co_return;
  QStringList extensions{u"csv"_s, u"txt"_s};
  const FilePick pick = co_await m_context.filePicker.pickFile(
      u"Importar lista de NCMs"_s, std::move(extensions), kLc224ListMaxBytes);
  if (!guard || !field) co_return;
  if (const auto* tooLarge = std::get_if<PickTooLarge>(&pick)) {
    m_context.ui.toast(ToastKind::Warning, fileTooLargeText(tooLarge->name, kLc224ListMaxBytes));
    co_return;
  }
  const auto* picked = std::get_if<PickedFile>(&pick);
  if (!picked || picked->bytes.isEmpty()) co_return;
  const std::optional<QString> text =
      lc224_texts::listWithImportedFile(field->text(), picked->bytes);
  if (!text) co_return;
  // A new list makes the preview shown stale: nothing is left to apply.
  field->setText(*text);
  clearPreview();
  m_lc224Message = u"Arquivo "_s + picked->name + u" importado para a lista."_s;
  notify();
}

QCoro::Task<> Lc224CardModel::preview(Json lists) {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  m_previewingLc224 = true;
  m_applyingLc224 = false;
  m_lc224Message = u"Conferindo produtos no Trelmo..."_s;
  clearPreview();
  notify();
  const QString filter = m_lc224Filter;
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kLc224Preview, PathArgs(),
                           Query(), std::move(lists));
  if (!guard) co_return;

  m_previewingLc224 = false;
  // A reply for a filter the operator has since left must not become applicable under the new
  // one; the filter change already cleared the card.
  if (m_lc224Filter == filter) {
    const auto read = jsonOrFailureText(response);
    if (const auto* text = std::get_if<QString>(&read)) {
      m_lc224Message = *text;
    } else if (const Json& body = std::get<Json>(read); !body.is_object()) {
      m_lc224Message = unexpectedMonitorReplyText();
    } else if (const Result<Lc224PreviewReply> reply = Lc224PreviewReply::fromJson(body); !reply) {
      m_lc224Message = formatConnectionError(reply.failure());
    } else {
      m_lc224Preview = reply->products;
      m_lc224PreviewFingerprint = reply->fingerprint;
      m_lc224Message = lc224_texts::previewMessage(reply->total, reply->correct, reply->exceptions);
    }
  }
  notify();
}

QCoro::Task<> Lc224CardModel::apply(Json lists) {
  if (!m_lc224PreviewFingerprint || m_lc224Preview.isEmpty()) {
    m_context.ui.toast(ToastKind::Warning, u"Confira os produtos antes de aplicar a LC 224."_s);
    co_return;
  }
  const auto guard = lifeGuard();
  if (!guard) co_return;
  m_applyingLc224 = true;
  m_lc224Message = u"Aplicando LC 224 no cadastro do Trelmo..."_s;
  notify();
  // The lists and the branch as they are now; the fingerprint ties them to the preview.
  lists["previewFingerprint"] = m_lc224PreviewFingerprint->toStdString();
  const Result<HttpResponse> response = co_await callService(
      m_context, Service::Monitor, monitor_api::kLc224Apply, PathArgs(), Query(), std::move(lists));
  if (!guard) co_return;

  m_applyingLc224 = false;
  // On any failure the preview and its fingerprint stay, so the operator can apply again.
  const auto read = jsonOrFailureText(response);
  std::optional<QString> applied;
  if (const auto* text = std::get_if<QString>(&read)) {
    m_lc224Message = *text;
  } else {
    applied = objectMessage(std::get<Json>(read), u"LC 224 aplicada no Trelmo."_s);
    clearPreview();
    m_lc224Message = *applied;
  }
  notify();
  if (applied) m_context.ui.toast(ToastKind::Success, *applied);
}
