/*
 * Words the result of a preview and merges an imported file into a list field, working from the
 * arguments alone.
 */
#include "app/state/settings/lc224_texts.h"

using namespace Qt::StringLiterals;

namespace lc224_texts {

QString previewMessage(qint64 total, qint64 correct, qint64 exceptions) {
  if (total == 0) return u"Nenhum produto encontrado com os NCMs informados."_s;
  return QString::number(total) + u" produto(s) encontrados: "_s + QString::number(correct) +
         u" certo(s), "_s + QString::number(exceptions) +
         u" excecao(oes). Nada foi gravado ainda."_s;
}

std::optional<QString> listWithImportedFile(const QString& current, const QByteArray& content) {
  const QString imported = QString::fromUtf8(content).trimmed();
  if (imported.isEmpty()) return std::nullopt;
  const QString kept = current.trimmed();
  // A blank field takes the import alone, without a leading empty line; "a" and "b" give "a", a
  // line feed, "b".
  if (kept.isEmpty()) return imported;
  return kept + u'\n' + imported;
}

}  // namespace lc224_texts
