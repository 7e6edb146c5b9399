/*
 * Shows an avatar button whose click toggles a menu built once, in the constructor. Rows for
 * language, theme and zoom do not change the display themselves: they add an event to the settings
 * holder, and its stateChanged signal brings the new state back through renderSettings. Without a
 * settings holder that whole section is left out and the profile, feedback and sign-out rows
 * remain. Each worded row registers a closure that reads the translations again when the language
 * changes.
 */
#include "quelva_ravureda/src/stores/views/widgets/profile_icon_button.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_app_feedback.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

const Translations& profileTexts() { return LocaleSettings::instance().currentTranslations(); }

// The row has no parent until a layout takes it. The text given here is only the first wording;
// callers register their own closure for later languages.
QToolButton* profileMenuRow(const QString& text, LineIcon icon, const QString& name) {
  auto* row = new QToolButton;
  row->setObjectName(name);
  row->setText(text);
  row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  row->setAutoRaise(true);
  row->setIcon(lineIcon(icon, currentTheme().colorScheme.primary, 20));
  row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->setMinimumHeight(40);
  row->setCursor(Qt::PointingHandCursor);
  return row;
}

QFrame* profileDivider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  return line;
}

// Every enumerator returns inside the switch; the empty string answers only a value outside the
// enum.
QString themeModeText(ThemeMode mode) {
  const auto& theme = profileTexts().appBarActions().theme();
  switch (mode) {
    case ThemeMode::light: return theme.light();
    case ThemeMode::dark: return theme.dark();
    case ThemeMode::system: return theme.system();
  }
  return {};
}

}  // namespace

// A step past a limit lands on it: 1.45 + 0.1 gives 1.5, not 1.55.
double zoomAfterStep(double zoom, double step) { return std::clamp(zoom + step, kMinZoom, kMaxZoom); }
// Four steps down from 1.0 end at about 0.6000000000000001, which is above 0.6 but not above
// 0.6001, so the button is disabled there.
bool canDecreaseZoom(double zoom) { return zoom > 0.6001; }
bool canIncreaseZoom(double zoom) { return zoom < 1.4999; }
// Rounds instead of truncating: 1.15 * 100 falls just under 115 in binary and would otherwise read
// 114%.
QString zoomPercentText(double zoom) { return QString::number(std::lround(zoom * 100)) + u'%'; }

