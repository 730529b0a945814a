/*
 * Words the reply to a product send and, for sends that delivered nothing, explains why. That
 * explanation runs from nothingSentMessage through format0200ResultDetail to
 * format0200LastResponse, which decodes the response text carried inside the reply and sums it up
 * by branch. The counting functions look for each value under several keys, in a fixed order,
 * because the shape of an item is not assumed. No function changes shared state, and unreadable
 * input yields a sentence or a zero instead of an error, except for the reply itself.
 */
#include "app/state/commands/send_summaries.h"

#include <QStringList>

#include "app/helpers/app_helpers.h"
#include "app/helpers/json_read.h"
#include "app/helpers/text_form.h"
#include "app/models/send_now_result.h"

using namespace Qt::StringLiterals;
using json_read::firstText;

namespace send_summaries {

namespace {

// Caps for the digest; what lies beyond them is counted, so 14 branches give 12 lines and a last
// one saying 2 more.
constexpr int kListedRoutes = 5;
constexpr int kListedBranches = 12;

// The length of the first of `keys` that holds a list, even an empty one.
std::optional<qint64> firstListLength(const Json& object,
                                      std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys)
    if (const Json& value = json_read::member(object, key); value.is_array())
      return qint64(value.size());
  // No value is not the same as a length of 0: only no value sends the callers on to their next
  // source.
  return std::nullopt;
}

// A count that the keys give when above zero, else the first list's length, else the
// response body's own count.
qint64 itemCount(const Json& item, std::initializer_list<std::string_view> countKeys,
                 std::initializer_list<std::string_view> listKeys, bool countProducts) {
  // A zero count does not settle the matter: a count of 0 beside a list of three products gives 3.
  // An empty list does settle it, and the response body is then not read.
  if (const qint64 count = json_read::jsonInt(item, countKeys); count > 0) return count;
  if (const auto length = firstListLength(item, listKeys)) return *length;
  return countFromResponseBody(json_read::member(item, "responseBody"), countProducts);
}

QString branchLine(const Json& item) {
  const QString name =
      firstText(item, {"branchName", "BranchName", "branch", "branchId"}, u"filial"_s);
  const QString httpStatus = firstText(item, {"statusCode", "httpStatus"});
  const QString status = firstText(item, {"status"}, u"sem envio"_s);
  const QString message = firstText(item, {"message", "error"});
  const qint64 failures = failureCount(item);

  // With name Loja 1, code 200, status "sent" and three products, the line reads "- Loja 1: Codigo
  // 200. enviado, 3 produto(s) retornado(s)."
  QString line = u"- "_s + name + u':';
  if (!httpStatus.isEmpty()) line += u" Codigo "_s + httpStatus + u'.';
  line += u' ' + plainStatusText(status) + u", "_s + QString::number(returnedProductsCount(item)) +
          u" produto(s) retornado(s)"_s;
  if (failures != 0) line += u", "_s + QString::number(failures) + u" falha(s)"_s;
  line += u'.';
  if (!message.isEmpty()) line += u' ' + shorten(message, 180);
  return line;
}

}  // namespace

QString format0200ResultDetail(qint64 branchesProcessed, const QString& lastResponse,
                               const QString& message, qint64 sent, qint64 skipped) {
  QStringList paragraphs;
  if (const QString trimmed = message.trimmed(); !trimmed.isEmpty()) paragraphs << trimmed;
  paragraphs << QString::number(sent) + u" produtos enviados, "_s + QString::number(skipped) +
                    u" ignorados, "_s + QString::number(branchesProcessed) +
                    u" filiais processadas."_s;
  // The digest is empty only when the response text is blank, so the hints below appear just when
  // there is no response to describe. Which hint is shown depends on whether any branch was
  // processed or product sent.
  if (const QString digest = format0200LastResponse(lastResponse); !digest.isEmpty())
    paragraphs << digest;
  else if (branchesProcessed != 0 || sent != 0)
    paragraphs
        << u"Causas provaveis: filial sem token/CNPJ, monitoramento desativado, produtos inativos, produtos marcados como \"Nao enviar\" ou nenhum produto ativo liberado no Trelmo."_s;
  else
    paragraphs << u"Ligue pelo menos uma filial nas configuracoes para o envio acontecer."_s;
  return paragraphs.join(u"\n\n"_s);
}

