/*
 * Temporary folders and whole-file reads and writes for the tests; the text functions go through
 * the byte ones, so text keeps its exact bytes, and failures to open or write throw
 * std::runtime_error.
 */
#include "test_pki/files.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fiscal::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fiscal-test-XXXXXX").string();
  // mkdtemp creates the folder and overwrites the six X in place, so pattern holds the real name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing a filesystem_error, which would end
  // the process if it left a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<unsigned char> read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const std::filesystem::path& file) {
  const auto bytes = read_bytes(file);
  return {bytes.begin(), bytes.end()};
}

void write_bytes(const std::filesystem::path& file, std::span<const unsigned char> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void write_text(const std::filesystem::path& file, std::string_view text) {
  write_bytes(file, {reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

}  // namespace fiscal::test