// The context is held by reference and read again on clicks, so it must outlive this widget. The
// controller is made in the initialiser list because the avatar, the menu and its rows all use it.
ProfileIconButton::ProfileIconButton(StoreShellContext& context, QWidget* parent)
    : QWidget(parent), context_(context), controller_(new MenuController(this)) {
  setObjectName(QStringLiteral("profileIconButton"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  const Theme theme = currentTheme();
  auto* avatar = new QToolButton;
  avatar->setObjectName(QStringLiteral("profileAvatar"));
  avatar->setFixedSize(40, 40);
  avatar->setIcon(lineIcon(LineIcon::store, theme.colorScheme.primary, 20));
  QColor ring = theme.colorScheme.primary;
  ring.setAlphaF(0.2);
  // HexArgb keeps the alpha of 0.2 in the style sheet; the default form of name() would drop it
  // and draw a solid ring. A radius of 20 on a 40-pixel button makes it a circle.
  avatar->setStyleSheet(QStringLiteral("QToolButton#profileAvatar { border: 2px solid %1; border-radius: 20px; "
                                       "background: transparent; }")
                            .arg(ring.name(QColor::HexArgb)));
  avatar->setCursor(Qt::PointingHandCursor);
  // The user's own photo, when there is one, covers the icon inside the ring.
  if (const std::optional<QString> photo = context_.userPhotoUrl ? context_.userPhotoUrl() : std::nullopt) {
    // Placed at (3, 3), a 34-pixel picture is centred in the button, 3 + 34 + 3 = 40, and stays
    // inside the 2-pixel ring.
    auto* picture = new RemotePicture(*photo, 34, 17, nullptr, avatar);
    picture->setObjectName(QStringLiteral("profilePhoto"));
    // Lets clicks on the photo reach the avatar below, whose clicked signal opens the menu.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->move(3, 3);
  }
  connect(avatar, &QToolButton::clicked, controller_, &MenuController::toggle);
  // buildMenu creates the zoom buttons and the theme row, so it has to run before renderSettings
  // can fill them.
  layout->addWidget(new Menu(avatar, buildMenu(), controller_, MenuAlignment::bottomRight));
  if (context_.settings) connect(context_.settings, &BlocBase::stateChanged, this, &ProfileIconButton::renderSettings);
  // The signal reports only later changes; this call shows the state that already holds.
  renderSettings();
}

QToolButton* ProfileIconButton::zoomOutButton() const { return zoomOut_; }
QToolButton* ProfileIconButton::zoomInButton() const { return zoomIn_; }
QToolButton* ProfileIconButton::zoomResetButton() const { return zoomReset_; }

QWidget* ProfileIconButton::buildMenu() {
  // Used for the first wording only. The closures call profileTexts() again instead of keeping
  // this reference, so they read the language current at that time.
  const auto& texts = profileTexts();
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("profileMenu"));
  content->setMinimumWidth(240);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(2);
  QPointer<ProfileIconButton> self(this);

  // When this block is skipped the zoom and theme pointers stay null, which the getters pass on
  // and renderSettings tests for.
  if (context_.settings) {
    SettingsBloc* settings = context_.settings;
    auto* languageHeader = profileMenuRow(texts.appBarActions().language().language(), LineIcon::infoOutline,
                                          QStringLiteral("languageMenu"));
    onLanguageChange(languageHeader, [languageHeader] {
      languageHeader->setText(profileTexts().appBarActions().language().language());
    });
    column->addWidget(languageHeader);
    struct Choice {
      const char* code;
      QString flag;
      QString name;
    };
    const auto& languages = texts.appBarActions().language();
    const Choice choices[] = {{"ar", QStringLiteral("🇵🇸"), languages.arabic()},
                              {"en", QStringLiteral("🇺🇸"), languages.english()},
                              {"fr", QStringLiteral("🇫🇷"), languages.french()}};
    for (const Choice& choice : choices) {
      auto* row = profileMenuRow(choice.flag + QStringLiteral("  ") + choice.name, LineIcon::check,
                                 QStringLiteral("language_") + QString::fromLatin1(choice.code));
      // Removes the icon that profileMenuRow requires and sets.
      row->setIcon(QIcon());
      row->setContentsMargins(24, 0, 0, 0);
      const QString code = QString::fromLatin1(choice.code);
      // Captures copies of the flag and code, because `choices` is gone when the language changes.
      // A code other than ar or en is named as French, so a further language needs its own case
      // here as well as an entry in the array.
      onLanguageChange(row, [row, flag = choice.flag, code] {
        const auto& now = profileTexts().appBarActions().language();
        const QString name = code == u"ar" ? now.arabic() : code == u"en" ? now.english() : now.french();
        row->setText(flag + QStringLiteral("  ") + name);
      });
      connect(row, &QToolButton::clicked, this, [this, settings, code] {
        controller_->close();
        // After the frame in which the menu closes: the language switch
        // rebuilds every view.
        QTimer::singleShot(0, settings, [settings, code] { settings->add(settings_event::SetLocale{code}); });
      });
      column->addWidget(row);
    }
    // Created empty: renderSettings writes the name of the current mode into it.
    themeLabel_ = profileMenuRow(QString(), LineIcon::infoOutline, QStringLiteral("themeMenu"));
    column->addWidget(themeLabel_);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) {
      auto* row = profileMenuRow(themeModeText(mode), LineIcon::check, QStringLiteral("theme_") + themeModeName(mode));
      onLanguageChange(row, [row, mode] { row->setText(themeModeText(mode)); });
      row->setIcon(QIcon());
      connect(row, &QToolButton::clicked, this, [this, settings, mode] {
        controller_->close();
        // The event carries a seed colour along with the mode; all three rows send the same one.
        settings->add(settings_event::ThemeEvent{mode, kSeedColor});
      });
      column->addWidget(row);
    }
    auto* zoomRow = new QHBoxLayout;
    zoomRow->setContentsMargins(12, 0, 12, 4);
    zoomOut_ = new QToolButton;
    zoomOut_->setObjectName(QStringLiteral("zoomOut"));
    zoomOut_->setText(QStringLiteral("−"));
    zoomOut_->setToolTip(texts.appBarActions().zoom().decreaseZoom());
    zoomReset_ = new QToolButton;
    zoomReset_->setObjectName(QStringLiteral("zoomReset"));
    zoomReset_->setAutoRaise(true);
    zoomReset_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    zoomIn_ = new QToolButton;
    zoomIn_->setObjectName(QStringLiteral("zoomIn"));
    zoomIn_->setText(QStringLiteral("+"));
    zoomIn_->setToolTip(texts.appBarActions().zoom().increaseZoom());
    // One closure serves both tooltips. It also calls renderSettings because the theme row shows a
    // translated mode name and has no language closure of its own.
    onLanguageChange(zoomIn_, [this] {
      zoomOut_->setToolTip(profileTexts().appBarActions().zoom().decreaseZoom());
      zoomIn_->setToolTip(profileTexts().appBarActions().zoom().increaseZoom());
      renderSettings();
    });
    // The zoom controls leave the menu open.
    connect(zoomOut_, &QToolButton::clicked, this, [settings] {
      // The zoom is read at the click, not when the menu is built, so each step starts from the
      // holder's present state: 1.0 gives 0.9.
      settings->add(settings_event::ZoomChanged{zoomAfterStep(settings->state().zoom(), -0.1)});
    });
    connect(zoomIn_, &QToolButton::clicked, this, [settings] {
      settings->add(settings_event::ZoomChanged{zoomAfterStep(settings->state().zoom(), 0.1)});
    });
    connect(zoomReset_, &QToolButton::clicked, this, [settings] { settings->add(settings_event::ZoomChanged{1.0}); });
    zoomRow->addWidget(zoomOut_);
    // The stretch gives the percentage all the spare width and keeps the two step buttons at the
    // ends.
    zoomRow->addWidget(zoomReset_, 1);
    zoomRow->addWidget(zoomIn_);
    column->addLayout(zoomRow);
    column->addWidget(profileDivider());
  }

  auto* profile = profileMenuRow(texts.appBarActions().profile(), LineIcon::store, QStringLiteral("profileEntry"));
  onLanguageChange(profile, [profile] { profile->setText(profileTexts().appBarActions().profile()); });
  connect(profile, &QToolButton::clicked, this, [this] {
    // Closes the menu before the new screen is pushed, so it is not left open over it.
    controller_->close();
    context_.router.push(QStringLiteral("/profile"));
  });
  column->addWidget(profile);
  auto* feedback = profileMenuRow(texts.appBarActions().feedback(), LineIcon::feedback, QStringLiteral("feedbackEntry"));
  onLanguageChange(feedback, [feedback] { feedback->setText(profileTexts().appBarActions().feedback()); });
  connect(feedback, &QToolButton::clicked, this, [this] {
    controller_->close();
    // The callback is optional; without one the click only closes the menu. window() is asked at
    // the click, when the button sits in its final window.
    if (context_.showFeedback) context_.showFeedback(window());
  });
  column->addWidget(feedback);
  column->addWidget(profileDivider());
  auto* signOut = profileMenuRow(texts.app().auth().user().signOut(), LineIcon::lock, QStringLiteral("signOutEntry"));
  onLanguageChange(signOut, [signOut] { signOut->setText(profileTexts().app().auth().user().signOut()); });
  // The confirmation opens over the menu, which stays.
  connect(signOut, &QToolButton::clicked, this, [this] {
    if (context_.confirmSignOut) context_.confirmSignOut(window());
  });
  column->addWidget(signOut);
  return content;
}

// Runs at construction, on each stateChanged and after a language change, and only copies the
// state into the widgets, adding no event, so it cannot set off a loop. At a zoom of 1.5 it
// disables the plus button, leaves minus enabled and shows 150%.
void ProfileIconButton::renderSettings() {
  if (!context_.settings) return;
  const SettingsState& state = context_.settings->state();
  const double zoom = state.zoom();
  // These are QPointers, which turn null when the menu's widgets are destroyed, so a late state
  // change finds nothing to update.
  if (zoomOut_) zoomOut_->setEnabled(canDecreaseZoom(zoom));
  if (zoomIn_) zoomIn_->setEnabled(canIncreaseZoom(zoom));
  if (zoomReset_) zoomReset_->setText(zoomPercentText(zoom));
  if (themeLabel_) themeLabel_->setText(themeModeText(state.themeMode()));
}

}  // namespace ravureda

#include "moc_profile_icon_button.cpp"
