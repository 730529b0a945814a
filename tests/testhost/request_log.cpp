/*
 * Turns each request into a line of JSON and writes it whole under a lock, so lines from different
 * server threads do not mix.
 */
#include "tests/testhost/request_log.h"

#include <nlohmann/json.hpp>

// An earlier log of the same name is emptied. Unbuffered, so each line can be read before the file
// is closed.
bool RequestLog::open(const QString& path) {
  m_file.setFileName(path);
  return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

void RequestLog::record(const char* service, const FakeHttpService::Request& request) {
  const nlohmann::ordered_json line{{"service", service},
                                    {"method", request.method.toStdString()},
                                    {"target", request.target.toStdString()},
                                    {"body", request.body.toStdString()}};
  // A body that is not UTF-8 is written with its bad bytes replaced.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
  const std::lock_guard lock(m_mutex);
  m_file.write(text.data(), qint64(text.size()));
}
