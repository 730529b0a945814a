// Time per call of signing an event and of opening an archive, printed beside the raw RSA-2048
// signature time that `openssl speed rsa2048` measures on the same machine in the same run.
// Run it from a Release build, on a quiet machine:
//   fiscal-crypto-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <regex>

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_crypto/certificate/pfx.hpp"
#include "fiscal_crypto/certificate/sign.hpp"
#include "test_pki/command.hpp"
#include "test_pki/sample_event.hpp"
#include "test_pki/test_pki.hpp"

namespace {

using fiscal::test::TestPki;

struct Inputs {
  fiscal::SecretBytes normalized;
  std::string passphrase;
  fiscal::PfxMaterial material;
  std::string event;
};

const Inputs& inputs() {
  static const Inputs made = [] {
    const TestPki& pki = TestPki::shared();
    auto normalized = fiscal::normalize_pfx(pki.modern.bytes(), pki.modern.passphrase);
    auto material = fiscal::load_pfx(normalized->value(), pki.modern.passphrase);
    return Inputs{std::move(*normalized), pki.modern.passphrase, std::move(*material),
                  fiscal::test::sample_event(fiscal::escape_xml(
                      "Operacao nao realizada: \"pedido\" cancelado & devolvido"))};
  }();
  return made;
}

void BM_SignEvent(benchmark::State& state) {
  const Inputs& in = inputs();
  const bool use_sha256 = state.range(0) != 0;
  for (auto _ : state) {
    auto signed_event = fiscal::sign_event(in.event, in.material.private_key_pem.view(),
                                           in.material.certificate_pem, use_sha256);
    if (!signed_event) state.SkipWithError(signed_event.error().display().c_str());
    benchmark::DoNotOptimize(signed_event);
  }
}
BENCHMARK(BM_SignEvent)->ArgName("sha256")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same with the key read once, as a caller that signs several events keeps it.
void BM_SignEventPreparedKey(benchmark::State& state) {
  const Inputs& in = inputs();
  const auto key =
      fiscal::SigningKey::from_pem(in.material.private_key_pem.view(), in.material.certificate_pem);
  const bool use_sha256 = state.range(0) != 0;
  for (auto _ : state) {
    auto signed_event = fiscal::sign_event(in.event, *key, use_sha256);
    if (!signed_event) state.SkipWithError(signed_event.error().display().c_str());
    benchmark::DoNotOptimize(signed_event);
  }
}
BENCHMARK(BM_SignEventPreparedKey)
    ->ArgName("sha256")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The RSA operation alone, in process, with the key already parsed: what signing cannot go below.
void BM_RsaSha1SignOnly(benchmark::State& state) {
  const Inputs& in = inputs();
  const auto pem = in.material.private_key_pem.view();
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  const std::string signed_info = fiscal::signed_info_for_signing(
      fiscal::build_signed_info("ID1", "M9Hmp7S2Bmi7D/eUme0nCkmcJfo=", false));
  unsigned char signature[512];
  for (auto _ : state) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = sizeof signature;
    EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key);
    EVP_DigestSign(context, signature, &length,
                   reinterpret_cast<const unsigned char*>(signed_info.data()), signed_info.size());
    EVP_MD_CTX_free(context);
    benchmark::DoNotOptimize(signature);
  }
  EVP_PKEY_free(key);
}
BENCHMARK(BM_RsaSha1SignOnly)->Unit(benchmark::kMicrosecond);

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// sign_event and the bare RSA-SHA1 signature of the same key taken in turns, so that both see
// the same machine: their CPU-time ratio holds on a shared machine, where each alone drifts.
void BM_SignEventOverBareSignature(benchmark::State& state) {
  const Inputs& in = inputs();
  const auto key =
      fiscal::SigningKey::from_pem(in.material.private_key_pem.view(), in.material.certificate_pem);
  const std::string signed_info = fiscal::signed_info_for_signing(
      fiscal::build_signed_info("ID1", "M9Hmp7S2Bmi7D/eUme0nCkmcJfo=", false));
  unsigned char signature[512];
  double event_seconds = 0;
  double bare_seconds = 0;
  for (auto _ : state) {
    const double started = thread_cpu_seconds();
    auto signed_event = fiscal::sign_event(in.event, *key, false);
    const double signed_at = thread_cpu_seconds();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = sizeof signature;
    EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, key->key());
    EVP_DigestSign(context, signature, &length,
                   reinterpret_cast<const unsigned char*>(signed_info.data()), signed_info.size());
    EVP_MD_CTX_free(context);
    const double bare_at = thread_cpu_seconds();
    event_seconds += signed_at - started;
    bare_seconds += bare_at - signed_at;
    if (!signed_event) state.SkipWithError(signed_event.error().display().c_str());
    benchmark::DoNotOptimize(signed_event);
    benchmark::DoNotOptimize(signature);
  }
  state.counters["ratio"] = bare_seconds > 0 ? event_seconds / bare_seconds : 0;
}
BENCHMARK(BM_SignEventOverBareSignature)->Unit(benchmark::kMicrosecond);

