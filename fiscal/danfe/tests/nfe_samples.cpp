/*
 * Copies a fixture's bytes unchanged into a string, which stays empty when the file cannot be
 * opened.
 */
#include "nfe_samples.hpp"

#include <fstream>
#include <sstream>

namespace danfe::test {

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(DANFE_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace danfe::test
