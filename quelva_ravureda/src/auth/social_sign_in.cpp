/*
 * Draws the provider marks, builds the round buttons that carry them, and runs the browser sign-in
 * behind a click. addSocialButtons creates the buttons and connects their clicks; Apple's click
 * ends in a message, the others start runSocialSignIn. That coroutine waits for the web session,
 * takes the code out of the call-back address and adds a provider event to the AuthBloc. The form
 * and the holder can be destroyed during the wait, so both are watched through QPointer and
 * checked before use. The session is held by plain reference and must stay alive until the wait
 * ends.
 */
#include "quelva_ravureda/src/auth/social_sign_in.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/signin_form.h"
#include "quelva_ravureda/src/auth/web_auth_session.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QUrlQuery>

namespace ravureda {

namespace {

const auto& socialTexts() { return LocaleSettings::instance().currentTranslations().app().authForm().social(); }

void socialLog(const QString& line) { qInfo().noquote() << "[SocialSignIn]" << line; }

// An unknown provider falls back to Google, as do the glyph and the event chosen in
// runSocialSignIn, so a new provider needs its own branch in those three places.
QString displayName(const QString& provider) {
  if (provider == QLatin1String("github")) return QStringLiteral("GitHub");
  if (provider == QLatin1String("facebook")) return QStringLiteral("Facebook");
  if (provider == QLatin1String("apple")) return QStringLiteral("Apple");
  return QStringLiteral("Google");
}

// Each provider's own mark, drawn here on a 24-unit grid in the theme's
// colours: an open ring with a bar for Google, a cat's head for GitHub, an
// apple with its leaf for Apple, a lower-case f on a rounded square for
// Facebook.
void paintSocialGlyph(QPainter& painter, const QString& provider, const Theme& theme) {
  const ThemeRoles& roles = theme.roles;
  const QColor ink = theme.colorScheme.onSurface;
  painter.setRenderHint(QPainter::Antialiasing);
  if (provider == QLatin1String("github")) {
    QPainterPath head;
    head.addEllipse(QRectF(3, 5, 18, 16));
    QPainterPath ears;
    ears.moveTo(4.5, 10);
    ears.lineTo(5, 2.5);
    ears.lineTo(10.5, 6);
    ears.closeSubpath();
    ears.moveTo(19.5, 10);
    ears.lineTo(19, 2.5);
    ears.lineTo(13.5, 6);
    ears.closeSubpath();
    QPainterPath eyes;
    eyes.addEllipse(QRectF(7.5, 11, 3, 4));
    eyes.addEllipse(QRectF(13.5, 11, 3, 4));
    // The eyes are cut out of the joined head and ears, so they stay transparent and show whatever
    // lies behind the icon.
    painter.fillPath(head.united(ears).subtracted(eyes), ink);
  } else if (provider == QLatin1String("apple")) {
    QPainterPath body;
    body.addEllipse(QRectF(3, 7, 10, 15));
    body.addEllipse(QRectF(11, 7, 10, 15));
    body = body.simplified();
    QPainterPath bite;
    bite.addEllipse(QRectF(17, 9, 7, 7));
    painter.fillPath(body.subtracted(bite), ink);
    // The leaf is an upright ellipse around the origin, moved to (14, 4) and turned 35 degrees
    // anticlockwise; the saved state keeps that transform from outliving the leaf.
    painter.save();
    painter.translate(14, 4);
    painter.rotate(-35);
    QPainterPath leaf;
    leaf.addEllipse(QRectF(-1.5, -3.5, 3, 7));
    painter.fillPath(leaf, ink);
    painter.restore();
  } else if (provider == QLatin1String("facebook")) {
    QPainterPath square;
    square.addRoundedRect(QRectF(2, 2, 20, 20), 5, 5);
    painter.fillPath(square, roles.info);
    // With a flat cap the stem ends exactly at y 22, the lower edge of the square; another cap
    // would stick out below it.
    QPen pen(roles.onAccent, 2.6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath f;
    f.moveTo(13, 22);
    f.lineTo(13, 10);
    f.cubicTo(13, 7.5, 14.5, 6.5, 17, 6.5);
    painter.drawPath(f);
    painter.drawLine(QPointF(9.5, 12.5), QPointF(16.5, 12.5));
  } else {
    // Four quarters of a ring open at the right, and the bar into its middle.
    const QRectF ring(4, 4, 16, 16);
    // Angles are in degrees, anticlockwise from three o'clock. The arcs cover 40 to 155, 155 to
    // 230, 230 to 320 and 320 to 360, which leaves 0 to 40 as the opening at the upper right. The
    // arrays are read by the same index, so they must keep one order.
    const QColor quarters[] = {roles.info, roles.success, roles.warning, roles.danger};
    const int starts[] = {-40, 230, 155, 40};
    const int spans[] = {40, 90, 75, 115};
    for (int i = 0; i < 4; ++i) {
      painter.setPen(QPen(quarters[i], 3.4, Qt::SolidLine, Qt::FlatCap));
      // drawArc counts in sixteenths of a degree: a span of 115 is passed as 1840.
      painter.drawArc(ring, starts[i] * 16, spans[i] * 16);
    }
    painter.setPen(QPen(roles.info, 3.4, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(12, 12), QPointF(20, 12));
  }
}

// The pixmap is sized in device pixels but painted in logical ones: side 22 at ratio 2 gives 44 by
// 44 pixels, and the 24-unit grid is scaled by 22/24. The theme's colours are baked in, so a new
// theme needs a new icon.
QIcon socialGlyphIcon(const QString& provider, int side, double pixelRatio) {
  QPixmap pixmap(QSize(side, side) * pixelRatio);
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.scale(side / 24.0, side / 24.0);
  paintSocialGlyph(painter, provider, currentTheme());
  painter.end();
  return QIcon(pixmap);
}

}  // namespace

SocialIconButton::SocialIconButton(const QString& tooltip, const QString& provider, QWidget* parent)
    : QToolButton(parent) {
  setObjectName(QStringLiteral("social_") + provider);
  setToolTip(tooltip);
  setAccessibleName(tooltip);
  setMinimumSize(44, 44);
  setThemeRole(this, ThemeRole::iconButton);
  const int side = UiScale::instance().px(22);
  setIconSize(QSize(side, side));
  // The side is fixed at construction, while the pixel ratio and the theme are read again whenever
  // this callback runs.
  bindTheme(this, [this, provider, side] { setIcon(socialGlyphIcon(provider, side, devicePixelRatioF())); });
}

// The strings are taken by value because the coroutine outlives the click that started it;
// references would dangle after the first wait.
QCoro::Task<void> runSocialSignIn(QWidget* context, AuthBloc& auth, WebAuthSession& session, QString apiBaseUrl,
                                  QString provider) {
  QPointer<QWidget> view(context);
  QPointer<AuthBloc> holder(&auth);
  const QString name = displayName(provider);
  socialLog(QStringLiteral("Starting the %1 sign-in").arg(name));
  const QUrl start(apiBaseUrl + QStringLiteral("/social/") + provider + QStringLiteral("/redirect?callbackScheme=quelva"));
  std::exception_ptr failure;
  bool cancelled = false;
  QString code;
  try {
    auto waiting = session.authenticate(start, QStringLiteral("quelva"));
    const QUrl callback = co_await std::move(waiting);
    // A call-back without a "code" item gives an empty string here and ends in the no-code branch
    // below.
    code = QUrlQuery(callback).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  } catch (const WebAuthCancelled&) {
    cancelled = true;
  } catch (...) {
    failure = std::current_exception();
  }
  if (cancelled) {
    socialLog(QStringLiteral("The user cancelled the %1 sign-in").arg(name));
    co_return;
  }
  if (failure) {
    // Logged before the view is checked, so a failure leaves a trace even when the form is already
    // gone.
    socialLog(QStringLiteral("The %1 sign-in failed: ").arg(name) + errorLogText(failure));
    if (!view) co_return;
    const FailureKind kind = failureReason(failure).kind;
    if (kind == FailureKind::connection || kind == FailureKind::timeout || kind == FailureKind::offline)
      SnackbarContextX::showErrorSnackBar(view, socialTexts().connectionError());
    else if (kind != FailureKind::cancelled)
      SnackbarContextX::showErrorSnackBar(view, socialTexts().signinError(errorText(failure)));
    co_return;
  }
  // The holder is checked here because the branches below use it without another test; the snack
  // bar needs just the view.
  if (code.isEmpty() || !view || !holder) {
    socialLog(QStringLiteral("No authorization code from ") + name);
    if (view) SnackbarContextX::showErrorSnackBar(view, socialTexts().noCode(name));
    co_return;
  }
  // Apple would fall into the Google branch here, so callers must keep it out, as addSocialButtons
  // does.
  if (provider == QLatin1String("github"))
    holder->add(AuthSigninWithGitHub{code});
  else if (provider == QLatin1String("facebook"))
    holder->add(AuthSigninWithFacebook{code});
  else
    holder->add(AuthSigninWithGoogle{code});
}

void addSocialButtons(SigninForm& form, AuthBloc& auth, WebAuthSession& session, const QString& apiBaseUrl) {
  for (const char* name : {"google", "github", "apple", "facebook"}) {
    const QString provider = QString::fromLatin1(name);
    auto* button = new SocialIconButton(displayName(provider), provider);
    SigninForm* context = &form;
    if (provider == QLatin1String("apple")) {
      QObject::connect(button, &QToolButton::clicked, &form, [context] {
        socialLog(QStringLiteral("Starting the Apple sign-in"));
        SnackbarContextX::showErrorSnackBar(context, socialTexts().webOnly());
      });
    } else {
      QObject::connect(button, &QToolButton::clicked, &form, [context, &auth, &session, apiBaseUrl, provider] {
        // The returned task is dropped: a QCoro task starts at once and runs on without its
        // handle. The connection ends with the form, so no click arrives with a dead context.
        runSocialSignIn(context, auth, session, apiBaseUrl, provider);
      });
    }
    form.addMethodButton(button);
  }
}

}  // namespace ravureda

#include "moc_social_sign_in.cpp"