// What the SEFAZ client does per request: load the normalised archive (which normalises again).
void BM_LoadPfx(benchmark::State& state) {
  const Inputs& in = inputs();
  for (auto _ : state) {
    auto material = fiscal::load_pfx(in.normalized.value(), in.passphrase);
    if (!material) state.SkipWithError(material.error().display().c_str());
    benchmark::DoNotOptimize(material);
  }
}
BENCHMARK(BM_LoadPfx)->Unit(benchmark::kMicrosecond);

void BM_NormalizePfx(benchmark::State& state) {
  const TestPki& pki = TestPki::shared();
  const auto legacy = pki.legacy.bytes();
  for (auto _ : state) {
    auto normalized = fiscal::normalize_pfx(legacy, pki.legacy.passphrase);
    if (!normalized) state.SkipWithError(normalized.error().display().c_str());
    benchmark::DoNotOptimize(normalized);
  }
}
BENCHMARK(BM_NormalizePfx)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's CPU time per iteration, in microseconds, besides printing as usual:
// the median when --benchmark_repetitions asks for several runs, else the one run. CPU time,
// because `openssl speed` divides by its CPU time too: on a shared machine wall time measures
// the other processes as much as the signature.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1)) {
        if (run.counters.count("ratio") != 0) ratio = run.counters.at("ratio").value;
        microseconds[run.run_name.str()] =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> microseconds;
  std::optional<double> ratio;  // BM_SignEventOverBareSignature's
};

// "rsa 2048 bits 0.000652s 0.000019s ..." : the first figure is the time of one signature.
std::optional<double> openssl_speed_rsa2048_sign_microseconds() {
  const auto speed = fiscal::test::run_command("openssl speed -seconds 3 rsa2048");
  std::smatch match;
  const std::regex line(R"(rsa 2048 bits\s+([0-9.]+)s)");
  if (speed.exit_code != 0 || !std::regex_search(speed.output, match, line)) {
    std::fprintf(stderr, "openssl speed failed:\n%s\n", speed.output.c_str());
    return std::nullopt;
  }
  return std::stod(match[1]) * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  inputs();  // make the test PKI before anything is timed
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto raw = openssl_speed_rsa2048_sign_microseconds();
  if (!raw) return 1;
  std::printf("\n%-42s %10.1f us\n", "openssl speed rsa2048, one signature", *raw);
  for (const auto& [name, micros] : reporter.microseconds)
    std::printf("%-42s %10.1f us   %.2f x raw RSA-2048 signature\n", name.c_str(), micros,
                micros / *raw);
  if (reporter.ratio)
    std::printf("sign_event over the bare RSA-SHA1 signature, taken in turns: %.3f\n",
                *reporter.ratio);
  for (const char* name : {"BM_SignEvent/sha256:0", "BM_SignEventPreparedKey/sha256:0"}) {
    const auto found = reporter.microseconds.find(name);
    if (found != reporter.microseconds.end())
      std::printf("%s (RSA-SHA1) / raw RSA-2048 signature: %.2f (aim: 1.10 or less)\n", name,
                  found->second / *raw);
  }
  return 0;
}
