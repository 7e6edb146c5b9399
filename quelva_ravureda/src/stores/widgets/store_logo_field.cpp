/*
 * Keeps one optional logo address and redraws the field whenever it changes. A tap on the card
 * leads through choose(), which reads the picked file into memory, to a coroutine that uploads it.
 * Each outcome comes back through finishUpload(), which shows a refusal or takes over the new
 * address. finishUpload() and clear() both store the address, redraw and then emit the change, so
 * a listener finds the field already up to date. The field owns its upload holder, and guarded
 * pointers cover the field going away while an upload runs.
 */
#include "quelva_ravureda/src/stores/widgets/store_logo_field.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/remote_picture.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QAbstractButton>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Asked for anew at each use, so that text set after a change of language comes out in the new
// one.
const Translations& logoFieldTexts() { return LocaleSettings::instance().currentTranslations(); }

constexpr double kLogoFieldWidth = 300;
constexpr double kLogoFieldHeight = kLogoFieldWidth / 2;

// The tappable card: a dashed frame around either the picture or the
// request for one.
class StoreLogoCard final : public QAbstractButton {
 public:
  StoreLogoCard() {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(UiScale::instance().size(kLogoFieldWidth, kLogoFieldHeight));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(UiScale::instance().margins(8));
  }

 protected:
  // The 1 wide pen is centred on the outline, so the rectangle is drawn in by 0.5 on each side; on
  // the bare widget edge half of the stroke would be cut off.
  void paintEvent(QPaintEvent*) override {
    const Theme theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(theme.colorScheme.outline, 1, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(theme.colorScheme.surfaceContainerLow);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
};

// The picture file as an upload, its type from its content and name.
std::optional<DroppedFile> storeLogoFile(const QString& path) {
  // None means the file could not be opened. An empty file still gives an upload, with no bytes.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  DroppedFile dropped;
  dropped.path = path;
  dropped.bytes = file.readAll();
  dropped.mimeType = QMimeDatabase().mimeTypeForFileNameAndData(path, dropped.bytes).name();
  return dropped;
}

// Ends in one call of `done` if the field still exists, and in none otherwise. Success passes an
// address; a failure passes a text fit for the user. A cancelled upload, or one that answers no
// addresses, passes neither.
QCoro::Task<void> uploadStoreLogo(QPointer<StoreLogoField> field, UploadBloc* holder, DroppedFile file,
                                  std::function<void(std::optional<QString>, std::optional<QString>)> done) {
  QPointer<UploadBloc> upload(holder);
  UploadSettings settings;
  settings.maxWidth = 300;
  settings.maxHeight = 200;
  settings.compress = true;
  settings.quality = 80;
  std::optional<QString> url;
  std::optional<QString> failure;
  try {
    QList<DroppedFile> files{std::move(file)};
    auto sending = upload->upload(std::move(files), settings);
    const QStringList urls = co_await std::move(sending);
    if (!urls.isEmpty()) url = urls.front();
  } catch (const UploadCancelled&) {
  } catch (const LocalizedFailure& refusal) {
    // A localized refusal already carries its text for the user. Other exceptions go to the log in
    // detail, and the user gets the general message.
    failure = refusal.text();
  } catch (...) {
    qInfo().noquote() << QStringLiteral("The store logo could not be uploaded:") << errorLogText(std::current_exception());
    failure = logoFieldTexts().app().media().browser().upload().uploadFailed();
  }
  if (field) done(url, failure);
}

}  // namespace

StoreLogoField::StoreLogoField(std::optional<QString> url, std::function<QString(QWidget*)> pickImage,
                               quelva::FileService* files, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), pickImage_(std::move(pickImage)) {
  setObjectName(QStringLiteral("storeLogoField"));
  // A child of the field, so it is deleted with it. Without `files` it stays null, which the other
  // methods check for.
  if (files != nullptr) upload_ = new UploadBloc(*files, this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(8));
  auto* card = new StoreLogoCard;
  card->setObjectName(QStringLiteral("storeLogoCard"));
  // Tests the member, since the parameter of nearly the same name has been moved from by now.
  card->setEnabled(pickImage_ && upload_ != nullptr);
  connect(card, &QAbstractButton::clicked, this, &StoreLogoField::choose);
  card_ = card;
  column->addWidget(card_, 0, Qt::AlignHCenter);
  auto* progress = new QProgressBar;
  progress->setObjectName(QStringLiteral("storeLogoUploading"));
  // A range of 0 to 0 makes Qt show a busy bar without a percentage.
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  progress->setMaximumWidth(UiScale::instance().px(120));
  progress_ = progress;
  column->addWidget(progress_, 0, Qt::AlignHCenter);
  // Made without a caption, because render() sets it in the current language.
  remove_ = storesTextButton(QString());
  remove_->setObjectName(QStringLiteral("storeLogoRemove"));
  remove_->setIcon(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, UiScale::instance().px(16)));
  connect(remove_, &QPushButton::clicked, this, &StoreLogoField::clear);
  column->addWidget(remove_, 0, Qt::AlignHCenter);
  // Shows and hides the bar as the upload starts and ends, without rebuilding the card.
  if (upload_ != nullptr) connect(upload_, &BlocBase::stateChanged, this, [this] { progress_->setVisible(isUploading()); });
  // The card's texts are set as it is drawn: a new language draws it again.
  onLanguageChange(this, [this] { render(); });
  // Has to come after the card, the bar and the button are made, as render() uses all three
  // unchecked.
  render();
}

