// Records written back as they were read: only the kinds declared so, and
// the kinds they hold, leave out a member their object did not hold; any
// other kind read from the same object writes every member it declares.

#include "quelva/core/written_as_read.h"
#include "quelva/orders/order.h"

#include <QFile>

#include <gtest/gtest.h>

namespace written_as_read_fixture {

struct Inner {
  int x = 0;
  std::optional<QString> y;
  QUELVA_RECORD(Inner, QF(x).orDefault(), QF(y))
};

struct Entry {
  int a = 0;
  std::optional<QString> b;
  std::optional<Inner> inner;
  QList<Inner> list;
  QUELVA_RECORD(Entry, QF(a).orDefault(), QF(b), QF(inner), QF(list).orDefault())
};

// Declared: it and the kinds it holds are written as read.
struct Container {
  std::optional<Entry> entry;
  std::optional<QString> note;
  QUELVA_RECORD(Container, QF(entry), QF(note))
};

// The same members as Entry, of a kind not declared.
struct Loose {
  int a = 0;
  std::optional<QString> b;
  QUELVA_RECORD(Loose, QF(a).orDefault(), QF(b))
};

QUELVA_DEFINE_RECORD(Inner)
QUELVA_DEFINE_RECORD(Entry)
QUELVA_DEFINE_RECORD(Container)
QUELVA_DEFINE_RECORD(Loose)
QUELVA_WRITTEN_AS_READ(Container)

}  // namespace written_as_read_fixture

namespace {

using namespace written_as_read_fixture;
using quelva::Json;
using quelva::record::writtenAsRead;

Json parse(const char* text) { return Json::parse(QByteArray(text)); }

template <typename R>
QByteArray asRead(const char* in) {
  const R read = R::fromJson(parse(in));
  return writtenAsRead([&] { return read.toJson(); }).dump();
}

struct AsReadRow {
  const char* name;
  QByteArray (*write)(const char*);
  const char* in;
  const char* written;
};

class WrittenAsRead : public ::testing::TestWithParam<AsReadRow> {};

TEST_P(WrittenAsRead, LeavesOutOnlyWhatADeclaredKindDidNotHold) {
  EXPECT_EQ(GetParam().write(GetParam().in), QByteArray(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WrittenAsRead,
    ::testing::Values(
        // The declared kind and, at any depth, the kinds it holds: absent stays
        // absent, a null read stays null.
        AsReadRow{"DeclaredAndHeldKinds", &asRead<Container>,
                  R"({"entry":{"a":1,"inner":{"y":null},"list":[{"x":2}]}})",
                  R"({"entry":{"a":1,"inner":{"x":0,"y":null},"list":[{"x":2}]}})"},
        AsReadRow{"NullReadStays", &asRead<Container>, R"({"entry":{"b":null},"note":null})",
                  R"({"entry":{"a":0,"b":null,"list":[]},"note":null})"},
        // A kind held by a declared one remembers its keys read on its own too.
        AsReadRow{"HeldKindReadAlone", &asRead<Entry>, R"({"a":1})", R"({"a":1,"list":[]})"},
        // Not declared: every member, as records always write.
        AsReadRow{"KindNotDeclared", &asRead<Loose>, R"({"a":1})", R"({"a":1,"b":null})"}),
    [](const ::testing::TestParamInfo<AsReadRow>& info) { return std::string(info.param.name); });

// The orders' read keeps nothing for it: each sample order written as read
// is the order written.
TEST(WrittenAsReadKinds, AnOrderReadWritesEveryMember) {
  QFile file(QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data/orders.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Json samples = Json::parse(file.readAll());
  ASSERT_GT(samples.size(), 0);
  for (const auto& sample : samples.raw()) {
    const quelva::Order order = quelva::Order::fromJson(Json(sample));
    EXPECT_EQ(writtenAsRead([&] { return order.toJson(); }), order.toJson()) << order.id.toStdString();
  }
}

}  // namespace
