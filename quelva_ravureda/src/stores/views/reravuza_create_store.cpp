#include "quelva_ravureda/src/stores/views/reravuza_create_store.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/stores/bloc/store_creation_bloc.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"
#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"
#include "quelva_ravureda/src/uploader/uploader.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtDebug>
#include <QVBoxLayout>

namespace ravureda {
namespace {

constexpr int kCreateStoreFieldLimit = 30;
constexpr int kAlgerianStates = 58;

const Translations& createStoreTexts() { return LocaleSettings::instance().currentTranslations(); }

// One colour circle; black shows as a half-black, half-white disc.
class CreateStoreSwatch final : public QAbstractButton {
 public:
  CreateStoreSwatch(QRgb color, ReravuzaCreateStore& form) : color_(color), form_(form) {
    setFixedSize(UiScale::instance().size(36, 36));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("createStoreSwatch_%1").arg(color, 8, 16, QLatin1Char('0')));
    connect(this, &QAbstractButton::clicked, this, [this] { form_.setColor(color_); });
    connect(&form_, &ReravuzaCreateStore::colorChanged, this, [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme theme = currentTheme();
    const double scale = UiScale::instance().zoom();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = QRectF(rect()).adjusted(3 * scale, 3 * scale, -3 * scale, -3 * scale);
    if (color_ == 0xFF000000) {
      QPainterPath left;
      left.moveTo(inner.center());
      left.arcTo(inner, 90, 180);
      painter.fillPath(left, Qt::black);
      QPainterPath right;
      right.moveTo(inner.center());
      right.arcTo(inner, -90, 180);
      painter.fillPath(right, Qt::white);
    } else {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor::fromRgba(color_));
      painter.drawEllipse(inner);
    }
    const bool chosen = form_.color() == color_;
    QColor ring = theme.dividerColor;
    if (chosen) ring = theme.brightness == Brightness::dark ? QColor(Qt::white) : QColor(0, 0, 0, 222);
    const double width = (chosen ? 2.5 : 1.0) * scale;
    painter.setPen(QPen(ring, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2));
  }

 private:
  QRgb color_;
  ReravuzaCreateStore& form_;
};

// The 100-pixel logo circle: the uploaded logo covering it, or an image icon.
class CreateStoreLogoCircle final : public QAbstractButton {
 public:
  CreateStoreLogoCircle() {
    setObjectName(QStringLiteral("createStoreLogo"));
    setFixedSize(UiScale::instance().size(100, 100));
    setCursor(Qt::PointingHandCursor);
  }
  void setImage(QImage image) {
    image_ = std::move(image);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const Theme theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = 2 * UiScale::instance().zoom();
    const QRectF circle = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.surface);
    painter.drawEllipse(circle);
    if (!image_.isNull()) {
      QPainterPath clip;
      clip.addEllipse(circle);
      paintCoverImage(painter, image_, clip);
    } else {
      QColor icon = theme.colorScheme.onSurface;
      icon.setAlphaF(0.5);
      const double size = UiScale::instance().scaled(40);
      paintLineIcon(painter, QRectF((width() - size) / 2, (height() - size) / 2, size, size), LineIcon::image, icon);
    }
    painter.setPen(QPen(theme.dividerColor, border));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
  }

 private:
  QImage image_;
};

QLabel* createStoreNote(const QString& text, double opacity) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QColor color = currentTheme().colorScheme.onSurface;
  color.setAlphaF(opacity);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  TextStyle style = currentTheme().textTheme.bodySmall;
  label->setFont(UiScale::instance().font(style));
  return label;
}

// Help text at the start, the character counter at the end.
QWidget* createStoreHelpRow(const QString& help, QLineEdit* edit) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(createStoreNote(help, 0.6), 1);
  QLabel* counter = createStoreNote(QStringLiteral("0/%1").arg(kCreateStoreFieldLimit), 0.6);
  counter->setObjectName(QStringLiteral("createStoreCounter"));
  QObject::connect(edit, &QLineEdit::textChanged, counter, [counter](const QString& text) {
    counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kCreateStoreFieldLimit));
  });
  layout->addWidget(counter);
  return row;
}

// Keeps the storefront suffix inside the end of the slug field.
class SlugSuffixPlacer final : public QObject {
 public:
  SlugSuffixPlacer(QLineEdit* edit, QLabel* suffix) : QObject(edit), edit_(edit), suffix_(suffix) {
    edit->installEventFilter(this);
  }
  void place() {
    suffix_->adjustSize();
    suffix_->move(edit_->width() - suffix_->width() - UiScale::instance().px(8), (edit_->height() - suffix_->height()) / 2);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == edit_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
    return false;
  }

 private:
  QLineEdit* edit_;
  QLabel* suffix_;
};

std::optional<QString> requiredThen(const QString& text, const std::function<std::optional<QString>(const QString&)>& next) {
  if (text.isEmpty()) return createStoreTexts().app().stores().dashboard().requiredField();
  return next ? next(text) : std::nullopt;
}

}  // namespace