bool StoreLogoField::isUploading() const { return upload_ != nullptr && upload_->isUploading(); }

void StoreLogoField::choose() {
  // Checked here as well as on the card, because choose() is public and can be called without a
  // tap.
  if (isUploading() || !pickImage_ || upload_ == nullptr) return;
  const QString path = pickImage_(this);
  if (path.isEmpty()) return;
  std::optional<DroppedFile> file = storeLogoFile(path);
  if (!file) {
    // A file that can't be read takes the same way as a failed upload: the message appears and the
    // present logo stays.
    finishUpload(std::nullopt, logoFieldTexts().app().media().browser().upload().uploadFailed());
    return;
  }
  QPointer<StoreLogoField> self(this);
  // Not waited for: choose() returns while the upload goes on, and the result arrives later
  // through the callback. The callback holds a guarded pointer instead of `this`, as the field may
  // be gone by then.
  uploadStoreLogo(self, upload_, std::move(*file), [self](std::optional<QString> url, std::optional<QString> failure) {
    if (self) self->finishUpload(std::move(url), std::move(failure));
  });
}

void StoreLogoField::clear() {
  // With no logo there is nothing to report, so a second call emits no signal.
  if (!url_) return;
  url_.reset();
  render();
  markEdited(this);
  emit changed(url_);
}

// Without a new address the old logo stays and nothing is emitted. After a cancelled upload both
// arguments are empty, and the call has no effect.
void StoreLogoField::finishUpload(std::optional<QString> url, std::optional<QString> failure) {
  if (failure) SnackbarContextX::showErrorSnackBar(this, *failure);
  if (!url) return;
  url_ = std::move(url);
  render();
  markEdited(this);
  emit changed(url_);
}

void StoreLogoField::render() {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // The content is built afresh each time, so the old one must go first or the new one would be
  // added beside it.
  clearStoresLayout(card_);
  QLayout* inside = card_->layout();
  if (url_) {
    // The card's height less its margins of 8 above and below: 150 - 16 = 134.
    const double side = kLogoFieldHeight - 16;
    auto* picture = new RemotePicture(*url_, side, 8);
    picture->setObjectName(QStringLiteral("storeLogoPicture"));
    // Lets clicks pass through to the card underneath, so that a tap on the picture chooses a new
    // one. The empty content does the same.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(picture);
    inside->setAlignment(picture, Qt::AlignCenter);
  } else {
    const auto& texts = logoFieldTexts().settingsView().images().storeLogo();
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("storeLogoEmpty"));
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(scale.px(6));
    // Together with the stretch at the end, this keeps the icon and the two texts in the middle of
    // the card's height.
    column->addStretch(1);
    column->addWidget(new LineIconWidget(LineIcon::upload, theme.colorScheme.primary, 32), 0, Qt::AlignHCenter);
    QLabel* title = storesLabel(texts.storeLogo(), theme.textTheme.titleSmall, 600);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* hint = storesLabel(texts.wideImageUsedStore(), theme.textTheme.bodySmall, 0, 0, 0.6);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addStretch(1);
    inside->addWidget(empty);
  }
  remove_->setText(logoFieldTexts().app().general().delete_());
  remove_->setVisible(url_.has_value());
  progress_->setVisible(isUploading());
}

}  // namespace ravureda

#include "moc_store_logo_field.cpp"
