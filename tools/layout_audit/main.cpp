// layout_audit: opens every screen of the back office (every route of the
// route table, every dialog capture_screen names and the later steps of the
// wizards) in Arabic, English and French at the sizes asked for, in one
// window over the platform test double, waits until each has settled, and
// reports one line per finding: text that does not fit, lies under another
// widget or a control floating over it, or reads too faintly against what is
// painted behind it; buttons and tabs narrower than their labels; what faces
// the wrong way in Arabic, Arabic-script interface text in English or French,
// text of another language's tables, raw keys, amounts in no recognised form.
// A route's page is read a view at a time down to its end, so that what
// lies below its first view is seen too. Findings of the allow-list are let
// stand. The last line reads "N findings"; the program exits 1 when N is not
// 0, unless --report-only. --pictures DIR also writes what it saw (the first
// view). The fonts are fontconfig's: FONTCONFIG_FILE sets another font set.
//
//   layout_audit --fixture              # the planted faults, in Arabic
//   layout_audit --widths 420,1024,1400 --languages ar,en,fr --dark '*'
//   layout_audit --languages ar --theme dark   # every screen in the dark theme
//   layout_audit --only '/stores/:storeId/orders*' --languages fr --widths 420

#include "quelva_ravureda/i18n/strings.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "tools/layout_audit/allow_list.h"
#include "tools/layout_audit/audit_checks.h"
#include "tools/layout_audit/audit_fixture.h"
#include "tools/layout_audit/audit_plan.h"
#include "tools/layout_audit/audit_steps.h"
#include "tools/layout_audit/interface_texts.h"
#include "tools/screen_session/offscreen_screen.h"
#include "tools/screen_session/screen_session.h"
#include "tools/screen_session/screen_settle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryFile>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using layout_audit::AuditFinding;
using layout_audit::AuditScope;

struct AuditOptions {
  bool fixture = false;
  QStringList languages;
  QList<int> widths;
  QString theme = QStringLiteral("light");  // the theme every screen is seen in
  std::vector<QRegularExpression> dark;  // screens also seen in the dark theme, in Arabic, at every width
  std::vector<QRegularExpression> only;  // none: every screen
  QString data;
  QString source;
  QString allow;
  bool reportOnly = false;
  bool timings = false;
  QString pictures;  // a folder for a picture of each screen seen, or empty
  int timeoutSeconds = 60;
  quint16 port = 0;  // the double's; 0: one the system picks
};

// The window's height at a width: a telephone held upright, a laptop.
int auditHeight(int width) { return width < 800 ? 860 : 900; }

class AuditReport {
 public:
  explicit AuditReport(const layout_audit::AllowList& allow) : allow_(allow) {}

  void add(std::vector<AuditFinding> findings) {
    for (AuditFinding& finding : findings) {
      // What a dialog leaves in sight of the page under it is the page's
      // finding, told once.
      const QString key = QStringList{finding.kind, finding.language, QString::number(finding.width), finding.widget,
                                      finding.text, finding.widget.isEmpty() ? finding.route : QString()}
                              .join(u'\t');
      if (told_.contains(key)) continue;
      told_.insert(key);
      if (const QString reason = allow_.reasonFor(finding); !reason.isEmpty()) {
        ++allowed_;
        continue;
      }
      std::printf("%s\n", finding.line().toUtf8().constData());
      ++count_;
    }
    std::fflush(stdout);
  }
  [[nodiscard]] int count() const { return count_; }
  void finish() const {
    if (allowed_ > 0) std::printf("%d allowed\n", allowed_);
    std::printf("%d findings\n", count_);
  }

 private:
  const layout_audit::AllowList& allow_;
  QSet<QString> told_;
  int count_ = 0;
  int allowed_ = 0;
};

