// Every route of the route table (at the layout audit's sample locations)
// follows a resize of the window in place: opened at 1400, resized to 420,
// back to 1400 and then to 1800, each state shows the texts at the places
// the same route opened fresh at that width shows them; and switched from
// French to Arabic while it shows, it shows the texts of the route opened
// fresh in Arabic at their places; and so does every dialog the layout
// audit opens over its route. What the window
// paints is read as the developer tools read it (every run of text drawn,
// with its box in the window), so texts that rows and cards draw themselves
// count as much as labels.

#include "quelva_ravureda/src/status/app_status_bar.h"
#include "tools/layout_audit/audit_plan.h"
#include "timing/test_clock.h"
#include "tools/screen_session/paint_record.h"
#include "tests/tools/test_screen_session.h"
#include "tools/screen_session/screen_session.h"
#include "tools/screen_session/screen_settle.h"

#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

constexpr int kHeight = 900;
// A box drawn within this many pixels of the other counts as the same place.
constexpr double kSlack = 2.0;

// One run of text as shown: its words and its box in the window.
struct ShownText {
  QString text;
  QRectF rect;
  QRectF widget;  // the box of the widget that drew it, in the window
};

bool insideStatusBar(const QWidget* widget) {
  // The status bar counts the realtime messages as they come.
  for (const QWidget* at = widget; at; at = at->parentWidget())
    if (qobject_cast<const ravureda::AppStatusBar*>(at)) return true;
  return false;
}

// The runs of text that can be seen in the window: drawn inside their clip
// and the window, outside the status bar, in the order of their places.
std::vector<ShownText> shownTexts(QWidget& window) {
  const screen_session::PaintRecord record = screen_session::recordPaint(window);
  const QRectF bounds(QPointF(0, 0), QSizeF(window.size()));
  std::vector<ShownText> shown;
  for (const screen_session::PaintedText& painted : record.texts) {
    if (!painted.widget || insideStatusBar(painted.widget)) continue;
    const QString text = painted.text.trimmed();
    if (text.isEmpty()) continue;
    const QRectF seen = painted.rect.intersected(painted.clip).intersected(bounds);
    if (seen.width() < 1 || seen.height() < 1) continue;
    const QRectF widget(QPointF(painted.widget->mapTo(&window, QPoint(0, 0))), QSizeF(painted.widget->size()));
    shown.push_back({text, painted.rect, widget});
  }
  std::sort(shown.begin(), shown.end(), [](const ShownText& a, const ShownText& b) {
    if (a.text != b.text) return a.text < b.text;
    if (a.rect.top() != b.rect.top()) return a.rect.top() < b.rect.top();
    return a.rect.left() < b.rect.left();
  });
  return shown;
}

bool samePlace(const QRectF& a, const QRectF& b) {
  return std::abs(a.left() - b.left()) <= kSlack && std::abs(a.top() - b.top()) <= kSlack &&
         std::abs(a.width() - b.width()) <= kSlack && std::abs(a.height() - b.height()) <= kSlack;
}

QString describe(const ShownText& shown) {
  const QRect box = shown.rect.toAlignedRect();
  return QStringLiteral("\"%1\" at %2,%3 %4x%5")
      .arg(shown.text.left(60))
      .arg(box.x())
      .arg(box.y())
      .arg(box.width())
      .arg(box.height());
}

// Pairs the runs of `a` with runs of `b` of the same text at the same place;
// true for each run of `a` that found one.
std::vector<bool> pairedRuns(const std::vector<ShownText>& a, const std::vector<ShownText>& b,
                             std::vector<bool>* pairedInB = nullptr) {
  std::vector<bool> paired(a.size(), false);
  std::vector<bool> taken(b.size(), false);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size() && !paired[i]; ++j) {
      if (taken[j] || b[j].text != a[i].text || !samePlace(b[j].rect, a[i].rect)) continue;
      paired[i] = taken[j] = true;
    }
  }
  if (pairedInB) *pairedInB = std::move(taken);
  return paired;
}

// The texts of a window as it stands, and the places where they do not
// stand still: a text drawn differently by two looks at the same screen is
// no part of its layout (a hint whose words come in turn, a slug drawn by
// chance for a new product), and the widget that drew it is left out of the
// comparison, in both windows.
struct Observed {
  std::vector<ShownText> texts;
  std::vector<QRectF> unstable;
};