QString format0200LastResponse(const QString& lastResponse) {
  if (lastResponse.trimmed().isEmpty()) return {};
  const auto decoded = json_read::decode(lastResponse.toUtf8());
  // The size still gives a non-empty digest, which keeps the hints about causes from appearing
  // beside a response that did arrive.
  if (!decoded)
    return u"Resposta recebida, mas nao foi possivel montar um resumo simples. Tamanho aproximado: "_s +
           QString::number(lastResponse.size()) + u" caracteres."_s;
  const QList<Json> items = branchItems(*decoded);
  // Reached when the JSON holds nothing to read as a branch, such as a bare number.
  if (items.isEmpty())
    return u"Resposta recebida, mas nao foi possivel montar um resumo simples."_s;

  QStringList routes;
  qint64 returned = 0;
  qint64 failures = 0;
  for (const Json& item : items) {
    const QString route = firstText(item, {"endpoint", "url"});
    // Each route is kept once, in order of appearance, so two branches on the same route count as
    // one.
    if (!route.isEmpty() && !routes.contains(route)) routes << route;
    returned += returnedProductsCount(item);
    // Counts branches, not single failures: a branch with three failures adds 1 here, while its
    // own line below shows 3.
    if (is0200Failure(item)) ++failures;
  }

  QStringList lines{u"Resumo da resposta da Brivex:"_s,
                    u"- Filiais processadas: "_s + QString::number(items.size()),
                    u"- Buscas de divergencia: "_s +
                        (routes.isEmpty() ? u"nao informado"_s : QString::number(routes.size())),
                    u"- Produtos retornados: "_s + QString::number(returned),
                    u"- Falhas: "_s + QString::number(failures)};
  if (!routes.isEmpty()) {
    lines << u"Rotas usadas:"_s;
    for (const QString& route : routes.mid(0, kListedRoutes))
      lines << u"- "_s + shorten(route, 160);
    if (routes.size() > kListedRoutes)
      lines << u"- ... mais "_s + QString::number(routes.size() - kListedRoutes);
  }
  lines << u"Detalhes por filial:"_s;
  for (const Json& item : items.mid(0, kListedBranches)) lines << branchLine(item);
  if (items.size() > kListedBranches)
    lines << u"- ... mais "_s + QString::number(items.size() - kListedBranches) + u" filial(is)"_s;
  lines << u"Quando a Brivex traz dados suficientes, o monitor trata o retorno no Trelmo."_s;
  return lines.join(u'\n');
}

// Also used by the incremental documents send. The backend's message opens the detail, so it comes
// before the counts and the digest within the 220 limit.
QString nothingSentMessage(const SendNowResult& result) {
  return shorten(
      format0200ResultDetail(result.branchesProcessed, result.lastResponse, result.message,
                             result.productsSent, result.productsSkipped),
      220);
}

Result<Outcome> send0200Outcome(const HttpResponse& response) {
  if (response.status >= 400)
    return Outcome{u"Envio de produtos falhou"_s, refusedSendMessage(response)};
  const auto result = SendNowResult::fromBody(response.body);
  if (!result) return result.failure();
  if (result->productsSent == 0 || result->failed()) {
    // The title hangs on the wording of the backend's message, compared without regard to case;
    // any other wording gets the general title.
    const QString title = result->message.toLower().contains(u"nenhuma filial"_s)
                              ? u"Nenhuma filial ligada"_s
                              : u"Nenhum produto enviado"_s;
    return Outcome{title, nothingSentMessage(*result)};
  }
  return Outcome{u"Produtos enviados"_s,
                 QString::number(result->productsSent) + u" produtos enviados em "_s +
                     QString::number(result->branchesProcessed) + u" filial(is). "_s +
                     QString::number(result->productsSkipped) + u" ignorado(s)."_s};
}

