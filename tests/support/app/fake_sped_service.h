#pragma once

#include "tests/support/app/fake_http_service.h"

// The SPED service stand-in: "/health" answers the status and body the test sets (200 with
// {"status":"ok"} at first, 503 or an empty body when asked); every other route is scripted.
class FakeSpedService final : public FakeHttpService {
 public:
  FakeSpedService();
  ~FakeSpedService() override;

  void setHealth(int status, QByteArray body);

 protected:
  Reply defaultReply(const Request& request) override;

 private:
  int m_healthStatus = 200;
  QByteArray m_healthBody = R"({"status":"ok"})";
};
