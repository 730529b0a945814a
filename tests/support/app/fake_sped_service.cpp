#include "tests/support/app/fake_sped_service.h"

FakeSpedService::FakeSpedService() = default;

FakeSpedService::~FakeSpedService() {
  stopServing();
}

void FakeSpedService::setHealth(int status, QByteArray body) {
  std::lock_guard lock(m_mutex);
  m_healthStatus = status;
  m_healthBody = std::move(body);
}

FakeHttpService::Reply FakeSpedService::defaultReply(const Request& request) {
  if (request.method == "GET" && request.path() == "/health")
    return text(m_healthStatus, m_healthBody, m_healthBody.isEmpty() ? "" : "application/json");
  return FakeHttpService::defaultReply(request);
}
