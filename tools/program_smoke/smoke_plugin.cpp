// The walk of the program's smoke run (scripts/smoke-run): loaded into the
// shipped program as a generic plugin, it waits for each screen as a person
// waits for it and works it with the mouse and the keyboard: the first
// start's language page, the sign-in with the sample account, a store from
// the list, its orders, one product (opened by a link that a second start of
// the program hands over, as a browser would), the language switched to
// Arabic from the profile menu, and the window closed. Each step has a minute;
// a step that does not come prints "smoke: ..." on standard error and ends the
// program with exit code 3.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The first visible widget of that object name in any window.
template <typename T = QWidget>
T* shown(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (T* widget : top->findChildren<T*>(name))
      if (widget->isVisible()) return widget;
  }
  return nullptr;
}

// The visible entry of the store's navigation named `key`.
QAbstractButton* navigationEntry(const QString& key) {
  QWidget* sidebar = shown(QStringLiteral("navigationSidebar"));
  if (sidebar == nullptr) sidebar = shown(QStringLiteral("bottomNavigationBar"));
  if (sidebar == nullptr) return nullptr;
  for (QAbstractButton* button : sidebar->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->property("entryKey").toString() == key) return button;
  return nullptr;
}

QMainWindow* mainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<QMainWindow*>(top); window && window->isVisible()) return window;
  return nullptr;
}

void typeInto(QWidget* field, const QString& text) {
  auto* edit = field->findChild<QLineEdit*>();
  if (edit == nullptr) return;
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClicks(edit, text);
}

// One step: done once `reached` holds (it may act on the way, as a person
// acts on what is shown); then `then` acts.
struct Step {
  const char* name;
  std::function<bool()> reached;
  std::function<void()> then;
};

class SmokeWalk final : public QObject {
 public:
  SmokeWalk() {
    steps_ = {
        {"the language page",
         [] { return shown<QAbstractButton>(QStringLiteral("languageCard_en")) != nullptr; },
         [] { QTest::mouseClick(shown<QAbstractButton>(QStringLiteral("languageCard_en")), Qt::LeftButton); }},
        {"the sign-in form in English",
         [] {
           return shown(QStringLiteral("signin_form")) != nullptr &&
                  shown(QStringLiteral("languageCard_en")) == nullptr &&
                  QGuiApplication::layoutDirection() == Qt::LeftToRight;
         },
         [] {
           QWidget* form = shown(QStringLiteral("signin_form"));
           typeInto(form->findChild<QWidget*>(QStringLiteral("formField_email")), QStringLiteral("merchant@example.dz"));
           typeInto(form->findChild<QWidget*>(QStringLiteral("formField_password")),
                    QStringLiteral("sample-merchant-2026"));
           QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("signinButton")), Qt::LeftButton);
         }},
        {"the stores list",
         [] { return shown(QStringLiteral("storeCard_sto_atlas01")) != nullptr; },
         [] { QTest::mouseClick(shown(QStringLiteral("storeCard_sto_atlas01")), Qt::LeftButton, {}, QPoint(60, 20)); }},
        {"the store's navigation",
         [] { return navigationEntry(QStringLiteral("orders")) != nullptr; },
         [] { QTest::mouseClick(navigationEntry(QStringLiteral("orders")), Qt::LeftButton); }},
        {"the store's orders, listed",
         [] {
           QWidget* add = shown(QStringLiteral("ordersAddButton"));
           if (add == nullptr) return false;
           for (QAbstractItemView* list : add->window()->findChildren<QAbstractItemView*>())
             if (list->isVisible() && list->model() && list->model()->rowCount() > 0) return true;
           return false;
         },
         [] {
           // A link to one product, as a browser hands it to the program.
           QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
           environment.remove(QStringLiteral("QT_QPA_GENERIC_PLUGINS"));
           QProcess link;
           link.setProcessEnvironment(environment);
           link.setProgram(QCoreApplication::applicationFilePath());
           link.setArguments({QStringLiteral("quelva://app.quelva.dz/stores/sto_atlas01/products/prd_001")});
           link.startDetached();
         }},
        {"the product, read",
         [] {
           QWidget* price = shown(QStringLiteral("formField_price"));
           auto* edit = price ? price->findChild<QLineEdit*>() : nullptr;
           return edit && !edit->text().isEmpty();
         },
         [] { QTest::mouseClick(shown<QAbstractButton>(QStringLiteral("profileAvatar")), Qt::LeftButton); }},
        {"the profile menu's languages",
         [] { return shown<QAbstractButton>(QStringLiteral("language_ar")) != nullptr; },
         [] { QTest::mouseClick(shown<QAbstractButton>(QStringLiteral("language_ar")), Qt::LeftButton); }},
        {"the window in Arabic",
         [] { return QGuiApplication::layoutDirection() == Qt::RightToLeft && shown(QStringLiteral("formField_price")); },
         [] { mainWindow()->close(); }},
    };
    connect(&poll_, &QTimer::timeout, this, [this] { advance(); });
    poll_.start(100);
  }

 private:
  void advance() {
    if (next_ >= steps_.size()) return;
    if (!started_) {
      stepTimer_.start();
      started_ = true;
    }
    const Step& step = steps_[next_];
    if (!step.reached()) {
      if (stepTimer_.elapsed() > 60000) {
        std::fprintf(stderr, "smoke: %s did not come within a minute\n", step.name);
        std::fflush(stderr);
        poll_.stop();
        QCoreApplication::exit(3);
      }
      return;
    }
    std::fprintf(stdout, "smoke: %s (%.1f s)\n", step.name, stepTimer_.elapsed() / 1000.0);
    std::fflush(stdout);
    ++next_;
    stepTimer_.start();
    step.then();
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool started_ = false;
  QElapsedTimer stepTimer_;
  QTimer poll_;
};

}  // namespace

class SmokePlugin final : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "program_smoke.json")

 public:
  QObject* create(const QString&, const QString&) override { return new SmokeWalk; }
};

#include "smoke_plugin.moc"
