/*
 * Checks the text for blanks, then sends it untrimmed to the clipboard. It is taken by value, so
 * the coroutine holds its own text across the wait.
 */
#include "app/features/common/copy_text.h"

#include "app/platform/app_context.h"
#include "app/platform/clipboard.h"
#include "app/platform/ui_port.h"

using namespace Qt::StringLiterals;

QCoro::Task<> copyShownText(AppContext& context, QString text) {
  if (text.trimmed().isEmpty()) {
    context.ui.toast(ToastKind::Warning, u"Nada para copiar."_s);
    co_return;
  }
  // Shown before the clipboard is awaited, so the toast does not wait for the write.
  context.ui.toast(ToastKind::Info, u"Texto enviado para a area de transferencia."_s, u"Copiado"_s);
  co_await context.clipboard.setText(std::move(text));
}
