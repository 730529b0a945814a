// A SEFAZ request end to end: the engine binary against the local fake monitor backend and fake
// SEFAZ (TLS with the company's certificate), loaded at concurrency 1, 16 and 64. Prints one line
// per route and concurrency: latency median and 99th percentile as the caller sees it, the
// rate, the engine's CPU time per request, and what opening the company's archive costs (timed
// in this process on the same archive; the engine pays it on an archive's first request only,
// as it keeps opened identities).
// Run it from a Release build:
//   sefaz-request-latency-bench [requests-per-level]
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "company_rows.hpp"
#include "engine_process.hpp"
#include "fake_backend.hpp"
#include "fake_sefaz.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"
#include "http_exchange.hpp"
#include "sefaz_messages.hpp"
#include "test_pki/test_pki.hpp"
#include "xml_judge.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using fiscal::test::TestPki;

const std::string kKey = "bench-key";

// User plus system CPU time of a process so far, in milliseconds.
double cpu_ms(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The resident set of a process now, in MiB.
double rss_mib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// TCP connections in the ESTABLISHED state whose local port is `port`: the fake SEFAZ's side
// of each connection open to it.
int established_to(unsigned short port) {
  int count = 0;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      const auto colon = local.rfind(':');
      if (state == "01" && colon != std::string::npos &&
          std::stoul(local.substr(colon + 1), nullptr, 16) == port)
        ++count;
    }
  }
  return count;
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

// Median time of opening the archive into a SEFAZ client, as each request does.
double opening_ms(const fiscal::test::TestArchive& archive) {
  auto loop = fiscal::http::CurlMultiLoop::start().value();
  const auto bytes = archive.bytes();
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    fiscal::sefaz::SefazClientOptions options;
    options.loop = loop;
    const auto started = Clock::now();
    auto client = fiscal::sefaz::new_sefaz_http_client(bytes, archive.passphrase, options);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    if (!client) {
      std::fprintf(stderr, "the archive did not open\n");
      std::exit(1);
    }
  }
  return percentile(times, 0.5);
}

struct Route {
  std::string name;
  std::string path;
  std::string body;
  std::string sefaz_service;
  std::string sefaz_payload;
};

