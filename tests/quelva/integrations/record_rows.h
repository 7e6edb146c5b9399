#pragma once
// Table rows over records of different types: each row names the record's
// reader through a function pointer so that one TEST_P covers a whole family.
#include "quelva/core/format_error.h"
#include "quelva/core/json.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>

namespace integration_tests {

using quelva::Json;

inline Json parse(const char* text) { return Json::parse(QByteArray(text)); }

// Reads `in` as R and writes it back.
template <typename R>
QByteArray writeBack(const char* in) {
  return R::fromJson(parse(in)).toJson().dump();
}

// Reads `in` as R and gives its text form.
template <typename R>
QString textOf(const char* in) {
  return R::fromJson(parse(in)).toString();
}

// Reads `in` as R twice and checks that the readings agree, the written form
// reads back to the same value, and both hash alike.
template <typename R>
void expectStableValue(const char* in) {
  const R a = R::fromJson(parse(in));
  const R b = R::fromJson(parse(in));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  const R again = R::fromJson(a.toJson());
  EXPECT_EQ(again, a);
  EXPECT_EQ(qHash(again), qHash(a));
}

struct WriteRow {
  const char* name;
  QByteArray (*writeBack)(const char*);
  void (*stable)(const char*);
  const char* in;
  const char* out;
};

struct TextRow {
  const char* name;
  QString (*text)(const char*);
  const char* in;
  const char* text_;
};

struct FailRow {
  const char* name;
  QByteArray (*writeBack)(const char*);
  const char* in;
  // For an argument error: its exact message. For a type error: a part of the
  // message that names the key path.
  const char* message;
  bool argumentError;
};

template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

// The two tables every record family fills (their tests are in
// record_rows_test.cpp; each family's file only instantiates them):
// RecordWrite reads `in`, expects `out` written back and a stable value;
// RecordFailure expects the row's error.
class RecordWrite : public ::testing::TestWithParam<WriteRow> {};
class RecordFailure : public ::testing::TestWithParam<FailRow> {};

#define RECORD(R) &::integration_tests::writeBack<R>, &::integration_tests::expectStableValue<R>

}  // namespace integration_tests
