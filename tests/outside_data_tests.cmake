# The readers of outside data that live in the application library (the
# product body's Markdown reader and writer, the importers' records and their
# conversion and cleaning) with their tests, in a program of their own: a
# sanitized tree (QUELVA_SANITIZE) builds it without the whole library. The
# platform client's records and replies, its feature rules and the realtime
# reader are tested under the sanitizers by quelva_tests and
# transmit_client_tests themselves.
set(app ${PROJECT_SOURCE_DIR}/quelva_ravureda/src)
set(tests ${CMAKE_CURRENT_SOURCE_DIR}/quelva_ravureda)
file(GLOB import_models CONFIGURE_DEPENDS ${app}/tools/import/models/*.cpp)
quelva_add_test(outside_data_tests "" NO_PCH
  SOURCES
    ${app}/core/app_log.cpp
    ${app}/stores/views/product/body_document.cpp
    ${app}/stores/views/product/body_markdown_reader.cpp
    ${app}/stores/views/product/body_markdown_writer.cpp
    ${app}/stores/views/product/body_write_rule.cpp
    ${app}/tools/import/services/html_nesting_bound.cpp
    ${app}/tools/import/services/html_reader_process.cpp
    ${app}/tools/import/services/html_to_markdown.cpp
    ${app}/tools/import/services/import_values.cpp
    ${import_models}
    ${tests}/stores/product/body_markdown_corpus_test.cpp
    ${tests}/stores/product/body_markdown_property_test.cpp
    ${tests}/stores/product/body_markdown_reader_test.cpp
    ${tests}/stores/product/body_markdown_writer_test.cpp
    ${tests}/tools/import/html_nesting_bound_test.cpp
    ${tests}/tools/import/html_reader_test.cpp
    ${tests}/tools/import/html_to_markdown_test.cpp
    ${tests}/tools/import/import_values_test.cpp
    ${tests}/tools/import/source_records_test.cpp
    ${tests}/tools/import/woo_commerce_product_test.cpp
    ${tests}/tools/import/you_can_product_test.cpp
  LINKS quelva PkgConfig::CMARK rapidcheck)
# The importers read HTML through the HTML5 parser, in the HTML reader's
# program (modules/html_reader); the tests' own checks read the rendered
# bodies with the parser itself.
pkg_check_modules(OUTSIDE_DATA_GUMBO REQUIRED IMPORTED_TARGET gumbo)
target_link_libraries(outside_data_tests PRIVATE PkgConfig::OUTSIDE_DATA_GUMBO)
add_dependencies(outside_data_tests quelva_html_reader)