QString plainStatusText(const QString& status) {
  static const QHash<QString, QString> texts{
      {u"success"_s, u"com resposta"_s},         {u"sent"_s, u"enviado"_s},
      {u"attention"_s, u"precisa de atenção"_s}, {u"processing"_s, u"em andamento"_s},
      {u"pending"_s, u"aguardando"_s},           {u"failed"_s, u"falhou"_s},
      {u"skipped"_s, u"nao consultada"_s},       {u"return_received"_s, u"resposta recebida"_s},
      {u"corrected"_s, u"retorno tratado"_s},    {u"correct"_s, u"sem mudanca"_s},
  };
  // Blanks and case are ignored, so " Sent " finds its text. A status the table does not know is
  // shown as it came.
  if (const auto found = texts.find(status.trimmed().toLower()); found != texts.end())
    return *found;
  return status.isEmpty() ? u"sem informacao"_s : status;
}

QList<Json> branchItems(const Json& value) {
  if (value.is_array()) return json_read::objectList(value);
  if (!value.is_object()) return {};
  // The first key whose list holds objects wins; an empty list is passed over for the next key.
  for (const std::string_view key : {"branches", "results", "responses", "items", "details"}) {
    const Json& list = json_read::member(value, key);
    if (!list.is_array()) continue;
    if (QList<Json> objects = json_read::objectList(list); !objects.isEmpty()) return objects;
  }
  // An object without such a list is taken as a single branch, so {"status":"sent"} gives one
  // item.
  return {value};
}

qint64 countFromResponseBody(const Json& responseBody, bool countProducts) {
  // A copy, because a body that is a string is replaced by its decoded content. A string holding
  // {"items":[1,2]} counts as 2 products; text that does not decode counts as 0.
  Json body = responseBody;
  if (body.is_string()) {
    auto decoded = json_read::decode(QByteArray::fromStdString(body.get<std::string>()));
    if (!decoded) return 0;
    body = std::move(decoded).value();
  }
  // A bare list is read as products, so it says nothing about failures.
  if (body.is_array()) return countProducts ? qint64(body.size()) : 0;
  if (!body.is_object()) return 0;
  if (countProducts) {
    // Here a list comes before a count, the reverse of itemCount: an empty products list beside a
    // total of 5 gives 0.
    if (const auto length = firstListLength(body, {"products", "items", "retornos", "data"}))
      return *length;
    return json_read::jsonInt(body, {"count", "total", "productsReturned"});
  }
  if (const auto length = firstListLength(body, {"errors", "failures"})) return *length;
  return json_read::jsonInt(body, {"errorsCount", "failedCount"});
}

qint64 returnedProductsCount(const Json& item) {
  return itemCount(
      item, {"productsReturned", "returnedProducts", "productsRetornados", "itemsCount", "count"},
      {"products", "items", "retornos"}, true);
}

qint64 failureCount(const Json& item) {
  // The failures key appears among both the counts and the lists, as it may hold a number or a
  // list of errors.
  return itemCount(item, {"failures", "failed", "failedCount", "errorsCount"},
                   {"errors", "failures"}, false);
}

// Any one of three signs is enough, tried in turn: the status word, the HTTP code, then the
// failure count. A branch marked "sent" with code 422 is a failure.
bool is0200Failure(const Json& item) {
  const QString status = firstText(item, {"status"}).toLower();
  // The shorter "erro" matches both the Portuguese word and the English "error".
  if (status.contains(u"fail"_s) || status.contains(u"erro"_s)) return true;
  const auto httpStatus =
      json_read::parseWholeNumber(firstText(item, {"statusCode", "httpStatus"}));
  if (httpStatus && *httpStatus >= 400) return true;
  return failureCount(item) >= 1;
}

}  // namespace send_summaries
