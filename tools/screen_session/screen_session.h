#pragma once
// The back office in one window for the developer tools (capture_screen, the
// layout audit): the platform test double started in this process with its
// sample data, the sample merchant signed in through the users repository,
// the real application root in a window offscreen. Routes, dialogs, presses
// and changes of language, theme and size are made on it in turn, each
// followed by a settle (screen_settle.h), so that one process can visit
// screen after screen in the same window. Sessions follow one another in
// one process too (a test program run whole): each binds the process's
// platform client to its own double, and leaves a fresh, uninitialised one
// when it ends.

#include <QDeadlineTimer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class QWidget;

namespace fake_platform {
class FakePlatform;
}

namespace ravureda {
class AppRoot;
class ReravuzaStoresBloc;
class Router;
}  // namespace ravureda

namespace screen_session {

class ScreenSettle;

// A step that cannot be taken: the reason, for the tool to report.
struct SessionFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct SessionSetup {
  QString data;  // the double's sample data folder
  QString locale = QStringLiteral("ar");
  QString theme = QStringLiteral("light");
  QSize size{1400, 900};
  // Nobody signed in: the sign-in screen and its guards.
  bool signedOut = false;
  // The first-start language page instead of a route.
  bool firstStart = false;
  // The merchant agreed to the AI tools' outside service before.
  bool aiConsent = false;
  // Bounds every step.
  int timeoutSeconds = 60;
  // The double's port on 127.0.0.1; 0: one the system picks.
  quint16 port = 0;
};

// The port of a --port argument (1 to 65535), or none.
[[nodiscard]] std::optional<quint16> portArgument(const QString& text);

class ScreenSession {
 public:
  // Starts the double, signs in, builds and shows the window; throws
  // SessionFailure when any of it fails.
  explicit ScreenSession(const SessionSetup& setup);
  ~ScreenSession();
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  // The top-level window and the application root in it.
  [[nodiscard]] QWidget& window();
  [[nodiscard]] ravureda::AppRoot& root();
  [[nodiscard]] fake_platform::FakePlatform& platform();
  [[nodiscard]] ravureda::ReravuzaStoresBloc& stores();
  [[nodiscard]] ravureda::Router& router();
  [[nodiscard]] ScreenSettle& settler();
  // A deadline of the setup's timeout from now.
  [[nodiscard]] QDeadlineTimer deadline() const;

  // Makes `storeId` the current store, as read again from the double.
  void useStore(const QString& storeId);
  // Opens `location` (its store first, when it lies under /stores/<id>) and
  // waits until the screen has settled. Fails with the reason when the
  // location matches no route or its page does not load.
  void open(const QString& location);
  // The first-start language page, its greeting typed out.
  void showFirstStart();
  // Settles the screen as it stands; false when it kept moving.
  bool settle();

  void setLocale(const QString& code);
  void setTheme(const QString& mode);
  void resize(QSize size);
  [[nodiscard]] QSize size() const;

  void signOut();
  void signIn();

  // Every name that openDialog takes, for help texts.
  [[nodiscard]] static QStringList dialogNames();
  // Why `name` with `arguments` is no dialog that openDialog can open; empty
  // when it is one.
  [[nodiscard]] static QString dialogProblem(const QString& name, const QStringList& arguments);
  // Opens the dialog over the settled route and settles it.
  void openDialog(const QString& name, const QStringList& arguments);
  // The route store's onboarding, as the merchant opens it by hand.
  void openOnboarding();
  // The image editor over the route on a sample picture; with `bars`, the
  // frosted action bar and the AI prompt bar in place of its own bars, and the
  // sticker library on its sticker page, as the image field opens it.
  void openImageEditor(bool bars);
  // Selects those orders of the orders screen.
  void selectOrders(const QStringList& ids);
  // Presses the shown button, menu entry or other widget of that object
  // name (see pressNamed), then settles.
  void press(const QString& name);
  // Presses the row menu ("⋮") of row `row` (from 1, top to bottom, as
  // drawn) of the painted lists and cards of the screen, then, when `entry`
  // is given, the entry of that object name, text or number (from 1) of the
  // menu it opened; settles after each.
  void pressRowMenu(int row, const QString& entry);
  // Scrolls the shown widget of that object name into view.
  void show(const QString& name);
  // Closes what was opened over the route since it opened (dialogs, panels,
  // menus, the image editor) and undoes what opening them changed in the
  // store holder and the remote configuration.
  void closeOverlays();

 private:
  struct Parts;
  void navigate(const QString& location);
  const std::unique_ptr<Parts> parts_;
};

}  // namespace screen_session
