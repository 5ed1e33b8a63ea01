# Windows builds: the parts Debian's MinGW-w64 cross toolchain does not provide as packages.
# A native build (MSYS2, vcpkg) finds nlohmann_json and GoogleTest as packages and uses none of this.

# nlohmann_json is header-only: when the target has no package of it, use the build machine's headers,
# copied into the build tree so that the build machine's /usr/include never joins the target's paths.
find_package(nlohmann_json QUIET)
if(NOT nlohmann_json_FOUND)
  find_path(KORVALE_HOST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KORVALE_HOST_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev (or the target's package)")
  endif()
  file(COPY ${KORVALE_HOST_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-headers)
endif()

# GoogleTest built for the target from its sources (Debian's googletest package) when it is not installed
# for the target.
if(KORVALE_TESTS)
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    set(KORVALE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
    if(NOT EXISTS ${KORVALE_GTEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "GoogleTest sources not found in ${KORVALE_GTEST_SOURCE}: install googletest")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${KORVALE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
    # googletest defines the GTest::gtest, GTest::gtest_main and GTest::gmock aliases itself.
  endif()
endif()
