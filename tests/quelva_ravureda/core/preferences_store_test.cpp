#include "quelva_ravureda/src/core/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

class PreferencesStoreTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("prefs.ini")); }
  QTemporaryDir dir_;
};

TEST_F(PreferencesStoreTest, ValuesOfEveryTypeSurviveReopening) {
  {
    PreferencesStore store(path());
    store.set(PreferenceKey<QString>{QStringLiteral("locale")}, QStringLiteral("fr"));
    store.set(PreferenceKey<double>{QStringLiteral("zoom")}, 1.2);
    store.set(PreferenceKey<int>{QStringLiteral("count")}, 42);
    store.set(PreferenceKey<bool>{QStringLiteral("seen")}, true);
    store.set(PreferenceKey<QStringList>{QStringLiteral("one")}, QStringList{QStringLiteral("a,b")});
    store.set(PreferenceKey<QStringList>{QStringLiteral("pins")}, QStringList{QStringLiteral("a"), QStringLiteral("b")});
  }
  PreferencesStore reopened(path());
  EXPECT_EQ(reopened.get(PreferenceKey<QString>{QStringLiteral("locale")}), QStringLiteral("fr"));
  EXPECT_EQ(reopened.get(PreferenceKey<double>{QStringLiteral("zoom")}), 1.2);
  EXPECT_EQ(reopened.get(PreferenceKey<int>{QStringLiteral("count")}), 42);
  EXPECT_EQ(reopened.get(PreferenceKey<bool>{QStringLiteral("seen")}), true);
  EXPECT_EQ(reopened.get(PreferenceKey<QStringList>{QStringLiteral("one")}), QStringList{QStringLiteral("a,b")});
  EXPECT_EQ(reopened.get(PreferenceKey<QStringList>{QStringLiteral("pins")}),
            (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_FALSE(reopened.get(PreferenceKey<QString>{QStringLiteral("absent")}).has_value());
}

TEST_F(PreferencesStoreTest, KeysEndingInAnAddressStayExactAndApart) {
  const PreferenceKeyPrefix<int> shown{QStringLiteral("popup_last_shown_")};
  PreferencesStore store(path());
  store.set(shown.with(QStringLiteral("https://cdn.example/a/b.png")), 1);
  store.set(shown.with(QStringLiteral("https://cdn.example/a//b.png")), 2);
  store.set(shown.with(QStringLiteral("100%2F")), 3);
  PreferencesStore reopened(path());
  EXPECT_EQ(reopened.get(shown.with(QStringLiteral("https://cdn.example/a/b.png"))), 1);
  EXPECT_EQ(reopened.get(shown.with(QStringLiteral("https://cdn.example/a//b.png"))), 2);
  EXPECT_EQ(reopened.get(shown.with(QStringLiteral("100%2F"))), 3);
  reopened.remove(shown.with(QStringLiteral("https://cdn.example/a/b.png")));
  EXPECT_FALSE(reopened.contains(shown.with(QStringLiteral("https://cdn.example/a/b.png"))));
  EXPECT_TRUE(reopened.contains(shown.with(QStringLiteral("https://cdn.example/a//b.png"))));
}

TEST_F(PreferencesStoreTest, SuffixesOfAPrefixComeBackExactlyAsWritten) {
  const PreferenceKeyPrefix<qint64> shown{QStringLiteral("popup_last_shown_")};
  const QStringList names{QStringLiteral("https://cdn.example/a//b.png"), QStringLiteral("100%2F"),
                          QStringLiteral("x%5C\\y")};
  {
    PreferencesStore store(path());
    for (const QString& name : names) store.set(shown.with(name), qint64(1'765'000'000'000));
    store.set(PreferenceKey<bool>{QStringLiteral("popup_interacted_x")}, true);
  }
  PreferencesStore reopened(path());
  QStringList found = reopened.suffixesOf(shown);
  found.sort();
  QStringList expected = names;
  expected.sort();
  EXPECT_EQ(found, expected);
  EXPECT_EQ(reopened.get(shown.with(names[0])), qint64(1'765'000'000'000));
}

TEST_F(PreferencesStoreTest, HandEditedValueThatDoesNotParseReadsAsAbsent) {
  QFile file(path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[General]\nzoom=large\nseen=maybe\nlocale=en\n");
  file.close();
  PreferencesStore store(path());
  EXPECT_FALSE(store.get(PreferenceKey<double>{QStringLiteral("zoom")}).has_value());
  EXPECT_FALSE(store.get(PreferenceKey<bool>{QStringLiteral("seen")}).has_value());
  EXPECT_EQ(store.get(PreferenceKey<QString>{QStringLiteral("locale")}), QStringLiteral("en"));
}

TEST_F(PreferencesStoreTest, UnwritableFileFailsLoudly) {
  // A folder where the file should be: neither readable nor writable as INI.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("prefs.ini")));
  EXPECT_THROW(PreferencesStore{path()}, PreferencesException);
}

TEST_F(PreferencesStoreTest, WriteIntoMissingFolderCreatesIt) {
  const QString nested = dir_.filePath(QStringLiteral("a/b/prefs.ini"));
  PreferencesStore store(nested);
  store.set(PreferenceKey<QString>{QStringLiteral("theme_mode")}, QStringLiteral("dark"));
  EXPECT_TRUE(QFile::exists(nested));
}

// A long text lives in its own file: it survives reopening, a choice written
// beside it does not carry it, and the copy an earlier version kept in the
// INI file is read until the document is first written, then dropped.
TEST_F(PreferencesStoreTest, ADocumentLivesInItsOwnFileAndTakesOverAnOlderCopy) {
  const PreferenceDocument history{QStringLiteral("voice_gen_history")};
  const QString longText = QStringLiteral("[") + QString(200000, u'é') + QStringLiteral("]");
  {
    QSettings older(path(), QSettings::IniFormat);
    older.setValue(QStringLiteral("voice_gen_history"), QStringLiteral("[\"old\"]"));
  }
  {
    PreferencesStore store(path());
    EXPECT_EQ(store.get(history), QStringLiteral("[\"old\"]"));
    store.set(history, longText);
    store.set(PreferenceKey<QString>{QStringLiteral("locale")}, QStringLiteral("ar"));
  }
  QFile ini(path());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_LT(ini.size(), 1000);
  EXPECT_FALSE(ini.readAll().contains("voice_gen_history"));
  PreferencesStore reopened(path());
  EXPECT_EQ(reopened.get(history), longText);
  EXPECT_TRUE(QFile::exists(reopened.documentPath(history)));
  reopened.remove(history);
  EXPECT_FALSE(reopened.get(history).has_value());
  EXPECT_FALSE(QFile::exists(reopened.documentPath(history)));
  // A name is a file name inside the store's folder, never a path.
  for (const char* bad : {"../escape", "a/b", ".hidden", ""})
    EXPECT_THROW((void)reopened.get(PreferenceDocument{QString::fromLatin1(bad)}), PreferencesException) << bad;
}

}  // namespace
}  // namespace ravureda
