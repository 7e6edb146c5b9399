#pragma once
// Table rows over records of different types: each row names the record's
// reader through a function pointer so that one TEST_P covers a whole family.
#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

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

// The JSON pointers of every scalar inside `value`, in document order.
inline void scalarPointers(const Json::Raw& value, const Json::Raw::json_pointer& at,
                           std::vector<Json::Raw::json_pointer>& out) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) scalarPointers(it.value(), at / it.key(), out);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) scalarPointers(value[i], at / i, out);
  } else {
    out.push_back(at);
  }
}

// A reading of `written` with one value changed (a text lengthened, a
// number raised, a boolean flipped, a null given a value or an object),
// trying the values in document order until a change still reads and still
// shows in the record's written form; none when no value can be changed so.
template <typename R>
std::optional<R> readingWithOneValueChanged(const Json& written) {
  std::vector<Json::Raw::json_pointer> pointers;
  scalarPointers(written.raw(), Json::Raw::json_pointer(), pointers);
  for (const auto& pointer : pointers) {
    const Json::Raw& value = written.raw().at(pointer);
    std::vector<Json::Raw> replacements;
    if (value.is_string())
      replacements = {value.get<std::string>() + "~"};
    else if (value.is_number_integer())
      replacements = {value.get<std::int64_t>() + 1};
    else if (value.is_number_float())
      replacements = {value.get<double>() + 0.5};
    else if (value.is_boolean())
      replacements = {!value.get<bool>()};
    else
      replacements = {"x", 1, true, Json::Raw::object()};
    for (const Json::Raw& replacement : replacements) {
      Json::Raw changed = written.raw();
      changed.at(pointer) = replacement;
      try {
        R reading = R::fromJson(Json(changed));
        if (!(reading.toJson() == written)) return reading;
      } catch (const std::exception&) {
        // A closed set of values (an enumeration) or another kind; try on.
      }
    }
  }
  return std::nullopt;
}

// Reads `in` as R twice and checks that the readings agree, the written form
// reads back to the same value, and both hash alike; and that a reading with
// one value changed is unequal and hashes otherwise.
template <typename R>
void expectStableValue(const char* in) {
  const R a = R::fromJson(parse(in));
  const R b = R::fromJson(parse(in));
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  const R again = R::fromJson(a.toJson());
  EXPECT_EQ(again, a);
  EXPECT_EQ(qHash(again), qHash(a));
  const std::optional<R> other = readingWithOneValueChanged<R>(a.toJson());
  if (!other) {
    ADD_FAILURE() << "no value of " << in << " could be changed to make an unequal reading";
    return;
  }
  EXPECT_FALSE(*other == a) << in;
  EXPECT_NE(qHash(*other), qHash(a)) << in;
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
