#include "tests/support/global_state_guard.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <vector>
#include <utility>

namespace test_support {

namespace {

// What a test shows rather than sets (changedSettings leaves them out);
// constant from the start, for the registrars that run before main.
constexpr QLatin1String kWindowsState("windows on screen");
constexpr QLatin1String kPopupState("popup open");

QString directionName(Qt::LayoutDirection direction) {
  return direction == Qt::RightToLeft ? QStringLiteral("right to left") : QStringLiteral("left to right");
}

// Every colour of every group, as text; the palettes read are kept by that
// text, so that one can be put back as it was.
std::map<QString, QPalette>& palettesRead() {
  static std::map<QString, QPalette> read;
  return read;
}

QString paletteText() {
  const QPalette palette = QGuiApplication::palette();
  QStringList colours;
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      colours.append(palette.color(static_cast<QPalette::ColorGroup>(group), static_cast<QPalette::ColorRole>(role))
                         .name(QColor::HexArgb));
    }
  }
  QString text = colours.join(u' ');
  palettesRead().insert_or_assign(text, palette);
  return text;
}

// A window on screen, as "address class name" (the address tells two windows
// of one class apart).
QString windowText(const QWidget* window) {
  return QStringLiteral("0x%1 %2 %3")
      .arg(reinterpret_cast<quintptr>(window), 0, 16)
      .arg(QString::fromLatin1(window->metaObject()->className()), window->objectName());
}

QStringList windowsShown() {
  QStringList shown;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) shown.append(windowText(window));
  }
  shown.sort();
  return shown;
}

std::vector<GlobalState> applicationStates() {
  return {
      {QStringLiteral("layout direction"), [] { return directionName(QGuiApplication::layoutDirection()); },
       [](const QString& value) {
         QGuiApplication::setLayoutDirection(value == directionName(Qt::RightToLeft) ? Qt::RightToLeft
                                                                                      : Qt::LeftToRight);
       }},
      {QStringLiteral("default locale"), [] { return QLocale().name(); },
       [](const QString& value) { QLocale::setDefault(QLocale(value)); }},
      {QStringLiteral("font"), [] { return QApplication::font().toString(); },
       [](const QString& value) {
         QFont font;
         font.fromString(value);
         QApplication::setFont(font);
       }},
      {QStringLiteral("palette"), paletteText,
       [](const QString& value) {
         const auto read = palettesRead().find(value);
         if (read != palettesRead().end()) QApplication::setPalette(read->second);
       }},
      {QStringLiteral("style"), [] { return QApplication::style()->name(); },
       [](const QString& value) { QApplication::setStyle(value); }},
      {QStringLiteral("style sheet"), [] { return qApp->styleSheet(); },
       [](const QString& value) { qApp->setStyleSheet(value); }},
      {QString(kPopupState),
       [] {
         QWidget* popup = QApplication::activePopupWidget();
         return popup ? windowText(popup) : QString();
       },
       [](const QString&) {
         // Each close hands the popups' grab to the one beneath.
         for (int left = 100; QApplication::activePopupWidget() && left > 0; --left)
           QApplication::activePopupWidget()->close();
       }},
      {QString(kWindowsState), [] { return windowsShown().join(u'\n'); },
       [](const QString& value) {
         const QStringList before = value.split(u'\n', Qt::SkipEmptyParts);
         for (QWidget* window : QApplication::topLevelWidgets()) {
           if (window->isVisible() && !before.contains(windowText(window))) window->close();
         }
       }},
  };
}

std::vector<GlobalState>& states() {
  static std::vector<GlobalState> all = applicationStates();
  return all;
}

// A state left changed fails its test; with QUELVA_GLOBAL_STATE=tell the
// guard only says so on the error output ("[ LEFT     ]"). Either way it
// puts the state back.
bool leaksFail() {
  static const bool fail = qEnvironmentVariable("QUELVA_GLOBAL_STATE") != QLatin1String("tell");
  return fail;
}

// The keepers alive, the oldest first.
std::vector<KeptGlobalStates*>& keepers() {
  static std::vector<KeptGlobalStates*> alive;
  return alive;
}

class GlobalStateGuard final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { atStart_ = readGlobalStates(); }

  // Called once the fixture is gone, while the test's result still takes
  // failures (and before the result printer, which hears of the end last).
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const std::vector<GlobalState>& all = states();
    const QStringList atEnd = readGlobalStates();
    const std::vector<size_t> changed = changedGlobalStates(atStart_);
    for (size_t i : changed) {
      const auto at = static_cast<qsizetype>(i);
      const std::string told = "The test left the application's " + all[i].name.toStdString() +
                               " changed.\n  At its start: " + atStart_.at(at).toStdString() +
                               "\n  At its end: " + atEnd.at(at).toStdString() +
                               "\n(the fixture that changes it puts it back; the guard has put it back)";
      if (leaksFail()) {
        ADD_FAILURE() << told;
      } else {
        std::cerr << "[ LEFT     ] " << test.test_suite_name() << '.' << test.name() << ": " << told << '\n';
      }
    }
    restoreGlobalStates(atStart_, changed);
    atStart_.clear();
    palettesRead().clear();
  }

 private:
  QStringList atStart_;
};

}  // namespace

void registerGlobalState(GlobalState state) { states().push_back(std::move(state)); }

QStringList readGlobalStates() {
  QStringList read;
  for (const GlobalState& state : states()) read.append(state.read());
  return read;
}

std::vector<size_t> changedGlobalStates(const QStringList& atStart) {
  std::vector<size_t> changed;
  const std::vector<GlobalState>& all = states();
  for (size_t i = 0; i < all.size() && i < static_cast<size_t>(atStart.size()); ++i)
    if (all[i].read() != atStart.at(static_cast<qsizetype>(i))) changed.push_back(i);
  return changed;
}

std::vector<size_t> changedSettings(const QStringList& atStart) {
  std::vector<size_t> changed = changedGlobalStates(atStart);
  const std::vector<GlobalState>& all = states();
  std::erase_if(changed, [&](size_t i) { return all[i].name == kWindowsState || all[i].name == kPopupState; });
  return changed;
}

void restoreGlobalStates(const QStringList& atStart, const std::vector<size_t>& changed) {
  if (changed.empty()) return;
  const std::vector<GlobalState>& all = states();
  // The program's own states first: putting one back may set a toolkit
  // state (a language sets its direction), which is then put back after it.
  for (size_t i = std::min(all.size(), static_cast<size_t>(atStart.size())); i-- > 0;) {
    const QString& value = atStart.at(static_cast<qsizetype>(i));
    if (all[i].read() != value) all[i].restore(value);
  }
}

const std::vector<GlobalState>& globalStates() { return states(); }

KeptGlobalStates::KeptGlobalStates() : kept_(readGlobalStates()) { keepers().push_back(this); }

KeptGlobalStates::~KeptGlobalStates() {
  std::vector<KeptGlobalStates*>& alive = keepers();
  const auto self = std::find(alive.begin(), alive.end(), this);
  const auto newer = self == alive.end() ? alive.end() : std::next(self);
  if (newer != alive.end()) {
    (*newer)->kept_ = std::move(kept_);
  } else {
    restoreGlobalStates(kept_, changedSettings(kept_));
  }
  if (self != alive.end()) alive.erase(self);
}

void installGlobalStateGuard() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalStateGuard);
}

}  // namespace test_support
