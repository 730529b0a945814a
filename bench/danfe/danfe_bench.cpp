// Time of `render_danfe_pdf` per fixture, and the process's peak resident memory afterwards.
// Run it from a Release build, on a quiet machine:
//   danfe-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

#include "danfe/render.hpp"
#include "largest_nfe.hpp"

namespace {

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(DANFE_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

double peak_resident_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Copies of the first item of the 41-item fixture up to the engine's 14 MiB body limit.
std::string largest_document() {
  constexpr std::size_t kBodyLimitBytes = 14'680'064;
  return test_support::largest_nfe_document(read_fixture("many-items-carrier-procNFe.xml"),
                                            kBodyLimitBytes);
}

void render_text(benchmark::State& state, const std::string& xml) {
  std::size_t pdf_bytes = 0;
  for (auto _ : state) {
    auto pdf = danfe::render_danfe_pdf(xml);
    if (!pdf) {
      state.SkipWithError(pdf.error().c_str());
      return;
    }
    pdf_bytes = pdf.value().size();
    benchmark::DoNotOptimize(pdf_bytes);
  }
  state.counters["xml_KiB"] = static_cast<double>(xml.size()) / 1024.0;
  state.counters["pdf_KiB"] = static_cast<double>(pdf_bytes) / 1024.0;
  state.counters["peak_RSS_MiB"] = peak_resident_mib();
}

void render(benchmark::State& state, const char* fixture) {
  render_text(state, read_fixture(fixture));
}

void render_largest(benchmark::State& state) {
  render_text(state, largest_document());
}

BENCHMARK_CAPTURE(render, cpf_recipient_4_items, "cpf-recipient-carrier-procNFe.xml")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render, many_items_41, "many-items-carrier-procNFe.xml")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(render, bare_nfe_5_items, "mod55-nfe-3.xml")->Unit(benchmark::kMillisecond);
// Last, so that the peak memory of the fixtures above is read before it.
BENCHMARK(render_largest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
