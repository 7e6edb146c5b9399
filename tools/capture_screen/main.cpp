// capture_screen: writes a PNG of one route of the back office as a merchant
// sees it. It starts the platform test double in this process with its
// sample data, signs in as the sample merchant, opens the route in the real
// application root at the given size, locale and theme, waits until the
// route has settled (its data and pictures have come, the event loop is
// quiet, nothing moves) and the window has painted, and saves the window.
//
//   capture_screen --route /stores/sto_atlas01 --size 1400x900 --locale ar --theme light --out shot.png
//   capture_screen --first-start --locale ar --out language.png
//   capture_screen --signed-out --route /auth --locale en --out signin.png
//   capture_screen --route /stores/sto_sahel02 --dialog yalidine-send:ord_0118 --locale en --out send.png
//   capture_screen --route /stores/sto_sahel02 --dialog yalidine-bulk:ord_0118,ord_0115,ord_0111 --out bulk.png
//   capture_screen --route /stores/sto_atlas01 --dialog record-audio:stopped --size 400x800 --out record.png
//   capture_screen --route /stores/sto_atlas01/media --dialog media-picker-browse --out picker.png
//   capture_screen --route /stores/sto_atlas01/products/prd_001 --dialog product-modifiers --out modifiers.png
//   capture_screen --route /stores/sto_atlas01 --dialog offer-form:prd_001 --out offer.png
//   capture_screen --route /stores/sto_sahel02/orders --row-menu 1 --out menu.png
//   capture_screen --store sto_sahel02 --route /tools/imageGen --ai-consent --out studio.png
//   capture_screen --route /stores/sto_atlas01/analytics --fail POST:/v1/actions/analytics/:name:500 --out failed.png
//   capture_screen --route /stores/sto_sahel02/orders --press smartFilterMenuButton,submenu_shippingState --out wilayas.png
//
// Exits 0 with the PNG written; 1 with the reason on stderr when the route
// does not exist or fails to load; 2 on bad arguments.

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/app/app_root.h"
#include "quelva_ravureda/src/core/first_paint_watch.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/router/router.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "tools/screen_session/offscreen_screen.h"
#include "tools/screen_session/screen_session.h"
#include "tools/screen_session/screen_settle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using screen_session::ScreenSession;
using screen_session::SessionFailure;

struct CaptureOptions {
  screen_session::SessionSetup setup;
  QString route;
  QString store;
  QString out;
  // Over the route's store: its onboarding, opened as the merchant opens it by hand.
  bool onboarding = false;
  // A dialog over the settled route: its name and what follows the colon.
  QString dialog;
  QStringList dialogArguments;
  // The image editor over the settled route, on a drawn sample picture.
  bool imageEditor = false;
  // With the frosted action bar and the AI prompt bar in place of its own bars.
  bool imageEditorBars = false;
  // Orders of the orders screen to select.
  QStringList select;
  // A row's menu to press, and an entry of it.
  int rowMenu = 0;
  QString rowMenuEntry;
  // The object names of the buttons and menu entries to press, in turn.
  QStringList press;
  // A widget, by object name, scrolled into view in its scroll area last.
  QString show;
  // Requests the double answers with an error status instead: a screen's
  // failure states as a merchant meets them.
  struct Failure {
    QByteArray method;
    QString pattern;
    int status = 500;
  };
  QList<Failure> failures;
};

// A --fail argument, METHOD:PATH[:STATUS] (PATH may hold ":name" segments;
// the status, from 400 to 599, is the last part when it is a number).
std::optional<CaptureOptions::Failure> failureArgument(const QString& text) {
  const qsizetype colon = text.indexOf(u':');
  if (colon <= 0) return std::nullopt;
  CaptureOptions::Failure failure;
  failure.method = text.left(colon).toUpper().toLatin1();
  QString path = text.mid(colon + 1);
  const qsizetype last = path.lastIndexOf(u':');
  bool number = false;
  const int status = last > 0 ? path.mid(last + 1).toInt(&number) : 0;
  if (number) {
    if (status < 400 || status > 599) return std::nullopt;
    failure.status = status;
    path.truncate(last);
  }
  if (!path.startsWith(u'/')) return std::nullopt;
  failure.pattern = path;
  return failure;
}

