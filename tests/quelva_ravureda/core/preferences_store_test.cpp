#include "quelva_ravureda/src/core/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QObject>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

class PreferencesStoreTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("prefs.ini")); }
  // What the file itself holds under `key`, read past every store.
  static QString onDisk(const QString& file, const QString& key) {
    return QSettings(file, QSettings::IniFormat).value(key).toString();
  }
  QTemporaryDir dir_;
};

const PreferenceKey<QString> kLocale{QStringLiteral("locale")};
const PreferenceKey<int> kCount{QStringLiteral("count")};

// A change is the store's at once, and any store open on the same file sees
// it; the file has it once written() finishes, and a store closed right after
// a change leaves it on disk.
TEST_F(PreferencesStoreTest, AChangeIsReadAtOnceAndOnDiskWhenWrittenOrClosed) {
  {
    PreferencesStore store(path());
    store.set(kLocale, QStringLiteral("ar"));
    EXPECT_EQ(store.get(kLocale), QStringLiteral("ar"));
    EXPECT_EQ(PreferencesStore(path()).get(kLocale), QStringLiteral("ar"));
    store.written().waitForFinished();
    EXPECT_EQ(onDisk(path(), QStringLiteral("locale")), QStringLiteral("ar"));
    store.set(kLocale, QStringLiteral("fr"));
    store.remove(kCount);
  }
  EXPECT_EQ(onDisk(path(), QStringLiteral("locale")), QStringLiteral("fr"));
}

// Changes in a row, faster than the disk, end with the last one in the file,
// beside what another program put there meanwhile.
TEST_F(PreferencesStoreTest, ManyChangesInARowEndWithTheLastOnDisk) {
  PreferencesStore store(path());
  {
    QSettings other(path(), QSettings::IniFormat);
    other.setValue(QStringLiteral("theirs"), QStringLiteral("kept"));
  }
  for (int i = 1; i <= 300; ++i) {
    store.set(kCount, i);
    store.set(kLocale, i % 2 ? QStringLiteral("ar") : QStringLiteral("en"));
  }
  store.remove(kLocale);
  store.written().waitForFinished();
  EXPECT_EQ(onDisk(path(), QStringLiteral("count")), QStringLiteral("300"));
  EXPECT_FALSE(QSettings(path(), QSettings::IniFormat).contains(QStringLiteral("locale")));
  EXPECT_EQ(onDisk(path(), QStringLiteral("theirs")), QStringLiteral("kept"));
  EXPECT_EQ(store.get(kCount), 300);
}

// A file that cannot be written: the change holds for this run, written()
// says why, and the change goes to the file with the next write once it can.
TEST_F(PreferencesStoreTest, AFailedWriteIsReportedAndTriedAgainWithTheNextChange) {
  // A plain file where the store's folder should be: no one can make it.
  const QString blocker = dir_.filePath(QStringLiteral("blocked"));
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString inside = blocker + QStringLiteral("/prefs.ini");
  PreferencesStore store(inside);
  store.set(kLocale, QStringLiteral("fr"));
  EXPECT_EQ(store.get(kLocale), QStringLiteral("fr"));
  try {
    store.written().waitForFinished();
    ADD_FAILURE() << "the write did not fail";
  } catch (const PreferencesException& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(inside)) << error.what();
  }
  // Told on the thread of a context that is still there; a context gone
  // by then hears nothing.
  QObject kept;
  auto* gone = new QObject;
  QStringList told;
  store.set(kLocale, QStringLiteral("ar"));
  store.onWriteFailure(&kept, [&told](const QString& reason) { told << reason; });
  store.onWriteFailure(gone, [&told](const QString&) { told << QStringLiteral("gone"); });
  delete gone;
  ASSERT_TRUE(test_support::waitUntil([&] { return !told.isEmpty(); }));
  test_support::drainEvents();
  EXPECT_EQ(told.size(), 1);
  EXPECT_TRUE(told.value(0).contains(inside)) << told.value(0).toStdString();

  ASSERT_TRUE(QFile::remove(blocker));
  store.set(kCount, 7);
  store.written().waitForFinished();
  EXPECT_EQ(onDisk(inside, QStringLiteral("locale")), QStringLiteral("ar"));
  EXPECT_EQ(onDisk(inside, QStringLiteral("count")), QStringLiteral("7"));
}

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
  store.written().waitForFinished();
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
