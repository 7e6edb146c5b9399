/*
 * Runs the Linux self-update against the test double's update service and a temporary install
 * folder. A coordinator first checks, which reads the manifest and the hash list and finds the
 * files that differ; then it downloads and verifies them, and only restartApp() puts them in
 * place. The failure tests break one step, by a served reply or a listed path, and follow the
 * error to lastError(). Most compare the folder with a snapshot taken at set-up, so a replaced
 * file or a leftover working folder fails them.
 */
#include "quelva_ravureda/src/updater/linux_self_update_facility.h"

#include "quelva_ravureda/src/updater/desktop_update_coordinator.h"
#include "quelva_ravureda/src/updater/update_paths.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "testing/fake_platform/update_feed_control.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using test_support::runTask;

// A file that cannot be opened reads as empty bytes, as does a folder; snapshot() relies on this
// for its folder entries.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, since opening a file for writing does not. ASSERT_TRUE needs a
// function returning void, and ends only this function, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The path in the double's own data, so that installed files are compared with the very bytes the
// service offers.
QString build125(const QString& relative) {
  return fake_platform::defaultDataDir() + QStringLiteral("/updates/builds/125/") + relative;
}

// Build 120 installed in a temporary folder: its own program file, the
// release notes already equal to build 125's, and a file no build lists.
class SelfUpdateTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    // The double offers its sample builds only when asked to.
    fake_platform::setUpdateOffered(server());
    writeFile(path("build-number"), "120\n");
    writeFile(path("bin/quelva_ravureda"), "#!/bin/sh\necho old\n");
    // A newly written file is not executable; the bits are added to the existing permissions so
    // that the installed program resembles a real one.
    QFile::setPermissions(path("bin/quelva_ravureda"), QFile::permissions(path("bin/quelva_ravureda")) |
                                                           QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    // Equal to the served file on purpose: it must not appear among the files to download.
    writeFile(path("share/quelva/release-notes.txt"), readAll(build125("share/quelva/release-notes.txt")));
    writeFile(path("user-data.txt"), "kept");
    // Taken last, when the folder is complete; the failure tests compare against it.
    before_ = snapshot();
  }

  QString path(const QString& relative) const { return install_.filePath(relative); }
  QUrl manifestUrl() const { return QUrl(hostUrl() + QStringLiteral("/ravureda/app-archive.json")); }

  std::unique_ptr<LinuxSelfUpdateFacility> facility() {
    // The restart callback only counts, so the test process keeps running and can look at the
    // folder afterwards.
    return std::make_unique<LinuxSelfUpdateFacility>(manifestUrl(), InstalledProgram{install_.path()},
                                                     [this](const InstalledProgram&) { ++restarts_; });
  }

  // Every file of the install folder with its bytes; working folders show up too.
  QMap<QString, QByteArray> snapshot() const {
    QMap<QString, QByteArray> files;
    // Hidden entries and folders are included because the update's working folder starts with a
    // dot; without them a leftover would go unseen.
    QDirIterator it(install_.path(), QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      files.insert(QDir(install_.path()).relativeFilePath(file), readAll(file));
    }
    return files;
  }

  // Replaces the list for build 125 only; the manifest still comes from the double, so the check
  // gets as far as reading the list.
  void overrideHashes(const fake_platform::Json& list) {
    server().overrideRoute("GET", QStringLiteral("/ravureda/builds/125/hashes.json"),
                           fake_platform::Override::reply(200, list));
  }

  QTemporaryDir install_;
  QMap<QString, QByteArray> before_;
  int restarts_ = 0;
};

