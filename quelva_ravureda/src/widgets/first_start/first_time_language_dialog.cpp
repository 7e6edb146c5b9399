#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"

#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/widgets/first_start/typing_greeting_widget.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_bands.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Fades a card in that holds still while it comes in: drawn once into a
// picture, which each frame lays down at the opacity of the moment (an
// opacity effect draws the card and its labels again at every frame). What
// changes the card's look draws it anew.
class EntranceFadeEffect final : public QGraphicsEffect {
 public:
  explicit EntranceFadeEffect(QWidget* widget) : QGraphicsEffect(widget) { widget->installEventFilter(this); }

  void setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
  }

 protected:
  void draw(QPainter* painter) override {
    if (opacity_ <= 0) return;
    if (opacity_ >= 1) {
      drawSource(painter);
      return;
    }
    if (picture_.isNull()) picture_ = sourcePixmap(Qt::LogicalCoordinates, &offset_, QGraphicsEffect::NoPad);
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    painter->drawPixmap(offset_, picture_);
    painter->restore();
  }
  void sourceChanged(ChangeFlags) override { picture_ = QPixmap(); }
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Resize:
      case QEvent::LanguageChange:
      case QEvent::LayoutDirectionChange:
      case QEvent::PaletteChange:
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::EnabledChange:
        picture_ = QPixmap();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  double opacity_ = 0;
  QPixmap picture_;
  QPoint offset_;
};

// The part [begin, end] of the page's entrance, eased out cubically.
double entranceShare(const AnimationController& entrance, double begin, double end) {
  const double t = std::clamp((entrance.value() - begin) / (end - begin), 0.0, 1.0);
  return easeOutCubicCurve().valueForProgress(t);
}

// Fades `card` in over the part [begin, end] of the page's entrance; the
// effect goes once the entrance has ended.
void fadeInDuring(AnimationController& entrance, QWidget* card, double begin, double end) {
  auto* effect = new EntranceFadeEffect(card);
  card->setGraphicsEffect(effect);
  QObject::connect(&entrance, &AnimationController::valueChanged, effect,
                   [&entrance, effect, begin, end] { effect->setOpacity(entranceShare(entrance, begin, end)); });
  QObject::connect(&entrance, &AnimationController::finished, card, [card] { card->setGraphicsEffect(nullptr); });
}

// A frosted card: flag, the language's own name over its English name, and
// a chevron towards the reading direction.
class LanguageOptionCard final : public QAbstractButton {
 public:
  LanguageOptionCard(const FirstTimeLanguage& language, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("languageCard_") + language.code);
    setCursor(Qt::PointingHandCursor);
    const UiScale& scale = UiScale::instance();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(scale.px(16), scale.px(12), scale.px(16), scale.px(12));
    row->setSpacing(scale.px(16));
    // Straight from the emoji font (the text font lacks flags, and looking
    // for another font that has them goes through every font installed),
    // drawn once: the cards' entrance paints them at every frame.
    auto* flag = new QLabel(this);
    flag->setPixmap(emojiPicture(language.flag, scale.px(24)));
    flag->setAccessibleName(language.flag);
    row->addWidget(flag);
    auto* names = new QVBoxLayout;
    names->setSpacing(scale.px(2));
    auto* native = new QLabel(language.nativeName, this);
    QFont titleFont = font();
    titleFont.setPixelSize(scale.px(16));
    titleFont.setWeight(QFont::DemiBold);
    native->setFont(titleFont);
    names->addWidget(native);
    auto* english = new QLabel(language.englishName, this);
    QFont bodyFont = font();
    bodyFont.setPixelSize(scale.px(12));
    english->setFont(bodyFont);
    english->setForegroundRole(QPalette::PlaceholderText);
    names->addWidget(english);
    row->addLayout(names, 1);
    // Room for the chevron that paintEvent draws.
    row->addSpacing(scale.px(16));
    for (QLabel* label : {flag, native, english}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    names_ = {native, english};
    alignNames();
    setMinimumHeight(scale.px(72));
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LayoutDirectionChange) alignNames();
    QAbstractButton::changeEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = UiScale::instance().px(19);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    // Frosted: the card colour, partly see-through, lighter under the mouse.
    QColor fill = palette().color(QPalette::Base);
    fill.setAlphaF(underMouse() || isDown() ? 0.95f : 0.8f);
    paintInLineBands(painter, box, [&] { painter.fillPath(path, fill); });
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.12f);
    painter.setPen(QPen(edge, 1));
    paintInLineBands(painter, box, [&] { painter.drawPath(path); });
    // The chevron, at the end of the row.
    const double size = UiScale::instance().px(8);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? UiScale::instance().px(20) : width() - UiScale::instance().px(20);
    const double y = height() / 2.0;
    const double dx = rtl ? size / 2 : -size / 2;
    QColor chevron = palette().color(QPalette::PlaceholderText);
    painter.setPen(QPen(chevron, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{{x + dx, y - size / 2}, {x, y}, {x + dx, y + size / 2}});
  }
  void enterEvent(QEnterEvent* event) override {
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }

 private:
  // Both names at the start of the row, whatever the script of each: a
  // Latin name would otherwise sit on the left of a right-to-left page.
  void alignNames() {
    for (QLabel* label : names_) label->setAlignment(startSide(*this) | Qt::AlignVCenter);
  }

  std::array<QLabel*, 2> names_{};
};

}  // namespace