// A route's page read a view at a time: its largest shown scroll area of
// widgets (the page's own; painted lists load their next page at their end,
// which the list screens' end step sees) moved down a view at a time to its
// end, at most 16 views, each read as the first, then put back. What lies
// below the first view is the merchant's as much as what shows at first (a
// card's title set at the left in Arabic a view down the integrations was
// seen by no run).
void readEveryView(screen_session::ScreenSession& session, const std::function<void()>& read) {
  read();
  QScrollArea* page = nullptr;
  int largest = 0;
  for (QScrollArea* area : session.window().findChildren<QScrollArea*>()) {
    if (!area->isVisible() || area->verticalScrollBar()->maximum() <= 0) continue;
    const int size = area->viewport()->width() * area->viewport()->height();
    if (size > largest) {
      largest = size;
      page = area;
    }
  }
  if (page == nullptr) return;
  const QPointer<QScrollBar> bar = page->verticalScrollBar();
  const int rest = bar->value();
  for (int view = 0; view < 16 && bar && bar->value() < bar->maximum(); ++view) {
    bar->setValue(std::min(bar->maximum(), bar->value() + std::max(1, bar->pageStep())));
    session.settle();
    read();
  }
  if (!bar) return;
  bar->setValue(rest);
  session.settle();
}

// The window as the audit saw it, for a person to look at:
// DIR/<screen>_<language>_<width>.png, the screen's name in letters, digits
// and "-".
void savePicture(QWidget& window, const QString& folder, const QString& screen, const QString& language, int width) {
  static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]+"));
  const QString name = QString(screen).replace(other, QStringLiteral("-")).remove(QRegularExpression(QStringLiteral("^-|-$")));
  const QString path = QDir(folder).filePath(QStringLiteral("%1_%2_%3.png").arg(name, language).arg(width));
  if (!window.grab().save(path, "PNG")) throw std::runtime_error(("cannot write " + path).toStdString());
}

void auditFixture(const layout_audit::InterfaceTexts& texts, AuditReport& report, const AuditOptions& options) {
  screen_session::ScreenSettle settle;
  bool loaded = false;
  [](bool& loaded) -> QCoro::Task<void> {
    co_await ravureda::LocaleSettings::instance().setLocale(ravureda::AppLocale::ar);
    // As the application root gives the program the language's direction.
    ravureda::applyLocaleToApplication(ravureda::AppLocale::ar);
    loaded = true;
  }(loaded);
  const QDeadlineTimer deadline(std::chrono::seconds(options.timeoutSeconds));
  if (!settle.runUntil([&] { return loaded; }, deadline)) throw std::runtime_error("the Arabic texts did not load");
  const std::unique_ptr<QWidget> fixture = layout_audit::buildAuditFixture();
  fixture->show();
  layout_audit::showFixtureSnackBar(*fixture);
  layout_audit::showFixtureColumnsMenu(*fixture);
  settle.settle(*fixture, deadline);
  report.add(layout_audit::auditWindow(*fixture, {QStringLiteral("fixture"), QStringLiteral("ar"), fixture->width(), &texts}));
}

