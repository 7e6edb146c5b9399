#include "quelva_ravureda/services/shared_preferences_quelva_storage.h"

#include "tests/support/async_helpers.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QUuid>

namespace {

using quelva_ravureda::SharedPreferencesQuelvaStorage;
using test_support::runTask;

// Whether any file under the user's folders holds `text`.
bool somePlainFileHolds(const QByteArray& text) {
  for (const auto location : {QStandardPaths::AppConfigLocation, QStandardPaths::GenericConfigLocation,
                              QStandardPaths::AppDataLocation}) {
    QDirIterator it(QStandardPaths::writableLocation(location), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (file.size() < (1 << 20) && file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) return true;
    }
  }
  return false;
}

// Works whether or not this machine has a credential store: with one the
// values go there (under a service of the test's own), without one they stay
// in the process and the log says so once.
TEST(SharedPreferencesQuelvaStorage, KeepsValuesByKeyAndNeverInAPlainFile) {
  const QString service = QStringLiteral("quelva-ravureda-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QByteArray token = "tok_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  test_support::LogCapture logs;
  {
    SharedPreferencesQuelvaStorage storage(service);
    EXPECT_FALSE(runTask(storage.get(QStringLiteral("services.auth.token"))));
    runTask(storage.set(QStringLiteral("services.auth.token"), QString::fromLatin1(token)));
    runTask(storage.set(QStringLiteral("services.auth.user"), QStringLiteral("{\"id\":\"usr_1\"}")));
    EXPECT_EQ(runTask(storage.get(QStringLiteral("services.auth.token"))), QString::fromLatin1(token));
    EXPECT_FALSE(somePlainFileHolds(token));
    runTask(storage.remove(QStringLiteral("services.auth.token")));
    runTask(storage.remove(QStringLiteral("services.auth.token")));  // removing twice is fine
    EXPECT_FALSE(runTask(storage.get(QStringLiteral("services.auth.token"))));
    EXPECT_EQ(runTask(storage.get(QStringLiteral("services.auth.user"))), "{\"id\":\"usr_1\"}");
    runTask(storage.remove(QStringLiteral("services.auth.user")));
    qsizetype said = 0;
    for (const auto& line : logs.lines())
      if (line.type == QtWarningMsg && line.text.contains(QStringLiteral("for this run only"))) ++said;
    EXPECT_EQ(said, storage.isProcessOnly() ? 1 : 0);
    EXPECT_FALSE(logs.contains(QString::fromLatin1(token)));
  }
}

}  // namespace
