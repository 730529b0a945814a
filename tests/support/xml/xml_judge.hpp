#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// Outside judges (xmllint, xmlsec1) of the messages the library writes. A missing judge fails
// the test that needs it.
namespace test_support {

struct JudgeRun {
  int exit_code = -1;
  std::string output;  // standard output and error together
};

// Runs the program found on PATH with the arguments followed by a temporary file holding the
// XML.
JudgeRun run_judge(std::string_view program, const std::vector<std::string>& arguments,
                   std::string_view xml);
JudgeRun run_xmllint(const std::vector<std::string>& arguments, std::string_view xml);

// A schema of tests/fixtures/schemas.
std::string schema_path(std::string_view schema_file);
::testing::AssertionResult validates_against(std::string_view schema_file, std::string_view xml);
::testing::AssertionResult is_well_formed(std::string_view xml);
// The value of an XPath 1.0 expression (count(), string()...) over the XML, as xmllint prints it.
std::string xpath_value(std::string_view xml, std::string_view expression);

// A file under tests/fixtures/sefaz (the SEFAZ reply payloads among them).
std::string read_fixture(std::string_view relative_path);

}  // namespace test_support
