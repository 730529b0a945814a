# Everything comes from Debian 12 packages installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(Boost 1.81.0 EXACT REQUIRED CONFIG COMPONENTS json)
find_package(nlohmann_json 3 REQUIRED)
find_package(PkgConfig REQUIRED)

if(FISCAL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(FISCAL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Asio and Beast are header-only; the definitions keep one configuration everywhere.
add_library(fiscal_asio INTERFACE)
target_link_libraries(fiscal_asio INTERFACE Boost::headers Threads::Threads)
target_compile_definitions(fiscal_asio INTERFACE
  BOOST_ASIO_NO_DEPRECATED)
