#include "quelva_ravureda/src/auth/auth_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/signup_form.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& authViewTexts() { return LocaleSettings::instance().currentTranslations(); }

// The column is narrower on small windows.
int columnWidthFor(int windowWidth) { return windowWidth < 1280 ? 350 : 400; }

}  // namespace

void AuthView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window's width decides the column's, then and after every resize.
  column_->setMaximumWidth(UiScale::instance().px(columnWidthFor(window()->width())));
}

AuthForm authFormFromQuery(const QString& form) {
  return form == QLatin1String("signup") ? AuthForm::signup : AuthForm::signin;
}

AuthView::AuthView(AuthBloc& auth, AuthForm mode, AuthViewHooks hooks, QWidget* parent)
    : QWidget(parent), auth_(auth), mode_(mode), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("AuthView"));
  if (hooks_.deletePushToken) hooks_.deletePushToken();
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* page = new QWidget;
  scroll->setWidget(page);
  auto* centre = new QHBoxLayout(page);
  auto* body = new QWidget;
  column_ = body;
  body->setMaximumWidth(scale.px(columnWidthFor(window() ? window()->width() : 0)));
  centre->addStretch(1);
  centre->addWidget(body, 100);
  centre->addStretch(1);
  auto* column = new QVBoxLayout(body);
  column->setSpacing(0);
  column->addStretch(1);

  // The badge.
  auto* badge = new QWidget;
  auto* badgeRow = new QHBoxLayout(badge);
  badgeRow->setContentsMargins(scale.px(12), scale.px(6), scale.px(12), scale.px(6));
  auto* spark = new QuelvaAnimatedLogo;
  spark->setFixedSize(scale.size(28, 28));
  badgeRow->addWidget(spark);
  auto* badgeText = new QLabel;
  badgeText->setTextFormat(Qt::PlainText);
  badgeRow->addWidget(badgeText);
  auto* badgeFrame = new NiceContainer(badge, 1);
  auto* badgeLine = new QHBoxLayout;
  badgeLine->addStretch(1);
  badgeLine->addWidget(badgeFrame);
  badgeLine->addStretch(1);
  column->addLayout(badgeLine);
  column->addSpacing(scale.px(12 + 24));

  // The logo tile.
  auto* tile = new QFrame;
  tile->setObjectName(QStringLiteral("authLogoTile"));
  tile->setFixedSize(scale.size(90, 90));
  tile->setStyleSheet(QStringLiteral("#authLogoTile { background: white; border-radius: %1px; }").arg(scale.px(24)));
  auto* tileLayout = new QVBoxLayout(tile);
  // The logo moves over a ground of the tile's white of its own, opaque and
  // inside the tile's rounded corners: its frames repaint that ground and the
  // logo, never the tile's rounded face and the page beneath it.
  auto* ground = new QWidget;
  ground->setObjectName(QStringLiteral("authLogoGround"));
  ground->setAutoFillBackground(true);
  QPalette white = ground->palette();
  white.setColor(QPalette::Window, Qt::white);
  ground->setPalette(white);
  auto* groundLayout = new QVBoxLayout(ground);
  groundLayout->setContentsMargins(0, 0, 0, 0);
  auto* logo = new QuelvaAnimatedLogo;
  groundLayout->addWidget(logo);
  tileLayout->addWidget(ground);
  auto* tileLine = new QHBoxLayout;
  tileLine->addStretch(1);
  tileLine->addWidget(tile);
  tileLine->addStretch(1);
  column->addLayout(tileLine);
  column->addSpacing(scale.px(24));

  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("authTitle"));
  title->setAlignment(Qt::AlignHCenter);
  title->setFont(scale.font(theme.textTheme.headlineSmall));
  column->addWidget(title);

  if (mode_ == AuthForm::signup) {
    signup_ = new SignupForm(auth_, hooks_.referralRule);
    column->addWidget(signup_);
  } else {
    signin_ = new SigninForm(auth_);
    if (hooks_.addSigninMethods) hooks_.addSigninMethods(*signin_);
    column->addWidget(signin_);
  }
  column->addSpacing(scale.px(30));

  auto* switchRow = new QHBoxLayout;
  switchRow->addStretch(1);
  auto* question = new QLabel;
  question->setObjectName(QStringLiteral("switchModeQuestion"));
  switchRow->addWidget(question);
  auto* other = new QPushButton;
  other->setObjectName(QStringLiteral("switchModeButton"));
  setThemeRole(other, ThemeRole::textButton);
  connect(other, &QPushButton::clicked, this, &AuthView::switchMode);
  switchRow->addWidget(other);
  switchRow->addStretch(1);
  column->addLayout(switchRow);

  // One wrapping line of two links: as buttons side by side, the longer
  // French names were cut at the column's width.
  auto* links = new QLabel;
  links->setObjectName(QStringLiteral("policyLinks"));
  links->setTextFormat(Qt::RichText);
  links->setWordWrap(true);
  links->setAlignment(Qt::AlignHCenter);
  links->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  column->addWidget(links);
  column->addSpacing(scale.px(16));
  column->addStretch(1);
  const auto open = [this](const QString& path) {
    if (!hooks_.openUrl || hooks_.website.isEmpty()) return;
    QUrl url = hooks_.website;
    url.setPath(path);
    hooks_.openUrl(url);
  };
  connect(links, &QLabel::linkActivated, this, [open](const QString& path) {
    if (path == u"/privacy" || path == u"/terms") open(path);
  });

  const bool signup = mode_ == AuthForm::signup;
  bindTexts(this, [=] {
    const auto& auth = authViewTexts().app().auth();
    badgeText->setText(authViewTexts().app().authForm().signin().aiBadge());
    title->setText(signup ? auth.signUp() : auth.signIn());
    question->setText(signup ? auth.alreadyAccount() : auth.dontAccount());
    other->setText(signup ? auth.signIn() : auth.signUp());
  });
  // The links' colour is written into their text: they follow the language
  // and the theme.
  const auto writeLinks = [links] {
    const auto& auth = authViewTexts().app().auth();
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>");
    const QString colour = cssColor(currentTheme().colorScheme.primary);
    links->setText(link.arg(QStringLiteral("/privacy"), colour, auth.privacyPolicy().toHtmlEscaped()) +
                   QStringLiteral(" &nbsp;·&nbsp; ") + link.arg(QStringLiteral("/terms"), colour, auth.termsUse().toHtmlEscaped()));
  };
  bindTexts(links, writeLinks);
  onThemeChanged(links, writeLinks);

  // The routes follow the outcome of an operation, never its passing
  // states: a sign-in that succeeds reports the session, then the end of its
  // loading (no session in that state), then the session again, and a
  // refresh on the middle one took the merchant back to this form and built
  // the stores list twice in the event of the reply.
  connect(&auth_, &AuthBloc::stateChanged, this, [this] {
    if (hooks_.refreshRoutes && !auth_.state().isLoading()) hooks_.refreshRoutes();
  });
}

void AuthView::switchMode() {
  auth_.add(AuthClear{});
  if (hooks_.navigate)
    hooks_.navigate(mode_ == AuthForm::signup ? QStringLiteral("/auth?form=signin") : QStringLiteral("/auth?form=signup"));
}

}  // namespace ravureda

#include "moc_auth_view.cpp"
