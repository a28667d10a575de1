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
# The desktop program's window and sound.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

add_library(tarnesk_deps INTERFACE)
target_link_libraries(tarnesk_deps INTERFACE
    nlohmann_json::nlohmann_json SQLite::SQLite3 CURL::libcurl EXPAT::EXPAT ZLIB::ZLIB
    OpenSSL::Crypto PNG::PNG Freetype::Freetype PkgConfig::LIBZIP Threads::Threads)

if(TARNESK_TESTS)
    find_package(GTest REQUIRED)
endif()
find_package(benchmark QUIET)

# Loopback servers in tests and benchmarks. Debian ships the split form of cpp-httplib: the header
# declares, the shared library defines, and the library was compiled with OpenSSL, zlib and Brotli
# support. The header changes its classes' layout with those switches, so it must be read with the
# same definitions: the pkg-config target carries them.
if(TARNESK_TESTS)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
else()
    pkg_check_modules(HTTPLIB QUIET IMPORTED_TARGET cpp-httplib)
endif()
