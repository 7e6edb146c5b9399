#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"

#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPainter>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// The page background over the switch, its opacity rising to 1 at the half
// of the transition and falling back to 0 at its end.
class SetupTransitionVeil final : public QWidget {
 public:
  SetupTransitionVeil(AnimationController& transition, QWidget* parent) : QWidget(parent), transition_(transition) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double value = transition_.value();
    const double opacity = value < 0.5 ? value * 2 : (1 - value) * 2;
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setOpacity(opacity);
    painter.fillRect(rect(), palette().color(QPalette::Window));
  }

 private:
  AnimationController& transition_;
};

}  // namespace

FirstTimeSetupWrapper::FirstTimeSetupWrapper(QWidget* child, SettingsBloc& settings, PreferencesStore& preferences,
                                             QWidget* parent)
    : QWidget(parent), settings_(settings), preferences_(preferences), child_(child) {
  setObjectName(QStringLiteral("firstTimeSetupWrapper"));
  pages_ = new QStackedLayout(this);
  pages_->setContentsMargins(0, 0, 0, 0);
  loadingPage_ = new QWidget(this);
  loadingPage_->setObjectName(QStringLiteral("firstTimeSetupLoading"));
  auto* centre = new QVBoxLayout(loadingPage_);
  auto* spinner = new QProgressBar(loadingPage_);
  spinner->setRange(0, 0);  // busy
  spinner->setTextVisible(false);
  spinner->setFixedSize(UiScale::instance().size(120, 4));
  centre->addWidget(spinner, 0, Qt::AlignCenter);
  pages_->addWidget(loadingPage_);
  child_->setParent(this);
  pages_->addWidget(child_);
  pages_->setCurrentWidget(loadingPage_);
  transition_ = new AnimationController(350ms, this);
  veil_ = new SetupTransitionVeil(*transition_, this);
  veil_->hide();
  connect(transition_, &AnimationController::valueChanged, this, [this](double value) {
    if (value >= 0.5 && next_) {
      pages_->setCurrentWidget(next_);
      next_ = nullptr;
      veil_->raise();
    }
    veil_->update();
  });
  connect(transition_, &AnimationController::finished, this, [this] {
    if (next_) pages_->setCurrentWidget(std::exchange(next_, nullptr));
    veil_->hide();
  });
  // The store answers at once, so the first frame already shows the page
  // the choice leads to; the loading page stands only until then.
  load();
}

void FirstTimeSetupWrapper::load() {
  seen_ = preferences_.get(first_time_setup_preferences::kHasSeenLanguageSelection).value_or(false);
  loading_ = false;
  // The first page comes in without a transition; the switch from the
  // language page to the content fades.
  if (seen_) {
    pages_->setCurrentWidget(child_);
  } else {
    languagePage_ = new FirstTimeLanguageDialog(settings_, preferences_, [this] { showSeen(); }, this);
    pages_->addWidget(languagePage_);
    pages_->setCurrentWidget(languagePage_);
  }
  // Said after the constructor, so that whoever made the wrapper can hear it.
  QTimer::singleShot(0, this, &FirstTimeSetupWrapper::ready);
}

void FirstTimeSetupWrapper::showSeen() {
  seen_ = true;
  switchTo(child_);
  if (languagePage_) {
    // Gone with its greeting's timers once the content has come in.
    connect(transition_, &AnimationController::finished, languagePage_, &QObject::deleteLater);
    languagePage_ = nullptr;
  }
}

bool FirstTimeSetupWrapper::isSwitching() const { return next_ != nullptr || transition_->isAnimating(); }

void FirstTimeSetupWrapper::switchTo(QWidget* next) {
  next_ = next;
  veil_->setGeometry(rect());
  veil_->show();
  veil_->raise();
  transition_->setValue(0);
  transition_->forward();
}

void FirstTimeSetupWrapper::resizeEvent(QResizeEvent* event) {
  veil_->setGeometry(rect());
  QWidget::resizeEvent(event);
}

}  // namespace ravureda

#include "moc_first_time_setup_wrapper.cpp"
