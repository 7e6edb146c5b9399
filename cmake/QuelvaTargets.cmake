# Shared helpers for the project's targets. Every library takes its sources from
# its own folder (new files are picked up without editing a list), sees the
# checkout root as include root ("quelva/core/json.h") and, with QUELVA_PCH,
# shares one set of precompiled headers.

set(QUELVA_PCH_HEADERS
  <QtCore/QtCore>
  <nlohmann/json.hpp>
  <QCoro/QCoroTask>
  <string>
  <vector>
  <optional>
  <variant>
  <memory>
  <functional>
)

# Warnings: -Wall -Wextra but two that are noise for this code:
# -Wunused-parameter (overrides and callbacks take arguments they need not
# read) and -Wmissing-field-initializers (aggregates are filled with designated
# or leading initializers and leave the other members at their defaults on
# purpose: option and service structs, validator lists, table rows).
function(quelva_common_options target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
  if(QUELVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_link_libraries(${target} PUBLIC Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  qcoro_enable_coroutines()
endfunction()

# Sources per batch of one target: QUELVA_UNITY_BATCH_SIZE unless the target
# names its own. A target whose batches stay far below the memory bound of a
# compile takes more sources per batch (BATCH n) and so parses the shared
# headers fewer times; scripts/build-report shows each batch's peak.
function(quelva_unity_batch target batch)
  if(NOT batch)
    set(batch ${QUELVA_UNITY_BATCH_SIZE})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${batch})
endfunction()

# quelva_add_library(NAME TYPE DIR [BATCH n] [LINKS ...] [PCH ...])
function(quelva_add_library name type dir)
  cmake_parse_arguments(ARG "" "BATCH" "LINKS;PCH" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h)
  add_library(${name} ${type} ${sources})
  quelva_common_options(${name})
  quelva_unity_batch(${name} "${ARG_BATCH}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(QUELVA_PCH)
    target_precompile_headers(${name} PRIVATE ${QUELVA_PCH_HEADERS} ${ARG_PCH})
  endif()
endfunction()

# quelva_add_test(NAME DIR [BATCH n] [TIMEOUT s] LINKS ...): one GoogleTest
# program from every *_test.cpp below DIR, registered with CTest test by test;
# each test may take TIMEOUT seconds (120).
function(quelva_add_test name dir)
  cmake_parse_arguments(ARG "" "BATCH;TIMEOUT" "LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*_test.h ${dir}/test_*.h ${dir}/test_*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  quelva_common_options(${name})
  quelva_unity_batch(${name} "${ARG_BATCH}")
  target_link_libraries(${name} PRIVATE test_support ${ARG_LINKS})
  # Every test program reuses the support library's precompiled header.
  if(QUELVA_PCH)
    target_precompile_headers(${name} REUSE_FROM test_support)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUELVA_TEST_DATA=${PROJECT_SOURCE_DIR}/testing/fake_platform/data"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()
