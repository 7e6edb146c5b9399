// The generator guards the shape of the text tables at build time: these cases
// run it on small fixture tables and check what it refuses.

#include "tests/quelva_ravureda/i18n/test_i18n_data.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The script is looked up under checkoutRoot(), so the cases do not depend on the directory the
// test binary is started from.
QString generatorPath() {
  const auto root = i18n_test::checkoutRoot();
  return QString::fromStdString((root / "quelva_ravureda" / "i18n" / "tools" / "generate_translations.py").string());
}

// QFile does not create missing directories, so the parent path is made first. The file is flushed
// and closed when `f` goes out of scope, before the generator is started to read it. The ASSERT
// leaves only this function, not the test that called it.
void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

struct GeneratorRun {
  int exitCode;
  QString errors;
};

GeneratorRun generate(const QTemporaryDir& dir) {
  QProcess p;
  p.start(QStringLiteral("python3"), {generatorPath(), QStringLiteral("--data"), dir.filePath("data"),
                                      QStringLiteral("--out"), dir.filePath("out")});
  // No time limit of its own: on a loaded machine the run can take longer
  // than QProcess's default; the test runner's limit stops a hung one.
  p.waitForFinished(-1);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

struct Case {
  const char* name;
  const char* arabic;
  const char* english;
  // Matched as a part of stderr, so a case may give just the telling words of the message.
  const char* error;  // empty: the tables are accepted
};

class TranslationGenerator : public testing::TestWithParam<Case> {};

TEST_P(TranslationGenerator, RefusesTablesThatDoNotMatchTheArabicShape) {
  QTemporaryDir dir;
  // The same two namespaces serve every case; "other" in UnknownNamespace is refused because it is
  // not in this list.
  writeFile(dir.filePath("data/namespaces.json"), R"j(["app", "state"])j");
  writeFile(dir.filePath("data/ar/a.json"), GetParam().arabic);
  writeFile(dir.filePath("data/en/a.json"), GetParam().english);
  const GeneratorRun run = generate(dir);
  const QString expected = QString::fromUtf8(GetParam().error);
  if (expected.isEmpty()) {
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  } else {
    // Any non-zero code counts as a refusal; the message then shows that it was refused for the
    // expected reason and not for another one.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(expected)) << run.errors.toStdString();
  }
}

// English may leave things out but not add or reshape them: with Arabic app.a, an English app.b is
// refused, while the last case drops app.a, app.p, app.g.b and state.cities and passes. GoogleTest
// needs the case names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tables, TranslationGenerator,
    testing::Values(
        Case{"EnglishAddsAText", R"j({"app": {"a": "x"}})j", R"j({"app": {"b": "y"}})j", "app.b: no such text"},
        Case{"EnglishAddsAGroup", R"j({"app": {"a": "x"}})j", R"j({"app": {"g": {"a": "y"}}})j", "no such group"},
        Case{"ParametersDiffer", R"j({"app": {"p(count)": "{count}"}})j", R"j({"app": {"p(n)": "{n}"}})j",
             "parameters"},
        Case{"MarkerIsNoParameter", R"j({"app": {"p(count)": "{count} of {total}"}})j", R"j({})j", "not parameters"},
        Case{"ListBecomesText", R"j({"state": {"names": ["a"]}})j", R"j({"state": {"names": "a"}})j",
             "is a text here and a list in Arabic"},
        Case{"UnknownNamespace", R"j({"other": {"a": "x"}})j", R"j({})j", "not in namespaces.json"},
        Case{"EnglishLeavesTextsOut", R"j({"app": {"a": "x", "p(n)": "{n}", "g": {"b": "y"}}, "state": {"cities": [["a"], ["b", "c"]]}})j",
             R"j({"app": {"g": {}}})j", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Class names join the capitalised parts of the path, so app.orders.dialogs.noest gives
// AppOrdersDialogsNoest with En or Ar behind it. Arabic sits in a.json and English in b.json, so
// the groups must be matched by path, not by file name.
TEST(TranslationGeneratorOutput, EveryLocaleGroupDerivesFromTheArabicType) {
  QTemporaryDir dir;
  writeFile(dir.filePath("data/namespaces.json"), R"j(["app"])j");
  writeFile(dir.filePath("data/ar/a.json"), R"j({"app": {"orders": {"dialogs": {"noest": {"send": "x"}}}}})j");
  writeFile(dir.filePath("data/en/b.json"), R"j({"app": {"orders": {"dialogs": {"noest": {"send": "y"}}}}})j");
  ASSERT_EQ(generate(dir).exitCode, 0);
  QFile en(dir.filePath("out/strings_en.cpp"));
  ASSERT_TRUE(en.open(QIODevice::ReadOnly));
  EXPECT_TRUE(en.readAll().contains(
      "class _TranslationsAppOrdersDialogsNoestEn final : public TranslationsAppOrdersDialogsNoestAr"));
}

}  // namespace