QString normalizeSlug(const QString& text) {
  QString slug = text;
  slug.replace(u' ', u'-');
  slug.replace(u'_', u'-');
  slug.replace(QStringLiteral("--"), QStringLiteral("-"));
  slug = slug.toLower();
  if (!slug.isEmpty() && (slug.front() == u'-' || (slug.front() >= u'0' && slug.front() <= u'9'))) slug.remove(0, 1);
  return slug;
}

const QList<QRgb>& createStorePalette() {
  static const QList<QRgb> palette = {0xFF26A69A, 0xFF2196F3, 0xFFF44336, 0xFF4CAF50, 0xFF9C27B0, 0xFFFFC107};
  return palette;
}

quelva::StoreCreate newStoreCreate(const NewStoreInput& input, const Translations& texts, const QString& supportChatUrl) {
  const auto& views = texts.app().stores().views();
  quelva::StoreCreate create;
  create.name = input.name;
  create.slug = input.slug.endsWith(u'-') ? input.slug.chopped(1) : input.slug;
  create.banner.title = views.comprehensiveOffersDiscounts();
  create.banner.enabled = false;
  create.decoration = quelva::StoreDecoration{};
  create.decoration.primary = static_cast<qint64>(input.color);
  create.logoUrl = input.logoUrl;
  create.title = QString();
  create.description = views.descriptionMostBeautifulStore();
  quelva::EmbaddedContact chat;
  chat.name = QStringLiteral("quelva chat");
  chat.type = quelva::EmbaddedContactType::telegram;
  chat.value = supportChatUrl;
  create.contacts = {chat};
  create.defaultShippingRates.reserve(kAlgerianStates);
  for (int state = 0; state < kAlgerianStates; ++state)
    create.defaultShippingRates.append(QList<std::optional<quelva::Number>>{quelva::Number(0), quelva::Number(0)});
  return create;
}

ReravuzaCreateStore::ReravuzaCreateStore(FormKey& key, const StoresViewServices& services, QWidget* parent)
    : QWidget(parent), pickImage_(services.pickImage), color_(createStorePalette().front()) {
  const QString& storefrontDomain = services.storefrontDomain;
  setObjectName(QStringLiteral("reravuzaCreateStore"));
  setMaximumWidth(UiScale::instance().px(350));
  const Translations& texts = createStoreTexts();
  const auto& fields = texts.app().stores().fields();
  const Theme theme = currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(12));

  auto* title = new QLabel(texts.app().stores().form().createStore());
  title->setObjectName(QStringLiteral("createStoreTitle"));
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.weight = 700;
  title->setFont(UiScale::instance().font(titleStyle));
  column->addWidget(title);

  auto* logo = new CreateStoreLogoCircle;
  logo_ = logo;
  connect(logo, &QAbstractButton::clicked, this, &ReravuzaCreateStore::chooseLogo);
  // The logo's own slot: its upload goes into "stores"; a failure is told,
  // and the circle keeps the logo it had.
  auto pick = pickImage_;
  QPointer<QWidget> self(this);
  UploaderCubit::ImageFilePicker picker = [pick, self]() -> QCoro::Task<std::optional<QString>> {
    std::optional<QString> path;
    if (pick && self) {
      const QString chosen = pick(self);
      if (!chosen.isEmpty()) path = chosen;
    }
    co_return path;
  };
  logoUploader_ = new Uploader(
      logo,
      [self](const UploaderState& state) {
        if (self && state.kind() == UploaderState::Kind::error) SnackbarContextX::showErrorSnackBar(self, [state] { return state.message(); });
      },
      [this](const QStringList& urls) {
        if (!urls.isEmpty()) finishLogoUpload(urls.front());
      },
      services.storage, std::move(picker));
  column->addWidget(logoUploader_, 0, Qt::AlignHCenter);

  auto* name = new FormTextField(key, fields.name().label(), QStringLiteral("name"),
                                 [](const QString& text) { return requiredThen(text, {}); });
  name_ = name->edit();
  name_->setObjectName(QStringLiteral("createStoreName"));
  name_->setPlaceholderText(fields.name().enterStoreName());
  name_->setMaxLength(kCreateStoreFieldLimit);
  column->addWidget(name);
  column->addWidget(createStoreHelpRow(fields.name().hint(), name_));

  auto* slug = new FormTextField(key, fields.slug().label(), QStringLiteral("slug"), [](const QString& text) {
    return requiredThen(text, [](const QString& value) { return slugValidator(value); });
  });
  // A sub-domain reads left to right in every language.
  slug->setLayoutDirection(Qt::LeftToRight);
  slug_ = slug->edit();
  slug_->setObjectName(QStringLiteral("createStoreSlug"));
  slug_->setPlaceholderText(QStringLiteral("my-store"));
  slug_->setMaxLength(kCreateStoreFieldLimit);
  // The mark keeps the leading dot before the domain in right-to-left text.
  auto* suffix = createStoreNote(QStringLiteral("\u200E.") + storefrontDomain, 0.6);
  suffix->setLayoutDirection(Qt::LeftToRight);
  suffix->setObjectName(QStringLiteral("createStoreSlugSuffix"));
  slug_->setTextMargins(0, 0, suffix->sizeHint().width() + UiScale::instance().px(8), 0);
  suffix->setParent(slug_);
  new SlugSuffixPlacer(slug_, suffix);
  connect(slug_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString normalized = normalizeSlug(text);
    if (normalized != text) {
      const int cursor = std::min(static_cast<int>(normalized.size()), slug_->cursorPosition());
      slug_->setText(normalized);
      slug_->setCursorPosition(cursor);
    }
  });
  column->addWidget(slug);
  column->addWidget(createStoreHelpRow(fields.slug().slugSubdomainStore(), slug_));

  auto* colourLabel = new QLabel(texts.app().stores().views().chooseStoreColor());
  TextStyle colourStyle = theme.textTheme.bodyMedium;
  colourStyle.weight = 500;
  colourLabel->setFont(UiScale::instance().font(colourStyle));
  column->addWidget(colourLabel);
  auto* swatches = new QWidget;
  auto* swatchRow = new QHBoxLayout(swatches);
  swatchRow->setContentsMargins(0, 0, 0, 0);
  swatchRow->setSpacing(UiScale::instance().px(12));
  swatchRow->addWidget(new CreateStoreSwatch(0xFF000000, *this));
  for (QRgb colour : createStorePalette()) swatchRow->addWidget(new CreateStoreSwatch(colour, *this));
  swatchRow->addStretch(1);
  column->addWidget(swatches);
}

