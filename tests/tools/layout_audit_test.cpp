#include <QFile>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <vector>

namespace {

// Every finding of the whole program's audit beyond the allow-list fails the
// suite (false only while a round of screens is being mended), but for the
// open ones below: known, printed, and each with why it is still open. The
// allow-list holds what the design sets so; this list holds faults.
constexpr bool kLayoutAuditFindingsFail = true;

struct OpenFinding {
  const char* kind;
  const char* screen;
  const char* widget;
  const char* why;
  const char* text = "*";  // the finding's text, where the widget paints many
};

// A finding known and not yet mended goes here, with why.
const std::vector<OpenFinding> kOpenFindings = {};

bool isOpen(const QString& line) {
  const QStringList fields = line.split(u'\t');
  if (fields.size() < 5) return false;
  const auto matches = [](const char* glob, const QString& text) {
    QStringList parts;
    for (const QString& part : QString::fromUtf8(glob).split(u'*')) parts.append(QRegularExpression::escape(part));
    return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*")))).match(text).hasMatch();
  };
  return std::any_of(std::begin(kOpenFindings), std::end(kOpenFindings), [&](const OpenFinding& open) {
    return matches(open.kind, fields[0]) && matches(open.screen, fields[1]) && matches(open.widget, fields[4]) &&
           (fields.size() < 6 || matches(open.text, fields[5]));
  });
}

struct AuditRun {
  int exitCode = -1;
  QStringList lines;
  QString errors;
};

AuditRun runLayoutAudit(const QStringList& arguments, int waitSeconds,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProgram(QStringLiteral(QUELVA_LAYOUT_AUDIT));
  process.setArguments(arguments + QStringList{QStringLiteral("--data"), QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data"),
                                               QStringLiteral("--source"), QStringLiteral(QUELVA_SOURCE_DIR)});
  process.start();
  // The program bounds each of its waits (--timeout); this only stops a hang.
  if (!process.waitForFinished(waitSeconds * 1000)) {
    process.kill();
    process.waitForFinished();
  }
  AuditRun run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  run.errors = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The findings of a run as "kind widget", from its tab-separated lines.
QSet<QString> findingsOf(const AuditRun& run) {
  QSet<QString> found;
  for (const QString& line : run.lines) {
    const QStringList fields = line.split(u'\t');
    if (fields.size() >= 5) found.insert(fields[0] + u' ' + fields[4]);
  }
  return found;
}

// The findings of a whole run: none beyond the allow-list, and no screen
// that would not open.
void expectNoFindings(const AuditRun& run) {
  ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_FALSE(run.lines.isEmpty());
  const QString last = run.lines.last();
  ASSERT_TRUE(last.endsWith(QStringLiteral(" findings"))) << last.toStdString();
  // A screen that would not open is the audit's own failure, whatever the switch.
  QStringList failed;
  QStringList findings;
  for (const QString& line : run.lines) {
    if (line.startsWith(QStringLiteral("screen-failed\t"))) failed.append(line);
    if (line.count(u'\t') >= 6) findings.append(line);
  }
  EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
  EXPECT_EQ(last.section(u' ', 0, 0).toInt(), findings.size());
  // The open ones counted by kind, the others in full.
  QStringList failing;
  std::map<QString, int> open;
  for (const QString& finding : findings) {
    if (isOpen(finding)) ++open[finding.section(u'\t', 0, 0)];
    else failing.append(finding);
  }
  for (const auto& [kind, count] : open) std::cout << count << " open " << kind.toStdString() << '\n';
  if (!failing.isEmpty()) std::cout << failing.join(u'\n').toStdString() << '\n' << last.toStdString() << '\n';
  if constexpr (kLayoutAuditFindingsFail) {
    EXPECT_TRUE(failing.isEmpty()) << "findings beyond the allow-list and the open ones";
  }
}

QString writeAllowList(const QTemporaryDir& dir, const QString& lines) {
  const QString path = dir.filePath(QStringLiteral("allow.txt"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(lines.toUtf8());
  return path;
}

TEST(LayoutAudit, FindsEachPlantedFaultOfTheFixtureAndNothingElse) {
  QTemporaryDir dir;
  const AuditRun run =
      runLayoutAudit({QStringLiteral("--fixture"), QStringLiteral("--allow"), writeAllowList(dir, {})}, 60);
  EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
  const QSet<QString> expected{
      QStringLiteral("cut-text QLabel#fixtureCutLabel"),
      QStringLiteral("cut-text QWidget#fixtureTwoLineBox/QLabel#fixtureCutByParent"),
      QStringLiteral("cut-text QLabel#fixtureLinesLost"),
      QStringLiteral("rtl-alignment QLabel#fixtureDataAtTheLeft"),
      QStringLiteral("cut-text QListView#fixtureList/QWidget"),
      QStringLiteral("rtl-row-not-mirrored QWidget#fixtureLtrRow"),
      QStringLiteral("rtl-alignment QWidget#fixturePaintedAtEnd"),
      QStringLiteral("rtl-icon-side QPushButton#fixtureTrailingIconLeads"),
      QStringLiteral("raw-key QLabel#fixtureRawKey"),
      QStringLiteral("other-language QLabel#fixtureOtherLanguage"),
      QStringLiteral("amount-form QLabel#fixtureAmount"),
      QStringLiteral("covered-text QScrollArea#fixtureShortScroll/QLabel#fixtureCoveredLast"),
      QStringLiteral("covered-text QScrollArea#fixtureFloatingScroll/QLabel#fixtureFloatingCovered"),
      QStringLiteral("covered-text QScrollArea#fixtureRowMenus/QWidget#fixtureMenuCovered"),
      QStringLiteral("low-contrast QLabel#fixtureLowContrast"),
      QStringLiteral("low-contrast QWidget#fixtureOverlaid/QLabel#fixtureUnderOverlay"),
      QStringLiteral("low-contrast QLabel#fixtureAboveScrolled"),
      QStringLiteral("low-contrast QPushButton#fixtureDisabledLowContrast"),
      QStringLiteral("low-contrast QWidget/QScrollArea#fixtureEdgeFaint/QLabel#fixtureEdgeRow"),
      QStringLiteral("low-contrast SnackBarView#snackBar/QLabel#fixtureSnackLowContrast"),
      QStringLiteral("squeezed-control QPushButton#fixtureSqueezedButton"),
      QStringLiteral("unpainted-shape QWidget#fixtureUnpaintedShape"),
      QStringLiteral("cut-text QWidget#fixtureTabsCut/QTabBar"),
      QStringLiteral("rtl-row-not-mirrored QMenu#fixtureColumnsMenu"),
      // Faint by the rule, let stand by the program's allow-list (below).
      QStringLiteral("low-contrast QLabel#fixtureSeedOnCard"),
      QStringLiteral("low-contrast QLabel#fixtureSeedOnVeil"),
  };
  EXPECT_EQ(findingsOf(run), expected) << run.lines.join(u'\n').toStdString();
  ASSERT_FALSE(run.lines.isEmpty());
  EXPECT_EQ(run.lines.last(), QStringLiteral("28 findings"));
}

TEST(LayoutAudit, LetsStandTheAllowListsFindingsAndRefusesALineWithoutItsReason) {
  QTemporaryDir dir;
  const AuditRun allowed = runLayoutAudit(
      {QStringLiteral("--fixture"), QStringLiteral("--allow"),
       writeAllowList(dir, QStringLiteral("# the wire name on purpose\nraw-key\tfixture\tar\t*#fixtureRawKey\tpending\t"
                                          "design: \"The status shows as the platform sends it.\"\n"))},
      60);
  EXPECT_EQ(allowed.exitCode, 1) << allowed.errors.toStdString();
  EXPECT_FALSE(findingsOf(allowed).contains(QStringLiteral("raw-key QLabel#fixtureRawKey")));
  EXPECT_TRUE(allowed.lines.contains(QStringLiteral("1 allowed")));
  ASSERT_FALSE(allowed.lines.isEmpty());
  EXPECT_EQ(allowed.lines.last(), QStringLiteral("27 findings"));

  const AuditRun unfounded = runLayoutAudit(
      {QStringLiteral("--fixture"), QStringLiteral("--allow"),
       writeAllowList(dir, QStringLiteral("raw-key\tfixture\tar\t*\tpending\tit looks fine\n"))},
      60);
  EXPECT_EQ(unfounded.exitCode, 2);
  EXPECT_TRUE(unfounded.errors.contains(QStringLiteral("allow.txt:1: the reason must quote the design")))
      << unfounded.errors.toStdString();
}

// The program's own allow-list lets the seed stand as text on the light
// grounds the design sets it on, not on any ground: the seed on its tonal
// veil over a dark surface (the sticker library's chips once) is a finding.
TEST(LayoutAudit, TheAllowListLetsTheSeedReadOnlyOnTheDesignsLightGrounds) {
  const AuditRun run = runLayoutAudit({QStringLiteral("--fixture"), QStringLiteral("--allow"),
                                       QStringLiteral(QUELVA_SOURCE_DIR "/tools/layout_audit/allow_list.txt")},
                                      60);
  EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
  const QSet<QString> found = findingsOf(run);
  EXPECT_FALSE(found.contains(QStringLiteral("low-contrast QLabel#fixtureSeedOnCard"))) << run.lines.join(u'\n').toStdString();
  EXPECT_TRUE(found.contains(QStringLiteral("low-contrast QLabel#fixtureSeedOnVeil"))) << run.lines.join(u'\n').toStdString();
}

// Screens whose Arabic layout was mended stay clean: their column names,
// wilaya rows and button icons at the reading side.
TEST(LayoutAudit, TheSheetsImportAndAnalyticsScreensHoldNothingInArabic) {
  QStringList arguments{QStringLiteral("--report-only"), QStringLiteral("--languages"), QStringLiteral("ar"),
                        QStringLiteral("--timeout"), QStringLiteral("60")};
  for (const char* screen : {"/stores/:storeId/integrations/google-sheets", "/stores/:storeId +google-sheets-product",
                             "/stores/:storeId/analytics", "/stores/:storeId/tools/import"})
    arguments << QStringLiteral("--only") << QString::fromLatin1(screen);
  expectNoFindings(runLayoutAudit(arguments, 600));
}

// The product screens in Arabic, then in English: the products screen's
// status strip, built again for the new language while another page shows,
// gives each chip its whole label ("Published" was cut by 5 pixels).
TEST(LayoutAudit, TheProductScreensHoldNothingInArabicThenEnglish) {
  expectNoFindings(runLayoutAudit({QStringLiteral("--report-only"), QStringLiteral("--languages"),
                                   QStringLiteral("ar,en"), QStringLiteral("--widths"), QStringLiteral("420"),
                                   QStringLiteral("--timeout"), QStringLiteral("60"), QStringLiteral("--only"),
                                   QStringLiteral("*product*")},
                                  600));
}

// The carriers' send panels, bulk dialogs, overview panels and settings
// dialogs in the three languages, at a narrow window and a wide one: no text
// cut, covered or facing the wrong way.
TEST(LayoutAudit, TheCarrierPanelsAndDialogsHoldNothing) {
  QStringList arguments{QStringLiteral("--report-only"), QStringLiteral("--languages"), QStringLiteral("ar,en,fr"),
                        QStringLiteral("--widths"),
                        QStringLiteral("480,1400"), QStringLiteral("--timeout"), QStringLiteral("60"),
                        QStringLiteral("--only"), QStringLiteral("/stores/:storeId/orders +*")};
  for (const char* carrier :
       {"yalidine", "ecotrack", "zrexpress", "maystro", "zimou", "procolis", "noest", "ecomanager", "orderdz"})
    arguments << QStringLiteral("--only") << QStringLiteral("/stores/:storeId/integrations +%1-*").arg(QLatin1String(carrier));
  expectNoFindings(runLayoutAudit(arguments, 1500));
}

// The media picker (its Upload File tab and its Browse tab) and the image
// field in its every state and shape (a wide card, a portrait picture, a
// store icon field of 100, an address that is no picture) at 420, 760 and
// 1400 in the three languages: nothing cut, covered or squeezed, the store's
// page beneath included.
TEST(LayoutAudit, TheMediaPickerAndTheImageFieldFitEveryWidth) {
  expectNoFindings(runLayoutAudit({QStringLiteral("--report-only"), QStringLiteral("--languages"),
                                   QStringLiteral("ar,en,fr"), QStringLiteral("--widths"),
                                   QStringLiteral("420,760,1400"), QStringLiteral("--timeout"), QStringLiteral("60"),
                                   QStringLiteral("--only"), QStringLiteral("* +media-picker*"),
                                   QStringLiteral("--only"), QStringLiteral("* +image-field")},
                                  900));
}

// The store window's main screens, the ones its sidebar leads to, at a
// middling width (760: the narrow sidebar of 68 beside the page, a width the
// audit of every screen does not take) in the three languages: the sidebar's
// labels whole (they were cut to "Point d..." in 52 px) and nothing else cut.
TEST(LayoutAudit, TheMainScreensHoldNothingBesideTheNarrowSidebar) {
  QStringList arguments{QStringLiteral("--report-only"), QStringLiteral("--languages"), QStringLiteral("ar,en,fr"),
                        QStringLiteral("--widths"),      QStringLiteral("760"),         QStringLiteral("--timeout"),
                        QStringLiteral("60")};
  for (const char* screen : {"/stores/:storeId", "/stores/:storeId/products", "/stores/:storeId/orders",
                             "/stores/:storeId/pos", "/stores/:storeId/productLandingPages", "/stores/:storeId/templates",
                             "/stores/:storeId/shipping_rates", "/stores/:storeId/integrations",
                             "/stores/:storeId/media", "/stores/:storeId/settings"})
    arguments << QStringLiteral("--only") << QString::fromLatin1(screen);
  expectNoFindings(runLayoutAudit(arguments, 1500));
}

// Every route and dialog, narrow, middling and wide, in one run per
// language, so that the three run side by side, and a fourth beside them in
// Arabic in the dark theme.
class LayoutAuditOfEveryScreen : public testing::TestWithParam<const char*> {};

TEST_P(LayoutAuditOfEveryScreen, NarrowMiddlingAndWide) {
  const QString run = QString::fromLatin1(GetParam());
  const bool dark = run == u"ar_dark";
  QStringList arguments{QStringLiteral("--report-only"), QStringLiteral("--languages"), run.left(2),
                        QStringLiteral("--widths"),      QStringLiteral("420,1024,1400"), QStringLiteral("--timeout"),
                        QStringLiteral("60")};
  if (dark) arguments << QStringLiteral("--theme") << QStringLiteral("dark");
  expectNoFindings(runLayoutAudit(arguments, 1500));
}

// The same screens under a font set of the test's own, put in place through
// fontconfig in a folder of its own: only the program's bundled face, for
// every family the screens ask for. Boxes of a fixed height and rows sized to
// one machine's fonts show here; nothing depends on what the machine has.
TEST(LayoutAuditOfEveryScreenInAnotherFontSet, FrenchNarrow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fonts")));
  const QString face = QStringLiteral(QUELVA_SOURCE_DIR "/quelva_ravureda/assets/fonts/alexandria/Alexandria-VariableFont_wght.ttf");
  ASSERT_TRUE(QFile::copy(face, dir.filePath(QStringLiteral("fonts/Alexandria.ttf"))));
  QFile config(dir.filePath(QStringLiteral("fonts.conf")));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                              "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                   .arg(dir.filePath(QStringLiteral("fonts")), dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
  config.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
  environment.remove(QStringLiteral("FONTCONFIG_PATH"));
  expectNoFindings(runLayoutAudit({QStringLiteral("--report-only"), QStringLiteral("--languages"), QStringLiteral("fr"),
                                   QStringLiteral("--widths"), QStringLiteral("420"), QStringLiteral("--timeout"),
                                   QStringLiteral("60")},
                                  1500, environment));
}

INSTANTIATE_TEST_SUITE_P(LayoutAudit, LayoutAuditOfEveryScreen, testing::Values("ar", "en", "fr", "ar_dark"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
