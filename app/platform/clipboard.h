/*
 * Puts text on the clipboard through an awaitable call that reports no failure.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual QCoro::Task<> setText(QString text) = 0;
};