TEST_F(SelfUpdateTest, DownloadsOnlyChangedFilesChecksThemAndAppliesThemInPlace) {
  DesktopUpdateCoordinator coordinator(facility());
  runTask(coordinator.checkForRemoteUpdate());
  EXPECT_FALSE(coordinator.lastError().has_value()) << coordinator.lastError().value_or(QString()).toStdString();
  ASSERT_TRUE(coordinator.hasRemoteUpdate());
  // The coordinator hands out the base type; the cast holds because facility() makes nothing but
  // this class.
  auto& linux = static_cast<LinuxSelfUpdateFacility&>(coordinator.facility());
  // Two of the files differ from build 125. The release notes are equal already, and user-data.txt
  // is in no list, so neither is pending.
  EXPECT_EQ(linux.pendingPaths(), (QStringList{QStringLiteral("bin/quelva_ravureda"), QStringLiteral("build-number")}));

  runTask(coordinator.startDownload());
  ASSERT_FALSE(coordinator.lastError().has_value()) << coordinator.lastError()->toStdString();
  EXPECT_DOUBLE_EQ(coordinator.downloadProgress(), 1.0);
  // Downloaded, checked, not yet in place.
  EXPECT_EQ(readAll(path("bin/quelva_ravureda")), "#!/bin/sh\necho old\n");

  // The step that replaces files: until here the old program was in place, and from here the new
  // one is, followed by one restart.
  coordinator.restartApp();
  ASSERT_FALSE(coordinator.lastError().has_value()) << coordinator.lastError()->toStdString();
  EXPECT_EQ(restarts_, 1);
  EXPECT_EQ(readAll(path("bin/quelva_ravureda")), readAll(build125("bin/quelva_ravureda")));
  EXPECT_EQ(InstalledProgram{install_.path()}.buildNumber(), QStringLiteral("125"));
  EXPECT_EQ(readAll(path("user-data.txt")), "kept");
  // The service sends bytes without permissions, so the update itself has to see that the new
  // program can be run.
  EXPECT_TRUE(QFileInfo(path("bin/quelva_ravureda")).isExecutable());
  // No working folder is left behind.
  for (const QString& name : snapshot().keys()) EXPECT_FALSE(name.startsWith(u".quelva-update")) << name.toStdString();

  // The installed build is now the newest one.
  DesktopUpdateCoordinator again(facility());
  runTask(again.checkForRemoteUpdate());
  // Having nothing to install is also reported through lastError(), with a fixed text, so callers
  // must tell it from a real failure.
  EXPECT_EQ(again.lastError(), QString::fromLatin1(DesktopUpdateCoordinator::kNoRemoteUpdate));
}

TEST_F(SelfUpdateTest, AFileFailingItsHashStopsTheUpdateWithNothingReplaced) {
  // The served program file is not the listed one (same length, other bytes).
  QByteArray tampered = readAll(build125("bin/quelva_ravureda"));
  // One byte changes and the length does not, so a length check alone would let the file pass and
  // only the hash can catch it.
  tampered[tampered.size() - 2] = 'X';
  server().overrideRoute("GET", QStringLiteral("/ravureda/builds/125/bin/quelva_ravureda"),
                         fake_platform::Override::reply(200, tampered));
  DesktopUpdateCoordinator coordinator(facility());
  runTask(coordinator.checkForRemoteUpdate());
  // The check still succeeds, since the manifest and the hash list are untouched; the mismatch
  // shows only once the file is downloaded.
  ASSERT_TRUE(coordinator.hasRemoteUpdate());
  runTask(coordinator.startDownload());
  ASSERT_TRUE(coordinator.lastError().has_value());
  EXPECT_TRUE(coordinator.lastError()->contains(u"does not match its listed hash"))
      << coordinator.lastError()->toStdString();
  // Calling restartApp() after a failed download must neither apply nor restart anything.
  coordinator.restartApp();
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(snapshot(), before_);
}

TEST_F(SelfUpdateTest, ListedPathsLeavingTheFolderAreRefusedBeforeAnyDownload) {
  // The digest is a real one, so it is the path that gets the entry refused.
  const QString digest = fileHashBase64(build125("build-number"));
  // A step up, an absolute path, a climb hidden in the middle, backslashes, and a name inside the
  // update's own working folder. In bin/../../outside.txt the first step up only leaves bin; the
  // second leaves the install folder.
  for (const char* bad : {"../outside.txt", "/etc/quelva", "bin/../../outside.txt", "bin\\..\\x", ".quelva-update-x/a"}) {
    SCOPED_TRACE(bad);
    overrideHashes(fake_platform::Json::array({{{"path", bad}, {"calculatedHash", digest.toStdString()}, {"length", 4}}}));
    // The double lives through the whole loop, so its log is emptied for the count below to cover
    // this round alone.
    server().clearRequests();
    DesktopUpdateCoordinator coordinator(facility());
    runTask(coordinator.checkForRemoteUpdate());
    ASSERT_TRUE(coordinator.lastError().has_value());
    EXPECT_TRUE(coordinator.lastError()->contains(u"refused path")) << coordinator.lastError()->toStdString();
    EXPECT_FALSE(coordinator.hasRemoteUpdate());
    EXPECT_EQ(server().requests().size(), 2);  // the manifest and the list, no file
  }
  // A folder linked outside does not carry a file out either.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::link(elsewhere.path(), path("linked")));
  // As text the path lies inside the folder; only resolving the link shows that the file would
  // land elsewhere.
  EXPECT_FALSE(pathInside(install_.path(), QStringLiteral("linked/evil.txt")).has_value());
  // An untidy path is accepted as long as it stays inside, even though new.txt does not exist yet.
  EXPECT_TRUE(pathInside(install_.path(), QStringLiteral("./bin//new.txt")).has_value());
  EXPECT_EQ(snapshot().keys().contains(QStringLiteral("outside.txt")), false);
}

