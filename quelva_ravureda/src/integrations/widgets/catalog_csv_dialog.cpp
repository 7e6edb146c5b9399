/*
 * Draws the body of a dialog that asks a service for a catalogue link and then opens or copies it.
 * State lives in `selected_`, `loading_` and `result_`; a change to one of them is followed by
 * render(), which throws the old body away and builds a new one from those fields. A click on the
 * get button runs generate(), which goes through runGenerate() to the calculation held in Latest,
 * whose apply step fills `result_`. openLink() and copyLink() read the address back through
 * link(). showCatalogCsvDialog() wraps the widget in an icon dialog with a title and a close
 * button.
 */
#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/latest_calculation.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>
#include <exception>

namespace ravureda {
namespace {

// Looked up again at each call and not kept in a field, so a render after a change of language
// reads the new words.
const auto& catalogTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().catalogCsv(); }

// One platform card. `key` is the value compared with `selected_`, passed on to the service and
// used as the end of the card's object name, so it is never translated; `label` is the translated
// word.
struct CatalogPlatformLook {
  QString key;
  QString label;
  QColor color;
};

// Built anew for each render, because the labels follow the language and the colour of "both"
// follows the theme. A selected platform that matches none of the three keys leaves all the cards
// unchosen.
QList<CatalogPlatformLook> catalogPlatforms() {
  const auto& t = catalogTexts();
  return {{QStringLiteral("tiktok"), t.tiktok(), QColor(Qt::black)},
          {QStringLiteral("facebook"), t.facebook(), QColor::fromRgba(0xFF1877F2)},
          {QStringLiteral("both"), t.both(), currentTheme().colorScheme.primary}};
}

// Whether the link may be handed to the browser: http or https with a host.
bool catalogLinkOpens(const QString& link) {
  // Strict parsing makes a malformed address invalid instead of repairing it. An "ftp" address
  // fails on its scheme, and "https" with nothing after the slashes fails on its empty host.
  const QUrl url(link, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

}  // namespace

// Defined here so that the header needs no more than a forward declaration of it. The reply
// carries the platform it was asked for, since `selected_` may have changed by the time it
// arrives.
struct CatalogCsvDialog::Latest {
  struct Reply {
    QString platform;
    quelva::JsonObject body;
  };
  explicit Latest(LatestCalculation<Reply>::Steps steps, QObject* context)
      : calculation(context, std::chrono::milliseconds(0), std::move(steps)) {}
  LatestCalculation<Reply> calculation;
};

CatalogCsvDialog::CatalogCsvDialog(QString storeId, QString initialPlatform, CatalogCsvServices services,
                                   QWidget* parent)
    : QWidget(parent), storeId_(std::move(storeId)), selected_(std::move(initialPlatform)), services_(std::move(services)) {
  setObjectName(QStringLiteral("catalogCsvDialog"));
  // Both pointers are filled in before anything can be clicked, so openLink() and copyLink() use
  // them without a null check. They are not owned here: a launcher or clipboard passed by the
  // caller must live as long as the dialog.
  if (!services_.launcher) services_.launcher = &nativeUrlLauncher();
  if (!services_.clipboard) services_.clipboard = &nativeClipboard();
  LatestCalculation<Latest::Reply>::Steps steps;
  steps.request = [this]() -> QCoro::Task<Latest::Reply> {
    // The platform is copied before the wait. After the `co_await` nothing but local variables is
    // read, so this coroutine does not touch the dialog once the answer is in.
    const QString platform = selected_;
    auto request = services_.generate(platform, storeId_);
    quelva::JsonObject body = co_await std::move(request);
    Latest::Reply reply;
    reply.platform = platform;
    reply.body = std::move(body);
    co_return reply;
  };
  // A reply for a platform no longer chosen is dropped.
  steps.apply = [this](const Latest::Reply& reply) {
    // Ask for "tiktok", pick "facebook", and the late reply finds "tiktok" != "facebook", so
    // `result_` stays empty. Going back to "tiktok" before the reply arrives makes it match again,
    // and it is shown.
    if (reply.platform != selected_) return;
    result_ = reply.body;
  };
  latest_ = std::make_unique<Latest>(std::move(steps), this);
  // Narrow enough for the dialog's card to stay inside a 400-pixel window.
  setMinimumWidth(UiScale::instance().px(280));
  setMaximumWidth(UiScale::instance().px(600));
  // The content scrolls inside the dialog once the window is too short for
  // it: squeezed instead, the link's wrapped lines lost their height first
  // (how many lines it wraps into depends on the machine's monospace face).
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The layout that render() empties and fills is the one inside the scroll area, not the dialog's
  // outer one; `body_` must therefore be set before the first render() below.
  auto* scroll = new FittingScrollArea(this);
  scroll->setObjectName(QStringLiteral("catalogScroll"));
  auto* inner = new QWidget;
  body_ = new QVBoxLayout(inner);
  body_->setContentsMargins(UiScale::instance().margins(4));
  scroll->setBody(inner);
  outer->addWidget(scroll);
  render();
  // The body holds nothing typed: it is drawn again in a new language.
  onLanguageChange(this, [this] { render(); });
}

// Defaulted here and not in the header: destroying the `unique_ptr` needs the full definition of
// Latest, which exists only in this file.
CatalogCsvDialog::~CatalogCsvDialog() = default;

QString CatalogCsvDialog::link() const {
  // Empty before a reply has come, and also when the reply has no "downloadUrl" or holds something
  // other than text there. Callers need to test just for an empty string.
  if (!result_) return {};
  const quelva::Json value = result_->value(QStringLiteral("downloadUrl"));
  return value.isString() ? value.toString() : QString();
}

void CatalogCsvDialog::selectPlatform(const QString& platform) {
  selected_ = platform;
  // The link belongs to the platform it was asked for, so a new choice clears it. Picking the same
  // platform again clears it too. `loading_` is left alone: a request already under way keeps the
  // button off until it ends.
  result_.reset();
  render();
}

void CatalogCsvDialog::generate() {
  // The button is off in both cases, but this method is public and can be called without it. The
  // check on `loading_` keeps a second request from starting beside the first.
  if (loading_ || !services_.generate) return;
  runGenerate(QPointer<CatalogCsvDialog>(this));
}

// Static, with a guarded pointer kept in the coroutine's own frame, because the dialog can be
// closed during the wait. Before the `co_await` `self` is known to be alive; after it, `self` must
// be tested before any use.
QCoro::Task<void> CatalogCsvDialog::runGenerate(QPointer<CatalogCsvDialog> self) {
  // Remembered so that the message at the end is shown only if the merchant is still on the
  // platform this run was started for.
  const QString asked = self->selected_;
  self->loading_ = true;
  self->render();
  std::exception_ptr failure;
  try {
    auto run = self->latest_->calculation.runNow();
    co_await std::move(run);
  } catch (...) {
    // Kept for later instead of being reported here, so that success and failure share the same
    // steps first: test that the dialog still exists, clear `loading_`, draw again.
    failure = std::current_exception();
  }
  // Closed meanwhile: nothing is shown.
  if (!self) co_return;
  self->loading_ = false;
  // Drawn even when the platform has changed meanwhile, since the button must come back on. Only
  // the message is held back by the next line.
  self->render();
  if (asked != self->selected_) co_return;
  const auto& t = catalogTexts();
  if (failure)
    SnackbarContextX::showErrorSnackBar(self, t.linkError(errorText(failure)));
  else
    SnackbarContextX::showSuccessSnackBar(self, t.linkObtained());
}

void CatalogCsvDialog::openLink() {
  const QString address = link();
  if (address.isEmpty()) return;
  // The launcher is called only if the check passes, and a refusal by either one ends in the same
  // four-second warning. The address is parsed in the same strict mode as in the check, so what
  // was checked is what is opened.
  if (!catalogLinkOpens(address) || !services_.launcher->open(QUrl(address, QUrl::StrictMode)))
    SnackbarContextX::showWarningSnackBar(this, catalogTexts().cannotOpen(), std::chrono::seconds(4));
}

void CatalogCsvDialog::copyLink() {
  const QString address = link();
  if (address.isEmpty()) return;
  // Copying does not ask for http or https as opening does: any text that is not empty goes to the
  // clipboard.
  copyAndTell(this, *services_.clipboard, address, catalogTexts().copied());
}

void CatalogCsvDialog::render() {
  // Deleting a layout item does not delete its widget, so the two are released separately. The
  // widget goes through deleteLater() because render() often runs inside a click on one of its own
  // buttons, and deleting that button at once would pull it away under its signal. Hiding and
  // detaching it first takes the old body off the dialog straight away.
  while (QLayoutItem* item = body_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    delete item;
  }
  const auto& t = catalogTexts();
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // The whole body hangs from this one widget, so the next render() has a single item to take out
  // and everything below it goes with it.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(16));
  auto* heading = new QLabel(t.choosePlatform());
  QFont semi = heading->font();
  semi.setWeight(QFont::DemiBold);
  heading->setFont(semi);
  column->addWidget(heading);

  auto* cards = new QHBoxLayout;
  cards->setSpacing(scale.px(12));
  for (const CatalogPlatformLook& platform : catalogPlatforms()) {
    const bool chosen = platform.key == selected_;
    auto* card = new QPushButton;
    card->setObjectName(QStringLiteral("catalogPlatform_") + platform.key);
    card->setCheckable(true);
    card->setChecked(chosen);
    // The chosen card is tinted with its platform's colour, the others with neutral theme colours.
    // The transparency set here survives because the style rule writes the colours in the form
    // that includes alpha; plain name() would drop it.
    QColor fill = chosen ? platform.color : theme.colorScheme.surfaceContainerHighest;
    fill.setAlphaF(chosen ? 0.10 : 0.30);
    QColor border = chosen ? platform.color : theme.colorScheme.outline;
    if (!chosen) border.setAlphaF(0.2);
    // The height goes in the card's own rule: the house rule for buttons sets a
    // smaller least height, which would win over setMinimumHeight and let the
    // icon and the label overlap.
    card->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: %2px solid %3; border-radius: %4px; min-height: %5px; "
                       "padding: 0; }")
            .arg(fill.name(QColor::HexArgb))
            .arg(chosen ? 2 : 1)
            .arg(border.name(QColor::HexArgb))
            .arg(scale.px(12))
            .arg(scale.px(84)));
    // A push button takes its size hint from its own text and icon, not from a layout placed
    // inside it. That is why the height has to come from the rule above.
    auto* inner = new QVBoxLayout(card);
    inner->addWidget(new LineIconWidget(LineIcon::shoppingBag, chosen ? platform.color : platform.color, 24), 0,
                     Qt::AlignCenter);
    auto* label = new QLabel(platform.label);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                             .arg((chosen ? platform.color : theme.colorScheme.onSurface).name()));
    inner->addWidget(label);
    // The handler outlives the list this loop walks, so it takes its own copy of the key and not a
    // reference to `platform`.
    const QString key = platform.key;
    connect(card, &QPushButton::clicked, this, [this, key] { selectPlatform(key); });
    cards->addWidget(card, 1);
  }
  column->addLayout(cards);

  auto* info = new QLabel(t.info());
  info->setWordWrap(true);
  info->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; padding: %3px; }")
                          .arg(theme.colorScheme.surfaceContainerHigh.name())
                          .arg(scale.px(10))
                          .arg(scale.px(10)));
  column->addWidget(info);

  auto* get = new QPushButton(loading_ ? t.gettingLink() : t.getLink());
  get->setObjectName(QStringLiteral("catalogGenerate"));
  setThemeRole(get, ThemeRole::filledButton);
  get->setMinimumHeight(scale.px(44));
  // Without a way to ask, the button stays off.
  get->setEnabled(!loading_ && static_cast<bool>(services_.generate));
  if (loading_) {
    // Laid out inside the button itself: the logo sits at the leading edge, beside the button's
    // own text, and the stretch takes the rest of the width.
    auto* row = new QHBoxLayout(get);
    auto* logo = new QuelvaAnimatedLogo;
    logo->setFixedSize(scale.px(20), scale.px(20));
    row->addWidget(logo, 0, Qt::AlignLeading | Qt::AlignVCenter);
    row->addStretch(1);
  }
  connect(get, &QPushButton::clicked, this, [this] { generate(); });
  column->addWidget(get);

  if (result_) {
    const QColor green(0x2E, 0x7D, 0x32);
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("catalogResult"));
    QColor tint = green;
    tint.setAlphaF(0.10);
    QColor edge = green;
    edge.setAlphaF(0.30);
    // The rule names the box by its object name. QLabel derives from QFrame, so a rule for plain
    // QFrame would draw this border and background around the labels inside as well.
    box->setStyleSheet(QStringLiteral("QFrame#catalogResult { background: %1; border: 1.5px solid %2; border-radius: %3px; }")
                           .arg(tint.name(QColor::HexArgb), edge.name(QColor::HexArgb))
                           .arg(scale.px(12)));
    auto* inner = new QVBoxLayout(box);
    auto* created = new QLabel(t.linkCreated());
    QFont bold = created->font();
    bold.setBold(true);
    created->setFont(bold);
    created->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().readable(QColor(0xFF1B5E20), tint).name()));
    inner->addWidget(created);
    auto* url = new QLabel(isolatedText(link()));
    url->setObjectName(QStringLiteral("catalogLink"));
    placeDataTextAtStart(*url);
    // The address comes from outside, and a label left to guess the format could read tags in it
    // as rich text. As plain text it is shown character by character.
    url->setTextFormat(Qt::PlainText);
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    url->setWordWrap(true);
    QFont mono(QStringLiteral("monospace"));
    mono.setPointSizeF(scale.scaled(11));
    url->setFont(mono);
    inner->addWidget(url);
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(t.open());
    open->setObjectName(QStringLiteral("catalogOpen"));
    setThemeRole(open, ThemeRole::filledButton);
    connect(open, &QPushButton::clicked, this, [this] { openLink(); });
    auto* copy = new QPushButton(t.copy());
    copy->setObjectName(QStringLiteral("catalogCopy"));
    setThemeRole(copy, ThemeRole::outlinedButton);
    connect(copy, &QPushButton::clicked, this, [this] { copyLink(); });
    buttons->addWidget(open, 1);
    buttons->addWidget(copy, 1);
    inner->addLayout(buttons);
    // The description is optional: a reply without it, or with something other than text, gives
    // the box without a note.
    const quelva::Json description = result_->value(QStringLiteral("description"));
    if (description.isString()) {
      auto* note = new DataLabel(description.toString(), 4);
      note->setObjectName(QStringLiteral("catalogDescription"));
      inner->addWidget(note);
    }
    column->addWidget(box);
  }
  body_->addWidget(content);
}

