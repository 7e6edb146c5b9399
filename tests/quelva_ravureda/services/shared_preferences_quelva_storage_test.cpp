#include "quelva_ravureda/services/shared_preferences_quelva_storage.h"

#include "tests/support/async_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QUuid>

namespace {

using quelva_ravureda::SharedPreferencesQuelvaStorage;
using test_support::runTask;

QStringList& warnings() {
  static QStringList lines;
  return lines;
}

void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtWarningMsg) warnings() << message;
}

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
  warnings().clear();
  const QtMessageHandler previous = qInstallMessageHandler(collect);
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
    const qsizetype said = warnings().filter(QStringLiteral("for this run only")).size();
    EXPECT_EQ(said, storage.isProcessOnly() ? 1 : 0);
    for (const QString& line : warnings()) EXPECT_FALSE(line.contains(QString::fromLatin1(token)));
  }
  qInstallMessageHandler(previous);
}

}  // namespace