Observed bothLooks(const std::vector<ShownText>& first, const std::vector<ShownText>& second,
                   std::vector<QRectF> unstable = {}) {
  std::vector<bool> pairedInSecond;
  const std::vector<bool> paired = pairedRuns(first, second, &pairedInSecond);
  Observed observed;
  for (size_t i = 0; i < first.size(); ++i) {
    if (paired[i]) observed.texts.push_back(first[i]);
    else unstable.push_back(first[i].widget);
  }
  for (size_t j = 0; j < second.size(); ++j)
    if (!pairedInSecond[j]) unstable.push_back(second[j].widget);
  observed.unstable = std::move(unstable);
  return observed;
}

// What differs between the resized window and the fresh one: the texts only
// one of them shows, or shows elsewhere.
QStringList differences(const Observed& resized, const Observed& fresh) {
  const auto unstable = [&](const QRectF& rect) {
    const auto overlaps = [&rect](const QRectF& place) { return place.intersects(rect); };
    return std::any_of(fresh.unstable.begin(), fresh.unstable.end(), overlaps) ||
           std::any_of(resized.unstable.begin(), resized.unstable.end(), overlaps);
  };
  std::vector<bool> pairedInFresh;
  const std::vector<bool> paired = pairedRuns(resized.texts, fresh.texts, &pairedInFresh);
  QStringList onlyResized;
  for (size_t i = 0; i < resized.texts.size(); ++i)
    if (!paired[i] && !unstable(resized.texts[i].rect))
      onlyResized.append(QStringLiteral("resized: ") + describe(resized.texts[i]));
  QStringList onlyFresh;
  for (size_t j = 0; j < fresh.texts.size(); ++j)
    if (!pairedInFresh[j] && !unstable(fresh.texts[j].rect))
      onlyFresh.append(QStringLiteral("fresh:   ") + describe(fresh.texts[j]));
  return onlyResized + onlyFresh;
}

// The routes the layout audit opens, without its dialogs.
std::vector<layout_audit::AuditScreen> routeScreens() {
  std::vector<layout_audit::AuditScreen> routes;
  for (const layout_audit::AuditScreen& screen : layout_audit::auditPlan())
    if (screen.dialog.isEmpty() && screen.step.isEmpty()) routes.push_back(screen);
  return routes;
}

class RouteResize : public ::testing::TestWithParam<layout_audit::AuditScreen> {
 protected:
  static void SetUpTestSuite() {
    screen_session::SessionSetup setup;
    setup.data = QStringLiteral(QUELVA_SOURCE_DIR "/testing/fake_platform/data");
    setup.locale = QStringLiteral("en");
    setup.size = QSize(1400, kHeight);
    setup.aiConsent = true;
    session_ = std::make_unique<tools_test::ScreenSession>(setup);
    clock().holdWallTime(true);
  }
  static void TearDownTestSuite() { session_.reset(); }

  static screen_session::ScreenSession& session() { return *session_; }
  static timing::TestClock& clock() { return dynamic_cast<timing::TestClock&>(session().settler().clock()); }

  // Another screen than the route's, none of whose pages lies beneath it.
  static QString elsewhere(const layout_audit::AuditScreen& screen) {
    if (screen.signedOut)
      return screen.location == u"/auth" ? QStringLiteral("/auth?form=signup") : QStringLiteral("/auth");
    if (screen.location.startsWith(QStringLiteral("/stores/"))) return QStringLiteral("/profile");
    return screen.location == u"/profile" ? QStringLiteral("/stores") : QStringLiteral("/profile");
  }

  // The route opened anew at `width`, from another screen.
  static void openedAt(const layout_audit::AuditScreen& screen, int width) {
    session().open(elsewhere(screen));
    session().resize(QSize(width, kHeight));
    session().open(screen.location);
  }
  // The window looked at twice, the program's clock moved on between the
  // looks by a time that no animation of it takes a whole number of turns in.
  static Observed observe() {
    const std::vector<ShownText> first = shownTexts(session().window());
    clock().advance(std::chrono::milliseconds(1730));
    session().settle();
    return bothLooks(first, shownTexts(session().window()));
  }
  // The route opened anew at `width` and looked at.
  static Observed freshAt(const layout_audit::AuditScreen& screen, int width) {
    openedAt(screen, width);
    return observe();
  }
  // Two fresh opens as one: what they draw differently is no part of the
  // layout.
  static Observed bothOpens(const Observed& first, const Observed& second) {
    std::vector<QRectF> unstable = first.unstable;
    unstable.insert(unstable.end(), second.unstable.begin(), second.unstable.end());
    return bothLooks(first.texts, second.texts, std::move(unstable));
  }