// A --size argument, WIDTHxHEIGHT, or none.
std::optional<QSize> sizeArgument(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
  const auto match = form.match(text);
  if (!match.hasMatch()) return std::nullopt;
  return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// The image is of one colour: nothing was drawn.
bool isBlank(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) {
      if (image.pixel(x, y) != first) return false;
    }
  }
  return true;
}

int capture(const CaptureOptions& options) {
  ScreenSession session(options.setup);
  for (const CaptureOptions::Failure& failure : options.failures)
    session.platform().overrideRoute(
        failure.method, failure.pattern,
        fake_platform::Override::reply(failure.status, fake_platform::Json{{"message", "The server failed."}}));
  if (!options.store.isEmpty()) session.useStore(options.store);
  if (options.setup.firstStart) {
    session.showFirstStart();
  } else {
    session.open(options.route);
    if (options.onboarding) session.openOnboarding();
  }
  if (!options.dialog.isEmpty()) session.openDialog(options.dialog, options.dialogArguments);
  if (options.imageEditor) session.openImageEditor(options.imageEditorBars);
  if (!options.select.isEmpty()) session.selectOrders(options.select);
  if (options.rowMenu > 0) session.pressRowMenu(options.rowMenu, options.rowMenuEntry);
  for (const QString& name : options.press) session.press(name);
  if (!options.show.isEmpty()) session.show(options.show);

  QWidget& window = session.window();
  bool painted = false;
  window.update();
  // The editor's canvas is opaque and covers the window: only it has anything
  // left to paint after an update of the window.
  if (auto* editor = window.findChild<ravureda::ImageEditorPage*>()) editor->canvas()->update();
  ravureda::FirstPaintWatch::afterFirstPaint(&session.root(), [&] { painted = true; });
  if (!session.settler().runUntil([&] { return painted; }, session.deadline()))
    throw SessionFailure("the window was not painted");

  QImage shot = session.root().grab().toImage();
  if (shot.isNull() || isBlank(shot)) throw SessionFailure("the window painted nothing");
  // Open menus are windows of their own: drawn over the picture where they
  // stand, a submenu over the menu it opened from.
  {
    QList<std::pair<int, QMenu*>> menus;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(widget);
      if (!menu || !menu->isVisible()) continue;
      int depth = 0;
      for (QWidget* up = menu->parentWidget(); up; up = up->parentWidget()) depth += qobject_cast<QMenu*>(up) ? 1 : 0;
      menus.append({depth, menu});
    }
    std::stable_sort(menus.begin(), menus.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QPainter over(&shot);
    for (const auto& [depth, menu] : menus) over.drawPixmap(session.root().mapFromGlobal(menu->pos()), menu->grab());
  }
  if (!shot.save(options.out, "PNG")) throw SessionFailure("cannot write " + options.out.toStdString());
  std::printf("%s: %s at %dx%d, %s, %s\n", qPrintable(options.out),
              options.setup.firstStart ? "first-start page" : qPrintable(session.router().currentMatch().uri()),
              options.setup.size.width(), options.setup.size.height(),
              qPrintable(ravureda::languageCode(ravureda::LocaleSettings::instance().currentLocale())),
              qPrintable(options.setup.theme));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryFile screens(QDir::tempPath() + QStringLiteral("/capture_screen_XXXXXX.json"));
  // The screen is the window's size, read before the application starts
  // (and read again, and checked, with the other options below).
  QSize screenSize(1400, 900);
  for (int i = 1; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    QString value;
    if (argument == u"--size" && i + 1 < argc) value = QString::fromLocal8Bit(argv[i + 1]);
    else if (argument.startsWith(u"--size=")) value = argument.mid(7);
    if (const std::optional<QSize> given = sizeArgument(value)) screenSize = *given;
  }
  screen_session::prepareOffscreenScreen(screens, screenSize);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("quelva-capture"));
  QCoreApplication::setApplicationName(QStringLiteral("capture_screen"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Writes a PNG of one route of the back office over the test double."));
  parser.addHelpOption();
  const QCommandLineOption route(QStringLiteral("route"), QStringLiteral("Location to open, e.g. /stores/sto_atlas01."),
                                 QStringLiteral("PATH"));
  const QCommandLineOption store(QStringLiteral("store"),
                                 QStringLiteral("The store to open first, for routes outside /stores/<id>."),
                                 QStringLiteral("ID"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size WIDTHxHEIGHT (1400x900)."),
                                QStringLiteral("WxH"), QStringLiteral("1400x900"));
  const QCommandLineOption localeOption(QStringLiteral("locale"), QStringLiteral("ar, en or fr (ar)."),
                                        QStringLiteral("CODE"), QStringLiteral("ar"));
  const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("light or dark (light)."),
                                 QStringLiteral("MODE"), QStringLiteral("light"));
  const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write."), QStringLiteral("FILE"));
  const QCommandLineOption firstStart(QStringLiteral("first-start"),
                                      QStringLiteral("Capture the first-start language page instead of a route."));
  const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Folder of the sample data."),
                                QStringLiteral("DIR"), fake_platform::defaultDataDir());
  const QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Seconds to wait at most (60)."),
                                   QStringLiteral("S"), QStringLiteral("60"));
  const QCommandLineOption port(QStringLiteral("port"),
                                QStringLiteral("The test double's port on 127.0.0.1 (by default one the system picks)."),
                                QStringLiteral("N"));
  const QCommandLineOption signedOut(QStringLiteral("signed-out"),
                                     QStringLiteral("Open the route with nobody signed in."));
  const QCommandLineOption dialog(QStringLiteral("dialog"),
                                  QStringLiteral("A dialog over the route, NAME[:ARGUMENTS] with NAME one of ") +
                                      ScreenSession::dialogNames().join(QStringLiteral(", ")) +
                                      QStringLiteral(" (the carrier dialogs take ORDER_ID[,...], record-audio a state, "
                                                     "the product dialogs :error, the modifier and variants dialogs a "
                                                     "product id)"),
                                  QStringLiteral("NAME:ARGS"));
  const QCommandLineOption imageEditor(QStringLiteral("image-editor"),
                                       QStringLiteral("Open the image editor over the route on a sample picture "
                                                      "(--press imageEditorTool_paint and the like opens its tools)."));
  const QCommandLineOption imageEditorBars(
      QStringLiteral("image-editor-bars"),
      QStringLiteral("With --image-editor: the frosted action bar and the AI prompt bar over it "
                     "(--press imageEditorAction_paint and the like opens its tools)."));
  const QCommandLineOption aiConsent(QStringLiteral("ai-consent"),
                                     QStringLiteral("Store the consent to the AI tools' outside service first, so "
                                                    "that gated AI routes open without the question."));
  const QCommandLineOption onboarding(QStringLiteral("onboarding"),
                                      QStringLiteral("Open the route store's onboarding over the route."));
  const QCommandLineOption select(QStringLiteral("select"),
                                  QStringLiteral("Orders of the orders screen to select, ID[,ID...]."),
                                  QStringLiteral("IDS"));
  const QCommandLineOption rowMenu(QStringLiteral("row-menu"),
                                   QStringLiteral("Press the row menu (\u22EE) of row N of the painted lists and cards "
                                                  "(from 1, top to bottom), then, when given, its entry ENTRY: an "
                                                  "object name, the entry's text or its number from 1."),
                                   QStringLiteral("N[:ENTRY]"));
  const QCommandLineOption press(QStringLiteral("press"),
                                 QStringLiteral("Buttons, menu entries or other widgets (tapped at their centre) to press in turn, by object name, NAME[,NAME...]."),
                                 QStringLiteral("NAMES"));
  const QCommandLineOption show(QStringLiteral("show"),
                                QStringLiteral("A widget to scroll into view before the picture, by object name."),
                                QStringLiteral("NAME"));
  const QCommandLineOption fail(QStringLiteral("fail"),
                                QStringLiteral("Requests the test double answers with an error instead, "
                                               "METHOD:PATH[:STATUS] (500 by default; PATH may hold :name segments); "
                                               "may be given more than once."),
                                QStringLiteral("METHOD:PATH[:STATUS]"));
  parser.addOptions({route, store, size, localeOption, theme, out, firstStart, signedOut, onboarding, aiConsent, data,
                     timeout, port, dialog, select, rowMenu, press, show, imageEditor, imageEditorBars, fail});
  parser.process(app);

  CaptureOptions options;
  options.route = parser.value(route);
  options.store = parser.value(store);
  options.out = parser.value(out);
  options.setup.locale = parser.value(localeOption);
  options.setup.theme = parser.value(theme);
  options.setup.data = parser.value(data);
  options.setup.firstStart = parser.isSet(firstStart);
  options.setup.signedOut = parser.isSet(signedOut);
  options.setup.aiConsent = parser.isSet(aiConsent);
  options.setup.timeoutSeconds = parser.value(timeout).toInt();
  options.onboarding = parser.isSet(onboarding);
  options.imageEditor = parser.isSet(imageEditor);
  options.imageEditorBars = parser.isSet(imageEditorBars);
  options.select = parser.value(select).split(u',', Qt::SkipEmptyParts);
  options.press = parser.value(press).split(u',', Qt::SkipEmptyParts);
  options.show = parser.value(show);
  if (parser.isSet(dialog)) {
    const QString value = parser.value(dialog);
    const qsizetype colon = value.indexOf(u':');
    options.dialog = colon < 0 ? value : value.left(colon);
    if (colon >= 0) options.dialogArguments = value.mid(colon + 1).split(u',', Qt::SkipEmptyParts);
  }
  QString problem;
  if (parser.isSet(port)) {
    const std::optional<quint16> chosen = screen_session::portArgument(parser.value(port));
    if (chosen) {
      options.setup.port = *chosen;
    } else {
      problem = QStringLiteral("--port must be a port from 1 to 65535");
    }
  }
  for (const QString& value : parser.values(fail)) {
    const std::optional<CaptureOptions::Failure> failure = failureArgument(value);
    if (!failure) {
      if (problem.isEmpty()) problem = QStringLiteral("--fail must read METHOD:PATH[:STATUS] with a status from 400 to 599");
      continue;
    }
    options.failures.append(*failure);
  }
  if (!problem.isEmpty()) {
    // The port's or a failure's own problem stands.
  } else if (parser.isSet(rowMenu)) {
    const QString value = parser.value(rowMenu);
    const qsizetype colon = value.indexOf(u':');
    bool number = false;
    options.rowMenu = (colon < 0 ? value : value.left(colon)).toInt(&number);
    if (colon >= 0) options.rowMenuEntry = value.mid(colon + 1);
    if (!number || options.rowMenu < 1) problem = QStringLiteral("--row-menu must read N[:ENTRY] with N from 1");
  }
  static const QRegularExpression storeRoute(QStringLiteral("^/stores/([^/?#]+)"));
  const std::optional<QSize> windowSize = sizeArgument(parser.value(size));
  const auto routeStore = storeRoute.match(options.route);
  if (!problem.isEmpty()) {
    // The row menu's own problem stands.
  } else if (options.out.isEmpty()) {
    problem = QStringLiteral("--out is required");
  } else if (!options.setup.firstStart && !options.route.startsWith(u'/')) {
    problem = QStringLiteral("--route must start with /");
  } else if (!windowSize) {
    problem = QStringLiteral("--size must read WIDTHxHEIGHT");
  } else if (!QStringList{QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")}.contains(options.setup.locale)) {
    problem = QStringLiteral("--locale must be ar, en or fr");
  } else if (options.setup.theme != u"light" && options.setup.theme != u"dark") {
    problem = QStringLiteral("--theme must be light or dark");
  } else if (options.setup.timeoutSeconds <= 0) {
    problem = QStringLiteral("--timeout must be a number of seconds");
  } else if (!options.store.isEmpty() && routeStore.hasMatch() && routeStore.captured(1) != options.store) {
    problem = QStringLiteral("--store names another store than the route");
  } else if (!options.store.isEmpty() && options.setup.signedOut) {
    problem = QStringLiteral("--store needs somebody signed in");
  } else if (!options.dialog.isEmpty()) {
    problem = ScreenSession::dialogProblem(options.dialog, options.dialogArguments);
  }
  if (!problem.isEmpty()) {
    std::fprintf(stderr, "capture_screen: %s\n", qPrintable(problem));
    return 2;
  }
  options.setup.size = *windowSize;

  try {
    return capture(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "capture_screen: %s\n", e.what());
    return 1;
  }
}
