# Shared helpers for the project's targets. Every library takes its sources from
# its own folder (new files are picked up without editing a list) and sees the
# checkout root as include root ("quelva/core/json.h"). With QUELVA_PCH (on by
# default) the application library, the test programs (through the support
# library's, the app's tests through their own) and the application's
# benchmarks parse the headers below once into a precompiled header instead
# of once per batch.

# The headers nearly every source includes: the standard library's, the Qt
# Core classes that the records and holders use, nlohmann, QCoro and the
# platform client's record machinery and clock. Only these, not whole Qt
# modules: a header a batch does not need costs it the memory of its
# declarations all the same (with QtCore, QtWidgets and QtNetwork entire the
# precompiled header took 1,020 MB to build and every batch some 180 MB more).
set(QUELVA_PCH_HEADERS
  <optional> <functional> <memory> <string> <vector> <variant> <algorithm> <chrono>
  <QString> <QStringList> <QList> <QHash> <QByteArray> <QObject> <QPointer> <QUrl> <QDateTime> <QTimer>
  <QDebug> <QRegularExpression>
  <nlohmann/json.hpp>
  <QCoro/QCoroTask>
  <quelva/core/record.h> <quelva/core/cancel_token.h> <timing/clock.h>
)
# The widgets the screens and their tests build nearly everywhere.
set(QUELVA_PCH_WIDGETS
  <QWidget> <QLabel> <QPushButton> <QToolButton> <QVBoxLayout> <QHBoxLayout> <QLineEdit> <QScrollArea>
  <QFrame> <QPainter> <QPainterPath> <QApplication> <QMouseEvent> <QEvent> <QImage> <QColor>
)
# The application library's headers that nearly every screen includes: the
# text tables' base, the theme, the scale, the holders' base, the overlays,
# the snack bars, the icons and the error texts (for the library itself and
# for its tests, which have a precompiled header of their own).
set(QUELVA_PCH_APP
  <quelva_ravureda/i18n/strings.h> <quelva_ravureda/i18n/bind_texts.h>
  <quelva_ravureda/src/config/theme/current_theme.h> <quelva_ravureda/src/core/ui_scale.h>
  <quelva_ravureda/src/core/bloc.h> <quelva_ravureda/src/core/error_text.h>
  <quelva_ravureda/src/widgets/modal_overlay.h> <quelva_ravureda/src/widgets/snack_bar_queue.h>
  <quelva_ravureda/src/widgets/snackbar_context.h> <quelva_ravureda/src/widgets/line_icon.h>
  <quelva/core/quelva_validation_exception.h>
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
    # GCC's optimizer warns that members of std::optional and std::variant
    # moved through inlined copies "may be used uninitialized", where they
    # are not; which units it warns in changes with what the unity batches
    # inline. At -O3 it also reads std::string's inlined copies (a literal
    # joined to a temporary string, a string built in a lambda) as writing
    # out of bounds or past any object's size. Still written, never errors.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized -Wno-error=array-bounds
                                               -Wno-error=stringop-overflow)
    endif()
  endif()
  target_link_libraries(${target} PUBLIC Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  qcoro_enable_coroutines()
  # AUTOMOC's one file of the moc output that no source includes is small:
  # loading a precompiled header of some 200 MB for it cost more than it.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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

# quelva_unity_split(TARGET BYTES n): the batches of TARGET that hold more
# than n bytes of source are each cut into the fewest even parts (by size) of
# at most about n bytes; the other batches stay whole. The batches are laid
# out as CMake lays them out (sources in order, UNITY_BUILD_BATCH_SIZE each),
# so every part is a subset of a batch that compiles today: a cut brings no
# new neighbours, only fewer. Call it after the last target_sources and
# SKIP_UNITY_BUILD_INCLUSION of the target. A batch's peak memory follows the
# code it holds more than its number of files, and beside a precompiled
# header a batch more costs only the few seconds of the project headers it
# parses again, so only the largest batches are cut.
#
# FRUGAL names sources (from the checkout's root) whose batch, or which
# compiled on its own, still reaches 1,000 MB once cut, its headers weighing more than its neighbours: with GCC
# that batch runs the compiler's collector more often (about a fifth less
# peak memory for some 80 % more CPU, a few seconds a batch). When
# `scripts/build-report` counts a compile at the bound, name one source of
# its batch here.
function(quelva_unity_split target)
  cmake_parse_arguments(ARG "" "BYTES" "FRUGAL" ${ARGN})
  set(frugal)
  foreach(source ${ARG_FRUGAL})
    list(APPEND frugal ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  set(frugalGroups)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity OR NOT ARG_BYTES)
    return()
  endif()
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  get_target_property(sources ${target} SOURCES)
  # The sources CMake would batch: C++ sources that are not kept out.
  set(units)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated ${source} GENERATED)
    if(skip OR generated)
      continue()
    endif()
    list(APPEND units ${source})
  endforeach()
  list(LENGTH units count)
  set(group 0)
  set(start 0)
  while(start LESS count)
    math(EXPR stop "${start} + ${batch}")
    if(stop GREATER count)
      set(stop ${count})
    endif()
    math(EXPR length "${stop} - ${start}")
    list(SUBLIST units ${start} ${length} chunk)
    set(total 0)
    foreach(source ${chunk})
      file(SIZE ${source} size)
      math(EXPR total "${total} + ${size}")
    endforeach()
    # parts = ceil(total / n); part k ends once the sources so far pass
    # k/parts of the batch's bytes.
    math(EXPR parts "(${total} + ${ARG_BYTES} - 1) / ${ARG_BYTES}")
    if(parts LESS 1)
      set(parts 1)
    endif()
    set(part 1)
    set(bytes 0)
    foreach(source ${chunk})
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${target}_${group}")
      get_filename_component(absolute ${source} ABSOLUTE)
      if(absolute IN_LIST frugal)
        list(APPEND frugalGroups "${target}_${group}")
        list(REMOVE_ITEM frugal ${absolute})
      endif()
      file(SIZE ${source} size)
      math(EXPR bytes "${bytes} + ${size}")
      math(EXPR cut "${total} * ${part} / ${parts}")
      if(bytes GREATER_EQUAL cut AND part LESS parts)
        math(EXPR group "${group} + 1")
        math(EXPR part "${part} + 1")
      endif()
    endforeach()
    math(EXPR group "${group} + 1")
    set(start ${stop})
  endwhile()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  # A FRUGAL source compiled on its own takes the options itself.
  set(frugalAlone)
  foreach(source ${frugal})
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT skip)
      message(FATAL_ERROR "quelva_unity_split(${target}): not a source of the target: ${source}")
    endif()
    list(APPEND frugalAlone ${source})
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(collector "--param=ggc-min-expand=10;--param=ggc-min-heapsize=65536")
    get_target_property(binary ${target} BINARY_DIR)
    foreach(group ${frugalGroups})
      set_source_files_properties(${binary}/CMakeFiles/${target}.dir/Unity/unity_${group}_cxx.cxx
        PROPERTIES COMPILE_OPTIONS "${collector}")
    endforeach()
    if(frugalAlone)
      set_source_files_properties(${frugalAlone} PROPERTIES COMPILE_OPTIONS "${collector}")
    endif()
  endif()