const std::vector<FirstTimeLanguage>& firstTimeLanguages() {
  static const std::vector<FirstTimeLanguage> languages{
      {QStringLiteral("ar"), QStringLiteral("🇵🇸"), QStringLiteral("العربية"), QStringLiteral("Arabic")},
      {QStringLiteral("en"), QStringLiteral("🇺🇸"), QStringLiteral("English"), QStringLiteral("English")},
      {QStringLiteral("fr"), QStringLiteral("🇫🇷"), QStringLiteral("Français"), QStringLiteral("French")},
  };
  return languages;
}

const QStringList& firstTimeGreetings() {
  static const QStringList greetings{
      QStringLiteral("مرحباً"),         QStringLiteral("Hello"),
      QStringLiteral("Bonjour"),        QStringLiteral("السلامُ عَليكم"),
      QStringLiteral("How'r ya?"),      QStringLiteral("Comment ça va?"),
      QStringLiteral("صافا فراري"),     QStringLiteral("How's it going?"),
      QStringLiteral("Mais c'est bien?"), QStringLiteral("واش راك تستنى"),
      QStringLiteral("What's up?"),     QStringLiteral("Qu'est-ce que c'est?"),
      QStringLiteral("موجود"),          QStringLiteral("What's up?"),
      QStringLiteral("Qu'est-ce que c'est?"),
  };
  return greetings;
}

FirstTimeLanguageDialog::FirstTimeLanguageDialog(SettingsBloc& settings, PreferencesStore& preferences,
                                                 std::function<void()> onCompleted, QWidget* parent)
    : QWidget(parent), settings_(settings), preferences_(preferences), onCompleted_(std::move(onCompleted)) {
  setObjectName(QStringLiteral("firstTimeLanguageDialog"));
  setAutoFillBackground(true);
  const UiScale& scale = UiScale::instance();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);
  auto* body = new QWidget(scroll);
  body->setAutoFillBackground(false);
  scroll->setWidget(body);
  scroll->viewport()->setAutoFillBackground(false);
  auto* centre = new QVBoxLayout(body);
  centre->setContentsMargins(scale.px(24), scale.px(24), scale.px(24), scale.px(24));
  centre->addStretch(1);
  auto* content = new QWidget(body);
  content->setMaximumWidth(scale.px(400));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  greeting_ = new TypingGreetingWidget(firstTimeGreetings(), content);
  column->addWidget(greeting_);
  column->addSpacing(scale.px(24));
  for (const FirstTimeLanguage& language : firstTimeLanguages()) {
    auto* card = new LanguageOptionCard(language, content);
    connect(card, &QAbstractButton::clicked, this, [this, code = language.code] { choose(code); });
    column->addWidget(card);
    column->addSpacing(scale.px(12));
    cards_.push_back(card);
  }
  // Up to 400 wide, centred: the stretches take the rest.
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(content, 100);
  row->addStretch(1);
  centre->addLayout(row);
  centre->addStretch(1);

  // The entrance (740 ms): the greeting over its first 680 ms, then the
  // cards one after another, 70 ms apart, 240 ms each.
  auto* entrance = new AnimationController(740ms, this);
  constexpr double kTotal = 740;
  // The greeting types while it fades in: it paints itself at the
  // entrance's opacity.
  greeting_->setEntranceOpacity(0);
  connect(entrance, &AnimationController::valueChanged, greeting_,
          [entrance, greeting = greeting_] { greeting->setEntranceOpacity(entranceShare(*entrance, 0, 680 / kTotal)); });
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    const double start = (360 + 70 * static_cast<double>(i)) / kTotal;
    fadeInDuring(*entrance, cards_[i], std::min(start, 1.0), std::min(start + 240 / kTotal, 1.0));
  }
  entrance->forward();
}

QAbstractButton* FirstTimeLanguageDialog::languageCard(const QString& code) const {
  const auto& languages = firstTimeLanguages();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].code == code) return cards_[i];
  }
  return nullptr;
}

void FirstTimeLanguageDialog::choose(const QString& code) {
  settings_.add(settings_event::SetLocale{code});
  preferences_.set(first_time_setup_preferences::kHasSeenLanguageSelection, true);
  // The language is switched all the same; the page comes again next start.
  // The application outlives this page, which the completion may delete.
  preferences_.onWriteFailure(QCoreApplication::instance(), [](const QString& reason) {
    qCWarning(lcApp).noquote() << QStringLiteral("[ERROR] ") + reason;
  });
  // Later, so that the completion may delete this page.
  QTimer::singleShot(0, this, [this] {
    if (onCompleted_) onCompleted_();
  });
}

}  // namespace ravureda

#include "moc_first_time_language_dialog.cpp"
