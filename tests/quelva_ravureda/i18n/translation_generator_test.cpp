// The generator guards the shape of the text tables at build time: these cases
// run it on small fixture tables and check what it refuses.

#include "tests/quelva_ravureda/i18n/test_i18n_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString generatorPath() {
  const auto root = i18n_test::checkoutRoot();
  return QString::fromStdString((root / "quelva_ravureda" / "i18n" / "tools" / "generate_translations.py").string());
}

void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

struct Run {
  int exitCode;
  QString errors;
};

Run generate(const QTemporaryDir& dir) {
  QProcess p;
  p.start(QStringLiteral("python3"), {generatorPath(), QStringLiteral("--data"), dir.filePath("data"),
                                      QStringLiteral("--out"), dir.filePath("out")});
  p.waitForFinished(30000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

struct Case {
  const char* name;
  const char* arabic;
  const char* english;
  const char* error;  // empty: the tables are accepted
};

class TranslationGenerator : public testing::TestWithParam<Case> {};

TEST_P(TranslationGenerator, RefusesTablesThatDoNotMatchTheArabicShape) {
  QTemporaryDir dir;
  writeFile(dir.filePath("data/namespaces.json"), R"(["app", "state"])");
  writeFile(dir.filePath("data/ar/a.json"), GetParam().arabic);
  writeFile(dir.filePath("data/en/a.json"), GetParam().english);
  const Run run = generate(dir);
  const QString expected = QString::fromUtf8(GetParam().error);
  if (expected.isEmpty()) {
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  } else {
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(expected)) << run.errors.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TranslationGenerator,
    testing::Values(
        Case{"EnglishAddsAText", R"({"app": {"a": "x"}})", R"({"app": {"b": "y"}})", "app.b: no such text"},
        Case{"EnglishAddsAGroup", R"({"app": {"a": "x"}})", R"({"app": {"g": {"a": "y"}}})", "no such group"},
        Case{"ParametersDiffer", R"({"app": {"p(count)": "{count}"}})", R"({"app": {"p(n)": "{n}"}})",
             "parameters"},
        Case{"MarkerIsNoParameter", R"({"app": {"p(count)": "{count} of {total}"}})", R"({})", "not parameters"},
        Case{"ListBecomesText", R"({"state": {"names": ["a"]}})", R"({"state": {"names": "a"}})",
             "is a text here and a list in Arabic"},
        Case{"UnknownNamespace", R"({"other": {"a": "x"}})", R"({})", "not in namespaces.json"},
        Case{"EnglishLeavesTextsOut", R"({"app": {"a": "x", "p(n)": "{n}", "g": {"b": "y"}}, "state": {"cities": [["a"], ["b", "c"]]}})",
             R"({"app": {"g": {}}})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslationGeneratorOutput, EveryLocaleGroupDerivesFromTheArabicType) {
  QTemporaryDir dir;
  writeFile(dir.filePath("data/namespaces.json"), R"(["app"])");
  writeFile(dir.filePath("data/ar/a.json"), R"({"app": {"orders": {"dialogs": {"noest": {"send": "x"}}}}})");
  writeFile(dir.filePath("data/en/b.json"), R"({"app": {"orders": {"dialogs": {"noest": {"send": "y"}}}}})");
  ASSERT_EQ(generate(dir).exitCode, 0);
  QFile en(dir.filePath("out/strings_en.cpp"));
  ASSERT_TRUE(en.open(QIODevice::ReadOnly));
  EXPECT_TRUE(en.readAll().contains(
      "class _TranslationsAppOrdersDialogsNoestEn final : public TranslationsAppOrdersDialogsNoestAr"));
}

}  // namespace
