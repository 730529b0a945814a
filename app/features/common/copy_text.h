#pragma once

#include <QCoro/QCoroTask>
#include <QString>

struct AppContext;

// A shown text the operator asked to copy, sent to the clipboard with a toast saying so; a blank
// one is not sent (it would empty the clipboard while saying it copied), a toast says there is
// nothing to copy.
QCoro::Task<> copyShownText(AppContext& context, QString text);