NewStoreInput ReravuzaCreateStore::input() const {
  return NewStoreInput{name_->text(), slug_->text(), color_, logoUrl_};
}

void ReravuzaCreateStore::setColor(QRgb color) {
  if (color_ == color) return;
  color_ = color;
  markEdited(this);
  emit colorChanged(color);
}

bool ReravuzaCreateStore::isUploadingLogo() const { return logoUploader_->isUploading(); }

void ReravuzaCreateStore::chooseLogo() {
  if (isUploadingLogo() || !pickImage_) return;
  logoUploader_->cubit().upload();
}

void ReravuzaCreateStore::finishLogoUpload(std::optional<QString> url) {
  if (!url) return;
  logoUrl_ = url;
  // The address is the logo at once; the circle shows it once it has loaded.
  QPointer<ReravuzaCreateStore> self(this);
  [](QPointer<ReravuzaCreateStore> form, QString address) -> QCoro::Task<void> {
    auto loading = NetworkImageCache::instance().load(QUrl(address));
    const QImage image = co_await std::move(loading);
    // A later upload may have replaced this logo meanwhile.
    if (!form || form->logoUrl_ != address) co_return;
    static_cast<CreateStoreLogoCircle*>(form->logo_)->setImage(image);
  }(self, *url);
}

void ReravuzaCreateStore::setBusy(bool busy) {
  name_->setEnabled(!busy);
  slug_->setEnabled(!busy);
}

FormDialog* showCreateStoreDialog(QWidget* context, const StoresViewServices& services) {
  auto content = std::make_shared<QPointer<ReravuzaCreateStore>>();
  const QString chat = services.supportChatUrl;
  // The dialog's requests; it lives as long as the dialog.
  auto* creation = new StoreCreationBloc(*services.stores);
  QPointer<StoreCreationBloc> holder(creation);

  FormDialog::Options options;
  options.form.showHeader = false;
  options.form.showCancel = false;
  options.form.fullWidthSubmit = true;
  options.form.clearErrorOnStart = true;
  options.form.submitLabel = createStoreTexts().app().stores().form().createStore();
  options.form.builder = [content, services](FormKey& key) {
    auto* form = new ReravuzaCreateStore(key, services);
    *content = form;
    return form;
  };
  options.form.onSubmit = [content, chat, holder]() -> QCoro::Task<QVariant> {
    const quelva::StoreCreate body = newStoreCreate((*content)->input(), createStoreTexts(), chat);
    auto request = holder->create(body);
    const QString id = co_await std::move(request);
    QVariant created(id);
    co_return created;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("createStoreDialog"));
  creation->setParent(dialog);
  QObject::connect(&dialog->shell(), &FormShell::statusChanged, dialog, [content](FutureStatus status) {
    if (*content) (*content)->setBusy(status == FutureStatus::inProgress);
  });
  auto go = services.go;
  QPointer<QWidget> host(context);
  QObject::connect(dialog, &ModalOverlay::closed, context, [dialog, go, host] {
    const std::optional<QVariant>& id = dialog->result();
    if (!id || !host || !go) return;
    // After the overlay has gone, so the next page is not built under it.
    QTimer::singleShot(0, host, [go, location = storeLocation(id->toString())] { go(location); });
  });
  dialog->show();
  return dialog;
}

}  // namespace ravureda

#include "moc_reravuza_create_store.cpp"
