/*
 * Reduces a failure or a refused reply to one detail and sets it under a fixed opening sentence.
 * Replies go straight to extractFiscalEntryErrorDetail, while failures pass through failureDetail
 * first, which decides how much of their text counts. The extraction tries JSON and falls back to
 * compactRawFiscalEntryError for everything that gives no usable detail. A text that already
 * starts with the fixed sentence passes through whole, so it is never wrapped twice.
 */
#include "app/api/failure_texts/fiscal_failure_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include "app/api/failure_texts/failure_text.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

constexpr QStringView kComposedHead = u"Nao foi possivel concluir a operacao.";
constexpr qsizetype kLongestDetail = 280;

QString composed(const QString& detail) {
  return kComposedHead.toString() + u"\n\nMotivo: "_s + detail;
}

// A value's text, trimmed: texts as they are, anything else as compact JSON.
QString detailText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>()).trimmed();
  return QString::fromUtf8(json_read::encode(value)).trimmed();
}

// The first of the four keys with a non-blank value wins: a blank "message" beside a filled
// "detail" gives the detail. The "errors" map is read only when none of them has text, and an
// empty result sends the caller to the raw text.
QString objectDetail(const Json& object) {
  for (const char* key : {"message", "detail", "title", "error"}) {
    const Json& value = json_read::member(object, key);
    // Without this skip, detailText would encode a null as the word "null" and end the search
    // there.
    if (value.is_null()) continue;
    if (QString text = detailText(value); !text.isEmpty()) return text;
  }
  const Json& errors = json_read::member(object, "errors");
  if (!errors.is_object()) return {};
  QStringList parts;
  const auto add = [&parts](const Json& value) {
    if (QString text = detailText(value); !text.isEmpty()) parts << text;
  };
  // Ordered JSON keeps the body's own order, so {"cfop": ["a", " ", "b"], "id": "c"} gives "a b
  // c", with the blank element dropped.
  for (const auto& [field, value] : errors.items()) {
    if (value.is_array())
      for (const Json& element : value) add(element);
    else
      add(value);
  }
  return parts.join(u' ');
}

}  // namespace

const QString& invalidBackendReplyText() {
  static const QString text = u"Resposta invalida do backend."_s;
  return text;
}

QString formatFiscalEntryClientError(const Failure& failure) {
  // A time-out gets a fixed sentence from its kind alone; its message is not looked at.
  const QString detail = failure.kind == Failure::Kind::Timeout
                             ? u"Tempo limite atingido ao falar com o monitor local."_s
                             : failureDetail(failure);
  if (detail.startsWith(kComposedHead)) return detail;
  return composed(detail);
}

QString formatFiscalEntryHttpError(const HttpResponse& response) {
  return composed(extractFiscalEntryErrorDetail(QString::fromUtf8(response.body)));
}

QString failureDetail(const Failure& failure) {
  // What the app raises itself reads as its message; what failed elsewhere (the network layer,
  // a reader) keeps its whole text.
  const bool raised = failure.kind == Failure::Kind::Exception ||
                      failure.kind == Failure::Kind::BadState ||
                      failure.kind == Failure::Kind::InvalidArgument;
  const QString text = (raised ? failure.message : failureText(failure)).trimmed();
  // Must come before the extraction, which would keep just the first line of a composed text and
  // lose the reason after "Motivo: ".
  if (text.startsWith(kComposedHead)) return text;
  return extractFiscalEntryErrorDetail(text);
}

QString extractFiscalEntryErrorDetail(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return communicationFailedText();
  const Result<Json> decoded = json_read::decode(trimmed.toUtf8());
  if (decoded) {
    if (decoded->is_string()) {
      if (QString value = detailText(*decoded); !value.isEmpty()) return value;
    } else if (decoded->is_object()) {
      if (QString value = objectDetail(*decoded); !value.isEmpty()) return value;
    }
  }
  // Arrays, numbers, null, blank strings and objects without a detail end here as well, as the
  // text they arrived in: "null" stays "null".
  return compactRawFiscalEntryError(trimmed);
}

QString compactRawFiscalEntryError(const QString& text) {
  // Checked before the general rules, which would show the operator the database's own wording.
  if (text.contains(u"value too long for type character varying(1)"))
    return u"Algum campo enviado ao Trelmo excedeu o tamanho permitido. Atualize o monitor e tente novamente."_s;
  static const QRegularExpression messageText(u"MessageText:\\s*(.+)"_s);
  static const QRegularExpression lineBreak(u"\\r?\\n"_s);
  static const QRegularExpression blanks(u"\\s+"_s);
  QString line;
  // The dot stops at a line break, so the capture is the rest of that one line of a database dump,
  // without the hint after it.
  if (const QRegularExpressionMatch match = messageText.match(text); match.hasMatch()) {
    line = match.captured(1).trimmed();
  } else {
    for (const QString& candidate : text.split(lineBreak)) {
      const QString trimmedLine = candidate.trimmed();
      // The line is trimmed before this test, so indented stack frames are recognised and skipped
      // too.
      if (trimmedLine.isEmpty() || trimmedLine.startsWith(u"at ")) continue;
      line = trimmedLine;
      break;
    }
    // Reached when each line is blank or a stack frame; the whole text is then flattened into one
    // line.
    if (line.isEmpty()) line = text.trimmed();
  }
  line = line.replace(blanks, u" "_s).trimmed();
  // The three dots count towards the limit: 300 characters become 277 plus "...", while exactly
  // 280 stay uncut.
  if (line.size() > kLongestDetail) return line.left(kLongestDetail - 3) + u"..."_s;
  return line;
}
