/*
 * Checks how a location string is split into path and query and written back, and which strings
 * count as places inside the program. The two belong together, since a location can carry another
 * one as its "redirect" value and must give it back unchanged.
 */
#include "quelva_ravureda/src/router/route_location.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

TEST(RouteLocation, EncodesQueryComponentsAndReadsThemBack) {
  const RouteLocation location = RouteLocation::make(
      QStringLiteral("/auth"), {{QStringLiteral("form"), QStringLiteral("signin")},
                                {QStringLiteral("redirect"), QStringLiteral("/stores/s1/orders?status=new")}});
  EXPECT_EQ(location.toString(),
            QStringLiteral("/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders%3Fstatus%3Dnew"));

  // A space is written as "+", so a real plus has to become "%2B" or it would come back as a
  // space. Other characters are escaped per UTF-8 byte: "é" gives the two bytes C3 A9.
  const QString awkward = QStringLiteral("a b+c&d=é/ش~");
  EXPECT_EQ(encodeQueryComponent(awkward), QStringLiteral("a+b%2Bc%26d%3D%C3%A9%2F%D8%B4~"));
  const RouteLocation parsed =
      RouteLocation::parse(QStringLiteral("/x?q=") + encodeQueryComponent(awkward) + QStringLiteral("&flag&q=2#frag"));
  EXPECT_EQ(parsed.path, QStringLiteral("/x"));
  EXPECT_EQ(parsed.queryValue(QStringLiteral("q")), awkward);  // the first of two
  // A key without "=" is present with an empty value, whereas an absent key gives nullopt. The two
  // never compare equal.
  EXPECT_EQ(parsed.queryValue(QStringLiteral("flag")), QString());
  EXPECT_EQ(parsed.queryValue(QStringLiteral("none")), std::nullopt);
  // A percent sign without two hex digits after it is kept as it stands.
  EXPECT_EQ(decodeQueryComponent(QStringLiteral("100%")), QStringLiteral("100%"));

  EXPECT_EQ(RouteLocation::parse(QString()).toString(), QStringLiteral("/"));
  EXPECT_EQ(RouteLocation::parse(QStringLiteral("?a=1")).toString(), QStringLiteral("/?a=1"));
  // Doubled and trailing slashes yield no empty segments, and each segment is decoded after the
  // split.
  EXPECT_EQ(RouteLocation::parse(QStringLiteral("/stores//s%201/")).segments(),
            (QStringList{QStringLiteral("stores"), QStringLiteral("s 1")}));
}

struct InAppCase {
  const char* name;
  const char* location;
  bool inApp;
};

class InAppLocation : public ::testing::TestWithParam<InAppCase> {};

TEST_P(InAppLocation, AcceptsOnlyPathsOfThisProgram) {
  EXPECT_EQ(isInAppLocation(QString::fromUtf8(GetParam().location)), GetParam().inApp);
}

// A leading slash alone is not enough: browsers read "//host" as another host and treat a
// backslash after the slash the same way. The C++ literal "/\\" holds one backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, InAppLocation,
    ::testing::Values(InAppCase{"Root", "/", true}, InAppCase{"StorePage", "/stores/s1/orders?status=new", true},
                      InAppCase{"Empty", "", false}, InAppCase{"Relative", "stores", false},
                      InAppCase{"SchemeRelative", "//evil.example/x", false},
                      InAppCase{"Backslash", "/\\evil.example", false},
                      InAppCase{"Https", "https://evil.example/", false},
                      InAppCase{"Javascript", "javascript:alert(1)", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