// Runs `requests` requests of the route at the concurrency; request i sends body_of(i).
void load(test_support::EngineProcess& engine, const Route& route, int concurrency, int requests,
          double opening, const std::function<std::string(int)>& body_of) {
  const std::string headers =
      "Content-Type: application/json\r\nX-Fiscal-Internal-Key: " + kKey + "\r\n";
  const auto one = [&](int i) {
    const auto reply =
        test_support::http_request(engine.port(), "POST", route.path, body_of(i), headers);
    if (reply.result_int() != 200 || nlohmann::json::parse(reply.body())["ok"] != true) {
      std::fprintf(stderr, "%s: unexpected reply %s\n", route.name.c_str(), reply.body().c_str());
      std::exit(1);
    }
  };
  // Warm at the level's own concurrency: the connections it keeps are open and the first
  // allocations made before the clock starts, so what is timed is the steady state.
  {
    std::vector<std::thread> warming;
    for (int c = 0; c < std::max(concurrency, 5); ++c) warming.emplace_back([&, c] { one(c); });
    for (auto& thread : warming) thread.join();
  }

  std::atomic<int> next{0};
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(concurrency));
  const double cpu_before = cpu_ms(engine.process().pid());
  const auto started = Clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < concurrency; ++c)
    clients.emplace_back([&, c] {
      for (int i = next++; i < requests; i = next++) {
        const auto sent = Clock::now();
        one(i);
        latencies[static_cast<std::size_t>(c)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
      }
    });
  for (auto& client : clients) client.join();
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  const double cpu_per_request = (cpu_ms(engine.process().pid()) - cpu_before) / requests;

  std::vector<double> all;
  for (const auto& part : latencies) all.insert(all.end(), part.begin(), part.end());
  std::printf(
      "route=%s concurrency=%d requests=%d p50_ms=%.2f p99_ms=%.2f rate=%.0f "
      "engine_cpu_ms=%.2f opening_ms=%.2f engine_rss_mib=%.1f\n",
      route.name.c_str(), concurrency, requests, percentile(all, 0.5), percentile(all, 0.99),
      requests / wall, cpu_per_request, opening, rss_mib(engine.process().pid()));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int per_level = argc > 1 ? std::atoi(argv[1]) : 640;
  const TestPki& pki = TestPki::shared();

  test_support::FakeBackend backend;
  // Company 7 for the routes; 7 to 10 (four identities) for the kept connections.
  nlohmann::json rows = nlohmann::json::array();
  const fiscal::test::TestArchive* archives[] = {&pki.modern, &pki.legacy, &pki.with_chain,
                                                 &pki.other_company_archive};
  for (int i = 0; i < 4; ++i) {
    nlohmann::json row = test_support::company_row(7 + i, *archives[i]);
    row["ultNsu"] = row["cteUltNsu"] = "000000000000000";
    rows.push_back(row);
  }
  const std::string rows_text = rows.dump();
  backend.reply_with([&](const test_support::BackendRequest& request) {
    if (request.method == "GET") return test_support::BackendReply::json(200, rows_text);
    return test_support::BackendReply::json(200, "{}");
  });

  test_support::FakeSefaz sefaz({pki.server.certificate, pki.server.key, pki.client_ca_bundle, 0});
  const std::vector<Route> routes = {
      {"manifestacao", "/api/v1/manifestacao",
       R"({"companyId":7,"accessKey":"35200309091076000144550010001807401003642343",)"
       R"("tpEvento":"210210","nSeqEvento":1})",
       "NFeRecepcaoEvento4", test_support::read_fixture("replies/ret-env-evento-135.xml")},
      {"consulta-dfe", "/api/v1/consulta-dfe", R"({"companyId":7,"distributionKind":"nfe"})",
       "NFeDistribuicaoDFe", test_support::read_fixture("replies/ret-dist-dfe-137.xml")},
  };
  std::map<std::string, std::string> replies;
  for (const auto& route : routes)
    replies[route.sefaz_service] =
        test_support::soap_reply(route.sefaz_service, route.sefaz_payload);
  std::atomic<int> sefaz_delay_ms{0};
  sefaz.reply_with([&](const test_support::RecordedRequest& request) {
    if (const int delay = sefaz_delay_ms.load())
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    for (const auto& [service, body] : replies)
      if (request.path.find(service) != std::string::npos)
        return test_support::ScriptedReply{200, "application/soap+xml", body, {}};
    return test_support::ScriptedReply{404, "text/plain", "", {}};
  });

  test_support::EngineProcess engine({{"TOLVARA_API_BASE_URL", backend.base_url()},
                                      {"FISCAL_INTERNAL_API_KEY", kKey},
                                      {"FISCAL_SEFAZ_BASE_URL", sefaz.base_url()},
                                      {"FISCAL_SEFAZ_CA_FILE", pki.ca.certificate.string()}});
  const double opening = opening_ms(pki.modern);
  for (const auto& route : routes)
    for (int concurrency : {1, 16, 64})
      load(engine, route, concurrency, concurrency == 1 ? per_level / 4 : per_level, opening,
           [&](int) { return route.body; });

  // Four companies at once, sixteen requests each in flight while SEFAZ takes 50 ms to answer:
  // as many connections as are kept at most, and what the engine holds with them open.
  const Route& manifestation = routes.front();
  sefaz_delay_ms = 50;
  load(engine, {"kept-connections", manifestation.path, "", "", ""}, 64, per_level, opening,
       [&](int i) {
         auto body = nlohmann::json::parse(manifestation.body);
         body["companyId"] = 7 + i % 4;
         return body.dump();
       });
  std::printf("kept_connections=%d engine_rss_mib=%.1f\n", established_to(sefaz.port()),
              rss_mib(engine.process().pid()));
  return 0;
}