endfunction()

# quelva_add_library(NAME TYPE DIR [BATCH n] [LINKS ...] [PCH ...]): PCH
# gives the library a precompiled header of the shared headers and the ones
# named. The libraries without widgets go without: measured on the platform
# client (with Qt Network entire), its batches took as much CPU as without and
# 100 to 200 MB more memory, beside the 15 s of building it.
function(quelva_add_library name type dir)
  cmake_parse_arguments(ARG "" "BATCH" "LINKS;PCH" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h)
  add_library(${name} ${type} ${sources})
  quelva_common_options(${name})
  quelva_unity_batch(${name} "${ARG_BATCH}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(NOT QUELVA_PCH OR ARG_NO_PCH)
  elseif(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${QUELVA_PCH_HEADERS} ${ARG_PCH})
  endif()
endfunction()

# quelva_add_test(NAME DIR [BATCH n] [TIMEOUT s] [LONG suite...] [PCH ...]
# [NO_PCH] [SOURCES ...] LINKS ...): one GoogleTest program from every
# *_test.cpp below DIR (or from the SOURCES named, when DIR is empty), registered with CTest one test per test suite
# (cmake/QuelvaTestSuites.cmake); each case may take TIMEOUT seconds (120),
# a suite that many per case. The cases of a LONG suite are each a test of
# their own, started first. A program reuses the support library's
# precompiled header (QUELVA_PCH_TESTS), unless PCH names the headers of a
# precompiled header of its own (beside QUELVA_PCH_TESTS) or NO_PCH leaves it
# without one.
function(quelva_add_test name dir)
  cmake_parse_arguments(ARG "NO_PCH" "BATCH;TIMEOUT" "LINKS;PCH;LONG;SOURCES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*_test.cpp ${dir}/*_test.h ${dir}/test_*.h ${dir}/test_*.cpp)
  else()
    set(sources ${ARG_SOURCES})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  quelva_common_options(${name})
  quelva_unity_batch(${name} "${ARG_BATCH}")
  target_link_libraries(${name} PRIVATE test_support ${ARG_LINKS})
  if(QUELVA_PCH AND ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${QUELVA_PCH_TESTS} ${ARG_PCH})
  elseif(QUELVA_PCH AND NOT ARG_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM test_support)
  endif()
  # The tests are listed when CTest starts and the program is newer than its
  # list. A program whose cases all skipped exits with the skip code
  # (tests/support/test_main.cpp), which CTest counts as skipped.
  set(skipCode 77)
  set(environment "QT_QPA_PLATFORM=offscreen"
    "QUELVA_TEST_DATA=${PROJECT_SOURCE_DIR}/testing/fake_platform/data"
    "QUELVA_ALL_SKIPPED_EXIT_CODE=${skipCode}")
  set(script ${PROJECT_SOURCE_DIR}/cmake/QuelvaTestSuites.cmake)
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include} CONTENT "\
if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${list}]==] OR
     NOT [==[${list}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR
     NOT [==[${list}]==] IS_NEWER_THAN [==[${script}]==] OR
     NOT [==[${list}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    set(PROGRAM [==[$<TARGET_FILE:${name}>]==])
    set(NAME ${name})
    set(WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(CTEST_FILE [==[${list}]==])
    set(CASE_TIMEOUT ${ARG_TIMEOUT})
    set(ENVIRONMENT [==[${environment}]==])
    set(LONG [==[${ARG_LONG}]==])
    set(SKIP_CODE ${skipCode})
    include([==[${script}]==])
  endif()
  include([==[${list}]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