TEST_F(SelfUpdateTest, ServiceFailuresBecomeTheCoordinatorsError) {
  // A missing hash list names the file, so the dialog can offer the website.
  server().overrideRoute("GET", QStringLiteral("/ravureda/builds/125/hashes.json"),
                         fake_platform::Override::reply(404, fake_platform::Json{{"message", "Not found"}}));
  // The hash list is read during the check, so its failure shows here, before any download is
  // started.
  DesktopUpdateCoordinator missing(facility());
  runTask(missing.checkForRemoteUpdate());
  ASSERT_TRUE(missing.lastError().has_value());
  EXPECT_TRUE(missing.lastError()->contains(u"hashes.json"));

  server().overrideRoute("GET", QStringLiteral("/ravureda/app-archive.json"),
                         fake_platform::Override::reply(200, QByteArray("{\"items\": 3}")));
  DesktopUpdateCoordinator malformed(facility());
  runTask(malformed.checkForRemoteUpdate());
  ASSERT_TRUE(malformed.lastError().has_value());
  // The manifest is valid JSON, but items is a number where a list is needed; the error has to
  // name that key.
  EXPECT_TRUE(malformed.lastError()->contains(u"items")) << malformed.lastError()->toStdString();
  EXPECT_EQ(snapshot(), before_);
}

// One bad reply for the program file. Without a location no header is added, and the error text is
// searched for within the coordinator's message.
struct ServedFile {
  const char* name;
  int status;
  int extraBytes;          // beyond the listed file
  const char* location;    // a Location header, when set
  const char* error;       // part of the coordinator's error
};

// Joins the install folder and the double of the base fixture with a parameter, so each row starts
// from a fresh build 120.
class SelfUpdateServedFile : public SelfUpdateTest, public ::testing::WithParamInterface<ServedFile> {};

// The program file as the service serves it; nothing is replaced unless it is
// exactly the listed one, and a redirect is not followed off the service.
TEST_P(SelfUpdateServedFile, ThatIsNotTheListedOneStopsTheUpdate) {
  const ServedFile& served = GetParam();
  const QByteArray listed = readAll(build125("bin/quelva_ravureda"));
  // The body starts with the correct bytes in each row, so a refusal comes from the status or the
  // extra length, not from damaged content. With 4096 extra bytes the file is simply longer than
  // listed.
  auto reply = fake_platform::Override::reply(served.status, listed + QByteArray(served.extraBytes, 'x'));
  if (served.location) {
    // The target is on the double too, so a followed redirect would be recorded there; the empty
    // request list below shows that none was.
    const QByteArray location = (hostUrl() + QString::fromLatin1(served.location)).toUtf8();
    reply.headers.append(qMakePair(QByteArray("Location"), location));
  }
  server().overrideRoute("GET", QStringLiteral("/ravureda/builds/125/bin/quelva_ravureda"), reply);
  DesktopUpdateCoordinator coordinator(facility());
  runTask(coordinator.checkForRemoteUpdate());
  ASSERT_TRUE(coordinator.hasRemoteUpdate());
  runTask(coordinator.startDownload());
  ASSERT_TRUE(coordinator.lastError().has_value());
  EXPECT_TRUE(coordinator.lastError()->contains(QString::fromLatin1(served.error)))
      << coordinator.lastError()->toStdString();
  EXPECT_TRUE(server().requests("GET", QStringLiteral("/elsewhere")).isEmpty());
  // As after a failed hash, a restart now must leave the folder as it was.
  coordinator.restartApp();
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(snapshot(), before_);
}

// The lambda turns each name into the test's suffix; gtest wants these unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Replies, SelfUpdateServedFile,
    ::testing::Values(ServedFile{"Longer", 200, 4096, nullptr, "bin/quelva_ravureda: more than the listed"},
                      ServedFile{"Redirected", 302, 0, "/elsewhere",
                                 "bin/quelva_ravureda: the update service answered 302"},
                      ServedFile{"Missing", 404, 0, nullptr, "bin/quelva_ravureda: the update service answered 404"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UrlCase {
  const char* name;
  const char* url;
  bool allowed;
};

// Needs no server or folder, as the decision depends on the address alone.
class UpdateUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UpdateUrlTest, Decides) {
  EXPECT_EQ(isAllowedUpdateUrl(QUrl(QString::fromUtf8(GetParam().url))), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(UpdateAddresses, UpdateUrlTest,
                         ::testing::Values(UrlCase{"Https", "https://files.quelva.dz/ravureda/app-archive.json", true},
                                           UrlCase{"HttpLoopback", "http://127.0.0.1:8787/ravureda/a.json", true},
                                           UrlCase{"HttpLocalhost", "http://localhost/a.json", true},
                                           UrlCase{"HttpRemote", "http://files.quelva.dz/a.json", false},
                                           UrlCase{"HttpLookalike", "http://127.0.0.1.evil.dz/a.json", false},
                                           UrlCase{"File", "file:///tmp/a.json", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
