#pragma once

#include <QFile>
#include <QString>
#include <mutex>

#include "tests/support/app/fake_http_service.h"

// Every request the fakes receive, one JSON line each ({"service", "method", "target", "body"}),
// written as it arrives, so a driver outside the process sees a press reach a service.
class RequestLog {
 public:
  // Fails when the file cannot be created.
  bool open(const QString& path);
  QString errorString() const { return m_file.errorString(); }
  // Called from the services' server threads.
  void record(const char* service, const FakeHttpService::Request& request);

 private:
  std::mutex m_mutex;
  QFile m_file;
};
