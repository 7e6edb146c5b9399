# Registers a GoogleTest program's tests with CTest one test suite per test:
# each runs its suite's cases in one process (--gtest_filter=Suite.*). A
# process of the app's tests loads the Debug application library and Qt and
# makes its QApplication before its first case, which cost more than most
# cases themselves when every case had a process of its own. A failure still
# names its case: the suite's output holds each case's name and messages.
#
# Run by CTest before the tests (the include file quelva_add_test writes), and
# again whenever the program is newer than the list it wrote. Set by it:
#   PROGRAM       the test program
#   WORKING_DIR   where the tests run
#   CTEST_FILE    the list of tests written
#   NAME          the program's name, before each test's ("app_tests:Suite"):
#                 two programs may hold suites of the same name
#   CASE_TIMEOUT  seconds a case may take; a suite may take that many per case
#   ENVIRONMENT   the tests' environment (a list)
#   LONG          suites whose cases are each a test of their own, started
#                 before the others so that a run on few cores does not end
#                 on them
#   SKIP_CODE     the exit code of a program whose cases all skipped

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listingErrors
  RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${listed}):\n${listing}${listingErrors}")
endif()

# Bracket arguments around every name, so that no character of a parameter's
# name can end one.
function(quelva_bracketed out text)
  set(equals "=")
  while(text MATCHES "]${equals}]")
    string(APPEND equals "=")
  endwhile()
  set(${out} "[${equals}[${text}]${equals}]" PARENT_SCOPE)
endfunction()

# The listing: "Suite." (for typed and value-parameterized suites followed by
# "  # TypeParam = ...") then its cases, indented, each maybe followed by
# "  # GetParam() = ...". A ';' of a parameter would split CMake's list.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite})
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    list(APPEND cases_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
quelva_bracketed(program "${PROGRAM}")
quelva_bracketed(directory "${WORKING_DIR}")
quelva_bracketed(environment "${ENVIRONMENT}")
foreach(suite IN LISTS suites)
  list(LENGTH cases_${suite} count)
  if(count EQUAL 0)
    continue()
  endif()
  if(suite IN_LIST LONG)
    foreach(case IN LISTS cases_${suite})
      quelva_bracketed(name "${NAME}:${suite}.${case}")
      quelva_bracketed(filter "--gtest_filter=${suite}.${case}")
      string(APPEND script
        "add_test(${name} ${program} ${filter})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} ENVIRONMENT ${environment}"
        " TIMEOUT ${CASE_TIMEOUT} COST 1000000 SKIP_RETURN_CODE ${SKIP_CODE})\n")
    endforeach()
    continue()
  endif()
  math(EXPR timeout "${CASE_TIMEOUT} * ${count}")
  quelva_bracketed(name "${NAME}:${suite}")
  quelva_bracketed(filter "--gtest_filter=${suite}.*")
  # A suite's cost is its number of cases: the larger suites start first.
  string(APPEND script
    "add_test(${name} ${program} ${filter})\n"
    "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} ENVIRONMENT ${environment}"
    " TIMEOUT ${timeout} COST ${count} SKIP_RETURN_CODE ${SKIP_CODE})\n")
  if(suite MATCHES "^DISABLED_")
    string(APPEND script "set_tests_properties(${name} PROPERTIES DISABLED TRUE)\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