IconDialog* showCatalogCsvDialog(QWidget* context, const quelva::Store& store, const QString& platform,
                                 CatalogCsvServices services) {
  auto* title = new QWidget;
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->addWidget(new LineIconWidget(LineIcon::table, currentTheme().colorScheme.primary, 28));
  auto* titles = new QVBoxLayout;
  auto* name = new QLabel;
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  name->setWordWrap(true);
  titles->addWidget(name);
  // Wrapped: on a narrow window its width would hold the dialog wider than the window.
  auto* subtitle = new QLabel;
  subtitle->setWordWrap(true);
  titles->addWidget(subtitle);
  // Title and subtitle stand outside the dialog's body, so render() does not reach them; their
  // texts are bound here instead.
  bindTexts(title, [name, subtitle] {
    name->setText(catalogTexts().title());
    subtitle->setText(catalogTexts().subtitle());
  });
  titleRow->addLayout(titles, 1);
  auto* dialog = new CatalogCsvDialog(store.id, platform, std::move(services));
  auto* close = new QPushButton;
  close->setObjectName(QStringLiteral("catalogClose"));
  bindTexts(close,
            [close] { close->setText(LocaleSettings::instance().currentTranslations().app().general().close()); });
  setThemeRole(close, ThemeRole::textButton);
  IconDialog* shown = SnackbarContextX::showIconDialog(context, title, dialog, {close});
  // The close button may be clicked when the dialog is already going away. The guarded pointer
  // turns null then, and the click does nothing.
  const QPointer<IconDialog> guard(shown);
  QObject::connect(close, &QPushButton::clicked, close, [guard] {
    if (guard) guard->dismiss();
  });
  return shown;
}

}  // namespace ravureda

#include "moc_catalog_csv_dialog.cpp"