  // The program's calendar stands at the double's time of day while the
  // route is compared with itself: the opens and settles move the program's
  // time on by a minute or more, and an age ("17 d ago") or a day group
  // read from it must not turn between the looks. At the double's time,
  // what it stamps as now reads as just now. The merchant is signed in or
  // out as the route asks.
  static void standFor(const layout_audit::AuditScreen& screen) {
    clock().setWallTime(std::chrono::system_clock::now());
    if (screen.signedOut == signedIn_) {
      if (signedIn_) session().signOut();
      else session().signIn();
      signedIn_ = !signedIn_;
    }
  }

  static std::unique_ptr<tools_test::ScreenSession> session_;
  static inline bool signedIn_ = true;
};

std::unique_ptr<tools_test::ScreenSession> RouteResize::session_;

TEST_P(RouteResize, FollowsAResizeInPlaceAsTheRouteOpenedAtThatWidth) {
  const layout_audit::AuditScreen& screen = GetParam();
  standFor(screen);
  try {
    // The window opened anew at 1400 is the first fresh look at that width
    // as well as where the resizes start.
    std::map<int, Observed> fresh;
    fresh[1400] = freshAt(screen, 1400);
    std::map<int, Observed> resized;
    for (const int width : {420, 1400, 1800}) {
      session().resize(QSize(width, kHeight));
      resized[width] = observe();
    }
    for (const int width : {1800, 420, 1400}) {
      SCOPED_TRACE(width);
      if (!fresh.contains(width)) fresh[width] = freshAt(screen, width);
      QStringList differ = differences(resized[width], fresh[width]);
      // A second open anew can only take texts out of the comparison (those
      // that two opens draw differently, such as a slug drawn by chance), so
      // it is needed only where the first one differs.
      if (!differ.isEmpty()) differ = differences(resized[width], bothOpens(fresh[width], freshAt(screen, width)));
      EXPECT_TRUE(differ.isEmpty()) << screen.location.toStdString() << " at " << width << ", resized from 1400 by way of "
                                    << (width == 420 ? "nothing" : width == 1400 ? "420" : "420 and 1400") << ":\n"
                                    << differ.join(u'\n').toStdString();
    }
  } catch (const screen_session::SessionFailure& failure) {
    ADD_FAILURE() << screen.location.toStdString() << ": " << failure.what();
  }
}

}  // namespace

namespace layout_audit {
// Names the route in gtest's messages, rather than the bytes of the record.
void PrintTo(const AuditScreen& screen, std::ostream* out) { *out << screen.location.toStdString(); }
}  // namespace layout_audit

