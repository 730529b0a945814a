// What building one company's SEFAZ client costs in certificate work, now and as it was before
// the archive was opened once, measured side by side in the same run, with the number of archive
// parses (PKCS12_parse) and re-creations (PKCS12_create) each made. Connections are given the
// opened key, certificate and chain, so curl parses no archive when it connects.
// Run it from a Release build:
//   sefaz-client-certificate-bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <openssl/pkcs12.h>
#include <openssl/ssl.h>

#include <atomic>
#include <optional>

#include "fiscal_crypto/certificate/pfx.hpp"
#include "fiscal_crypto/certificate/sign.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"
#include "test_pki/test_pki.hpp"

// The link line wraps both calls (-Wl,--wrap) for the libraries linked into this program.
std::atomic<long> archive_parses{0};
std::atomic<long> archive_creations{0};

extern "C" {
int __real_PKCS12_parse(PKCS12* p12, const char* pass, EVP_PKEY** key, X509** cert,
                        STACK_OF(X509) * *ca);
int __wrap_PKCS12_parse(PKCS12* p12, const char* pass, EVP_PKEY** key, X509** cert,
                        STACK_OF(X509) * *ca) {
  ++archive_parses;
  return __real_PKCS12_parse(p12, pass, key, cert, ca);
}
PKCS12* __real_PKCS12_create(const char* pass, const char* name, EVP_PKEY* key, X509* cert,
                             STACK_OF(X509) * ca, int nid_key, int nid_cert, int iter, int mac_iter,
                             int keytype);
PKCS12* __wrap_PKCS12_create(const char* pass, const char* name, EVP_PKEY* key, X509* cert,
                             STACK_OF(X509) * ca, int nid_key, int nid_cert, int iter, int mac_iter,
                             int keytype) {
  ++archive_creations;
  return __real_PKCS12_create(pass, name, key, cert, ca, nid_key, nid_cert, iter, mac_iter,
                              keytype);
}
}

namespace {

using fiscal::test::TestArchive;
using fiscal::test::TestPki;

// The TLS identity check as the client made it before: it decoded and parsed the re-created
// archive once more to load its parts into a TLS context.
bool previous_tls_identity_check(const fiscal::SecretBytes& archive, const std::string& pass) {
  const unsigned char* cursor = archive.data();
  PKCS12* p12 = d2i_PKCS12(nullptr, &cursor, static_cast<long>(archive.size()));
  if (p12 == nullptr) return false;
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  bool ok = PKCS12_parse(p12, pass.c_str(), &key, &certificate, &chain) == 1 &&
            SSL_CTX_use_certificate(context, certificate) == 1 &&
            SSL_CTX_use_PrivateKey(context, key) == 1 && SSL_CTX_check_private_key(context) == 1;
  for (int i = 0; ok && chain != nullptr && i < sk_X509_num(chain); ++i)
    ok = SSL_CTX_add1_chain_cert(context, sk_X509_value(chain, i)) == 1;
  SSL_CTX_free(context);
  sk_X509_pop_free(chain, X509_free);
  X509_free(certificate);
  EVP_PKEY_free(key);
  PKCS12_free(p12);
  return ok;
}

// Before: normalise, load the normalised archive (which normalises it again and parses the
// result), check the TLS identity with a parse of its own, read the key PEM for signing.
bool previous_certificate_work(const std::vector<unsigned char>& archive, const std::string& pass) {
  auto normalized = fiscal::normalize_pfx(archive, pass);
  if (!normalized) return false;
  auto material = fiscal::load_pfx(normalized->value(), pass);
  if (!material || !previous_tls_identity_check(*normalized, pass)) return false;
  return fiscal::SigningKey::from_pem(material->private_key_pem.view(), material->certificate_pem)
      .ok();
}

const TestArchive& archive_for(const benchmark::State& state) {
  const TestPki& pki = TestPki::shared();
  return state.range(0) != 0 ? pki.legacy : pki.modern;
}

void report_counts(benchmark::State& state, long parses_before, long creations_before) {
  const auto per_request = [&](long count) {
    return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
  };
  state.counters["archive_parses"] = per_request(archive_parses - parses_before);
  state.counters["archive_creations"] = per_request(archive_creations - creations_before);
}

void BM_ClientCertificateWorkBefore(benchmark::State& state) {
  const TestArchive& archive = archive_for(state);
  const auto bytes = archive.bytes();
  const long parses = archive_parses, creations = archive_creations;
  for (auto _ : state) {
    if (!previous_certificate_work(bytes, archive.passphrase))
      state.SkipWithError("the archive did not open");
  }
  report_counts(state, parses, creations);
}
BENCHMARK(BM_ClientCertificateWorkBefore)
    ->ArgName("legacy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_ClientCertificateWorkNow(benchmark::State& state) {
  const TestArchive& archive = archive_for(state);
  const auto bytes = archive.bytes();
  static const auto loop = fiscal::http::CurlMultiLoop::start().value();
  const long parses = archive_parses, creations = archive_creations;
  for (auto _ : state) {
    fiscal::sefaz::SefazClientOptions options;
    options.loop = loop;
    auto client = fiscal::sefaz::new_sefaz_http_client(bytes, archive.passphrase, options);
    if (!client || !client->identity->signing_key) state.SkipWithError("the archive did not open");
    benchmark::DoNotOptimize(client);
  }
  report_counts(state, parses, creations);
}
BENCHMARK(BM_ClientCertificateWorkNow)
    ->ArgName("legacy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TestPki::shared();  // make the test PKI before anything is timed
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
