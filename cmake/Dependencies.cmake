find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(EXPAT REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

add_library(tarnesk_deps INTERFACE)
target_link_libraries(tarnesk_deps INTERFACE
    nlohmann_json::nlohmann_json SQLite::SQLite3 CURL::libcurl EXPAT::EXPAT ZLIB::ZLIB
    OpenSSL::Crypto PNG::PNG Freetype::Freetype PkgConfig::LIBZIP Threads::Threads)

if(TARNESK_TESTS)
    find_package(GTest REQUIRED)
    find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
endif()
find_package(benchmark QUIET)
# Loopback servers in tests and benchmarks. Debian ships the split form of cpp-httplib: the header
# declares, the shared library defines.
find_path(HTTPLIB_INCLUDE_DIR httplib.h)
find_library(HTTPLIB_LIBRARY cpp-httplib)