namespace {

std::string routeName(const ::testing::TestParamInfo<layout_audit::AuditScreen>& info) {
  QString name = info.param.name;
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
  return QString::number(info.index).rightJustified(2, u'0').toStdString() + name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, RouteResize, ::testing::ValuesIn(routeScreens()), routeName);

// The same routes switched from French to Arabic while they show (as the
// settings switch it): each shows the texts at the places the route opened
// afresh in Arabic shows them, so a text built once in the old language, or
// an error kept already worded, is a difference. A suite of its own, so that
// CTest runs it beside the resizes.
// The language switches' suites: their session is in English between cases.
class LanguageSwitchSuite : public RouteResize {
 protected:
  void TearDown() override {
    try {
      session().setLocale(QStringLiteral("en"));
    } catch (const screen_session::SessionFailure& failure) {
      ADD_FAILURE() << "the session did not come back to English: " << failure.what();
    }
  }
};

class RouteLanguageSwitch : public LanguageSwitchSuite {};

// Routes that do not follow a switch yet, each with what stays behind: their
// case expects the differences and fails once they are gone, so that a
// mended route leaves the list.
const QList<std::pair<QString, const char*>> kRoutesNotFollowingYet = {};

const char* notFollowingYet(const QString& location) {
  for (const auto& [route, why] : kRoutesNotFollowingYet)
    if (route == location) return why;
  return nullptr;
}

TEST_P(RouteLanguageSwitch, FollowsASwitchFromFrenchToArabicAsTheRouteOpenedInArabic) {
  const layout_audit::AuditScreen& screen = GetParam();
  standFor(screen);
  try {
    session().setLocale(QStringLiteral("fr"));
    openedAt(screen, 1400);
    (void)observe();
    session().setLocale(QStringLiteral("ar"));
    const Observed switched = observe();
    const Observed fresh = freshAt(screen, 1400);
    QStringList differ = differences(switched, fresh);
    if (!differ.isEmpty()) differ = differences(switched, bothOpens(fresh, freshAt(screen, 1400)));
    if (const char* why = notFollowingYet(screen.location)) {
      EXPECT_FALSE(differ.isEmpty()) << screen.location.toStdString() << " follows the switch now (" << why
                                     << "): to leave the list of routes not following yet";
      return;
    }
    EXPECT_TRUE(differ.isEmpty()) << screen.location.toStdString() << ", switched from French to Arabic:\n"
                                  << differ.join(u'\n').toStdString();
  } catch (const screen_session::SessionFailure& failure) {
    ADD_FAILURE() << screen.location.toStdString() << ": " << failure.what();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, RouteLanguageSwitch, ::testing::ValuesIn(routeScreens()), routeName);

// The dialogs the layout audit opens over their routes.
std::vector<layout_audit::AuditScreen> dialogScreens() {
  std::vector<layout_audit::AuditScreen> dialogs;
  for (const layout_audit::AuditScreen& screen : layout_audit::auditPlan())
    if (!screen.dialog.isEmpty() && screen.step.isEmpty()) dialogs.push_back(screen);
  return dialogs;
}

// The same switch with each dialog open over its route: the dialog, and the
// route behind it, show the texts of the dialog opened afresh in Arabic.
class DialogLanguageSwitch : public LanguageSwitchSuite {
 protected:

  // The dialog opened anew over its route, from another screen; closed
  // again by closeOverlays.
  static void openDialogAt(const layout_audit::AuditScreen& screen) {
    openedAt(screen, 1400);
    session().openDialog(screen.dialog, screen.arguments);
  }
};

// Dialogs that do not follow a switch yet (the language can change under an
// open dialog when it follows the system's), by the audit's names, each
// group with what stays behind: their case expects the differences and
// fails once they are gone, so that a mended dialog leaves the list.
struct DialogsNotFollowingYet {
  QStringList names;
  const char* why;
};
const QList<DialogsNotFollowingYet> kDialogsNotFollowingYet = {};

const char* dialogNotFollowingYet(const QString& name) {
  for (const DialogsNotFollowingYet& group : kDialogsNotFollowingYet)
    for (const QString& listed : group.names)
      if (name == listed || name.endsWith(u'/' + listed)) return group.why;
  return nullptr;
}

TEST_P(DialogLanguageSwitch, FollowsASwitchFromFrenchToArabicAsTheDialogOpenedInArabic) {
  const layout_audit::AuditScreen& screen = GetParam();
  standFor(screen);
  try {
    session().setLocale(QStringLiteral("fr"));
    openDialogAt(screen);
    (void)observe();
    session().setLocale(QStringLiteral("ar"));
    const Observed switched = observe();
    session().closeOverlays();
    openDialogAt(screen);
    const Observed fresh = observe();
    QStringList differ = differences(switched, fresh);
    if (!differ.isEmpty()) {
      session().closeOverlays();
      openDialogAt(screen);
      differ = differences(switched, bothOpens(fresh, observe()));
    }
    if (const char* why = dialogNotFollowingYet(screen.name)) {
      EXPECT_FALSE(differ.isEmpty()) << screen.name.toStdString() << " follows the switch now (" << why
                                     << "): to leave the list of dialogs not following yet";
    } else {
      EXPECT_TRUE(differ.isEmpty()) << screen.name.toStdString() << ", switched from French to Arabic:\n"
                                    << differ.join(u'\n').toStdString();
    }
  } catch (const screen_session::SessionFailure& failure) {
    ADD_FAILURE() << screen.name.toStdString() << ": " << failure.what();
  }
  session().closeOverlays();
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogLanguageSwitch, ::testing::ValuesIn(dialogScreens()), routeName);

}  // namespace