void auditProgram(const layout_audit::InterfaceTexts& texts, AuditReport& report, const AuditOptions& options) {
  screen_session::SessionSetup setup;
  setup.data = options.data;
  setup.locale = options.languages.first();
  setup.size = QSize(options.widths.first(), auditHeight(options.widths.first()));
  setup.aiConsent = true;
  setup.theme = options.theme;
  setup.timeoutSeconds = options.timeoutSeconds;
  setup.port = options.port;
  screen_session::ScreenSession session(setup);
  bool signedIn = true;
  std::vector<layout_audit::AuditScreen> plan = layout_audit::auditPlan();
  if (!options.only.empty())
    std::erase_if(plan, [&](const auto& screen) {
      return std::none_of(options.only.begin(), options.only.end(),
                          [&](const QRegularExpression& glob) { return glob.match(screen.name).hasMatch(); });
    });

  const auto visit = [&](const layout_audit::AuditScreen& screen, const QString& language, QList<int> widths) {
    QElapsedTimer timer;
    timer.start();
    // What the step writes in the sample data goes with it.
    const layout_audit::KeptCollections kept(session.platform(), layout_audit::collectionsWrittenBy(screen.step));
    if (screen.signedOut == signedIn) {
      if (signedIn) session.signOut();
      else session.signIn();
      signedIn = !signedIn;
    }
    // Of two widths, the one the window already has comes first.
    if (widths.size() > 1 && session.size().width() == widths.last()) std::reverse(widths.begin(), widths.end());
    try {
      session.resize(QSize(widths.first(), auditHeight(widths.first())));
      session.open(screen.location);
      if (!screen.dialog.isEmpty()) session.openDialog(screen.dialog, screen.arguments);
      if (!screen.step.isEmpty()) layout_audit::reachStep(session, screen.step);
      for (const int width : widths) {
        if (session.size().width() != width) {
          // A dialog is seen as it opens at each width: one opened wide and
          // then narrowed is another matter (its minimum width of the wide
          // window may hold).
          if (!screen.dialog.isEmpty()) session.closeOverlays();
          session.resize(QSize(width, auditHeight(width)));
          if (!screen.dialog.isEmpty()) session.openDialog(screen.dialog, screen.arguments);
          if (!screen.dialog.isEmpty() && !screen.step.isEmpty()) layout_audit::reachStep(session, screen.step);
        }
        if (!options.pictures.isEmpty()) savePicture(session.window(), options.pictures, screen.name, language, width);
        const auto read = [&] { report.add(layout_audit::auditWindow(session.window(), {screen.name, language, width, &texts})); };
        if (screen.dialog.isEmpty() && screen.step.isEmpty()) readEveryView(session, read);
        else read();
      }
      if (!screen.step.isEmpty()) layout_audit::leaveStep(session, screen.step);
    } catch (const std::exception& e) {
      report.add({{QString::fromLatin1(layout_audit::finding_kind::noScreen), screen.name, language, widths.first(),
                   QString(), QString(), QString::fromUtf8(e.what())}});
    }
    session.closeOverlays();
    if (options.timings)
      std::fprintf(stderr, "%s %s: %lld ms\n", qPrintable(language), qPrintable(screen.name),
                   static_cast<long long>(timer.elapsed()));
  };

  for (const QString& language : options.languages) {
    session.setLocale(language);
    for (const auto& screen : plan) visit(screen, language, options.widths);
  }
  if (!options.dark.empty()) {
    session.setLocale(QStringLiteral("ar"));
    session.setTheme(QStringLiteral("dark"));
    for (const auto& screen : plan) {
      if (std::none_of(options.dark.begin(), options.dark.end(),
                       [&](const QRegularExpression& glob) { return glob.match(screen.name).hasMatch(); }))
        continue;
      layout_audit::AuditScreen dark = screen;
      dark.name += QStringLiteral(" (dark)");
      visit(dark, QStringLiteral("ar"), options.widths);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/layout_audit_XXXXXX.json"));
  screen_session::prepareOffscreenScreen(screens);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("quelva-audit"));
  QCoreApplication::setApplicationName(QStringLiteral("layout_audit"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Checks the layout and texts of every screen over the test double."));
  parser.addHelpOption();
  const QCommandLineOption fixture(QStringLiteral("fixture"), QStringLiteral("Audit the window of planted faults."));
  const QCommandLineOption languages(QStringLiteral("languages"), QStringLiteral("Languages, in turn (ar,en,fr)."),
                                     QStringLiteral("LIST"), QStringLiteral("ar,en,fr"));
  const QCommandLineOption widths(QStringLiteral("widths"), QStringLiteral("Window widths (420,1400)."),
                                  QStringLiteral("LIST"), QStringLiteral("420,1400"));
  const QCommandLineOption dark(QStringLiteral("dark"),
                                QStringLiteral("Screens, by name or GLOB, seen once more in the dark theme, in Arabic."),
                                QStringLiteral("LIST"));
  const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("The theme every screen is seen in (light)."),
                                 QStringLiteral("light|dark"), QStringLiteral("light"));
  const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Only the screens whose name matches GLOB (given again: any of them)."),
                                QStringLiteral("GLOB"));
  const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Folder of the sample data."),
                                QStringLiteral("DIR"), fake_platform::defaultDataDir());
  const QCommandLineOption source(QStringLiteral("source"),
                                  QStringLiteral("The checkout, for the text tables and the enumerations."),
                                  QStringLiteral("DIR"), QStringLiteral(LAYOUT_AUDIT_SOURCE_DIR));
  const QCommandLineOption allow(QStringLiteral("allow"), QStringLiteral("The allow-list file."), QStringLiteral("FILE"));
  const QCommandLineOption reportOnly(QStringLiteral("report-only"),
                                      QStringLiteral("Print the findings but exit 0 whatever they are."));
  const QCommandLineOption timings(QStringLiteral("timings"), QStringLiteral("Print each screen's time on stderr."));
  const QCommandLineOption pictures(QStringLiteral("pictures"),
                                    QStringLiteral("Write a PNG of each screen seen, at each width, into DIR."),
                                    QStringLiteral("DIR"));
  const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds one step may take (60)."),
                                   QStringLiteral("S"), QStringLiteral("60"));
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("The test double's port on 127.0.0.1 (by default one the system picks)."),
                                QStringLiteral("N"));
  parser.addOptions(
      {fixture, languages, widths, theme, dark, only, data, source, allow, reportOnly, timings, pictures, timeout, port});
  parser.process(app);

  AuditOptions options;
  options.fixture = parser.isSet(fixture);
  options.languages = parser.value(languages).split(u',', Qt::SkipEmptyParts);
  for (const QString& width : parser.value(widths).split(u',', Qt::SkipEmptyParts)) options.widths.append(width.toInt());
  options.theme = parser.value(theme);
  for (const QString& glob : parser.value(dark).split(u',', Qt::SkipEmptyParts))
    options.dark.push_back(layout_audit::globPattern(glob));
  for (const QString& glob : parser.values(only)) options.only.push_back(layout_audit::globPattern(glob));
  options.data = parser.value(data);
  options.source = parser.value(source);
  options.allow = parser.isSet(allow) ? parser.value(allow) : options.source + QStringLiteral("/tools/layout_audit/allow_list.txt");
  options.reportOnly = parser.isSet(reportOnly);
  options.timings = parser.isSet(timings);
  options.pictures = parser.value(pictures);
  options.timeoutSeconds = parser.value(timeout).toInt();
  const std::optional<quint16> chosenPort =
      parser.isSet(port) ? screen_session::portArgument(parser.value(port)) : std::optional<quint16>(quint16(0));
  options.port = chosenPort.value_or(0);
  const QStringList known{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")};
  QString problem;
  if (options.languages.isEmpty() ||
      std::any_of(options.languages.begin(), options.languages.end(), [&](const QString& l) { return !known.contains(l); }))
    problem = QStringLiteral("--languages takes ar, en and fr");
  else if (options.widths.isEmpty() || std::any_of(options.widths.begin(), options.widths.end(), [](int w) { return w < 200; }))
    problem = QStringLiteral("--widths takes widths of 200 pixels or more");
  else if (options.theme != u"light" && options.theme != u"dark")
    problem = QStringLiteral("--theme takes light or dark");
  else if (options.timeoutSeconds <= 0)
    problem = QStringLiteral("--timeout must be a number of seconds");
  else if (!chosenPort)
    problem = QStringLiteral("--port must be a port from 1 to 65535");
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "layout_audit: %s\n", qPrintable(problem));
    return 2;
  }

  try {
    const layout_audit::AllowList allowList = layout_audit::AllowList::read(options.allow);
    const layout_audit::InterfaceTexts texts = layout_audit::InterfaceTexts::load(
        options.source + QStringLiteral("/quelva_ravureda/i18n"), options.source);
    AuditReport report(allowList);
    if (options.fixture) auditFixture(texts, report, options);
    else auditProgram(texts, report, options);
    report.finish();
    return report.count() > 0 && !options.reportOnly ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "layout_audit: %s\n", e.what());
    return 2;
  }
}
