/*
 * Draws the images page and builds the two forms, a dialog and a panel, that edit the store's icon
 * and logo addresses. Opening a form copies both addresses of the open store into one shared
 * choice. The image fields write to that choice on an upload or a removal, and the save handler
 * reads it when the form is submitted and sends both addresses in one update through the saver.
 * The choice is held by the form's handlers, so it lives on after the function that opened the
 * form has returned.
 */
#include "quelva_ravureda/src/store_settings/sections/images_settings_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

#include <memory>

namespace ravureda {

namespace {

// Asked for at each use, so widgets built after a change of language get the new texts.
const Translations& imagesTexts() { return LocaleSettings::instance().currentTranslations(); }

// The two addresses the form saves; the fields change them.
struct StoreImagesChoice {
  // Starts as the store's own address. A form saved with this picture untouched sends back the
  // address the store had when the form opened.
  std::optional<QString> icon;
  std::optional<QString> logo;
};

enum class StoreImageSlot { icon, logo };

// The heading over a field: its icon, its title and its subtitle.
QWidget* storeImageHeading(LineIcon icon, const QString& title, const QString& subtitle) {
  auto* label = new QLabel(title);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  QWidget* row = settingsRow(settingsRowIcon(icon), label, subtitle);
  // The zero side margins put the heading flush with the field below it, whose column has none
  // either.
  row->layout()->setContentsMargins(0, 4, 0, 4);
  return row;
}

// One picture's field over `choice`: an upload makes its address the
// choice's, a removal clears it.
ImagePickerAndUploader* storeImageField(StoreImageSlot slot, StoreImagesForm form, const QString& storeId,
                                        ReravuzaStoresBloc* stores, std::shared_ptr<StoreImagesChoice> choice) {
  // Together with `form` this settles the bounds below. In the dialog the icon gets 100 by 200 and
  // the logo 300 by 200; in the panel the icon gets 200 by 200 and the logo 300 by 100.
  const bool icon = slot == StoreImageSlot::icon;
  ImagePickerAndUploaderOptions options;
  // Read from the choice and not from the store, so a field built again after an upload starts
  // with the new picture.
  options.initialUrl = icon ? choice->icon : choice->logo;
  // For the store id "42" the panel's folder is "stores/42/settings". The dialog leaves the option
  // at its default.
  if (form == StoreImagesForm::panel) options.folder = QStringLiteral("stores/") + storeId + QStringLiteral("/settings");
  options.maxWidth = icon ? (form == StoreImagesForm::panel ? 200 : 100) : 300;
  options.maxHeight = icon ? 200 : (form == StoreImagesForm::panel ? 100 : 200);
  options.allowCompression = true;
  options.quality = 80;
  options.aspectRatio = icon ? 1 : 3;
  options.aiAspectRatio = icon ? QStringLiteral("1:1") : QStringLiteral("21:9");
  ImagePickerAndUploaderServices services;
  QPointer<ReravuzaStoresBloc> holder(stores);
  // Runs when the field asks, so it gives the store's addresses of that moment. If the stores
  // object is gone or no store is open, the field gets a default ImageFieldStore.
  services.currentStore = [holder] {
    ImageFieldStore shown;
    if (!holder || !holder->state().store) return shown;
    const quelva::Store& store = *holder->state().store;
    shown.id = store.id;
    shown.logoUrl = store.logoUrl;
    shown.iconUrl = store.iconUrl;
    return shown;
  };
  auto* field = new ImagePickerAndUploader(std::move(options), std::move(services));
  field->setObjectName(icon ? QStringLiteral("storeIconField") : QStringLiteral("storeLogoField"));
  // The handler holds its own share of the choice, so it does not depend on the caller's pointer.
  // An upload changes one of the two addresses and leaves the other.
  QObject::connect(field, &ImagePickerAndUploader::uploaded, field, [choice, icon](const QString& url) {
    (icon ? choice->icon : choice->logo) = url;
  });
  QObject::connect(field, &ImagePickerAndUploader::cleared, field, [choice, icon] {
    (icon ? choice->icon : choice->logo).reset();
  });
  return field;
}

// The form's save: both addresses, through the store's save path.
QCoro::Task<QVariant> saveStoreImages(QPointer<QWidget> screen, IntegrationSaver* saver, QString storeId,
                                      std::shared_ptr<StoreImagesChoice> choice) {
  // Copied before the request starts, so an upload or a removal made while it is under way does
  // not change what is sent. The parameters are taken by value because the coroutine goes on after
  // its caller has returned; `saver` must not be null.
  const StoreImagesChoice chosen = *choice;
  // The store passed in is ignored: both addresses go into the update even if one picture was
  // changed.
  IntegrationSaver::UpdateBuilder build = [chosen](const quelva::Store&) {
    return imagesUpdate(chosen.icon, chosen.logo);
  };
  auto request = updateStore(screen, *saver, std::move(storeId), std::move(build));
  co_await std::move(request);
  QVariant saved(true);
  co_return saved;
}

}  // namespace

ImagesSettingsView::ImagesSettingsView(SettingsPageServices services, QString storeId, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return imagesTexts().settingsView().images().updateImages(); }, parent) {
  setObjectName(QStringLiteral("ImagesSettingsView"));
  // Called from this constructor because renderStore is virtual: while the base is being built,
  // this class's override cannot be reached yet.
  render();
}

// Draws the same card for each store; the pictures themselves are shown by the dialog's fields.
void ImagesSettingsView::renderStore(const quelva::Store&, QVBoxLayout& card) {
  const auto& texts = imagesTexts().settingsView();
  auto* title = new QLabel(texts.images().updateImages());
  title->setTextFormat(Qt::PlainText);
  card.addWidget(settingsRow(settingsRowIcon(LineIcon::image), title,
                             texts.sectionSubtitles().manageStoreImagesIcons()));
  card.addWidget(settingsRowDivider());
  auto* icon = new QLabel(texts.images().storeIcon().storeIcon());
  icon->setTextFormat(Qt::PlainText);
  card.addWidget(settingsRow(settingsRowIcon(LineIcon::apps), icon, texts.images().storeIcon().squareImageUsedStore()));
  card.addWidget(settingsRowDivider());
  auto* open = new QPushButton(texts.images().updateImages());
  open->setObjectName(QStringLiteral("imagesOpenDialog"));
  open->setIcon(lineIcon(LineIcon::edit, filledButtonForeground(currentTheme()), 18));
  setThemeRole(open, ThemeRole::filledButton);
  connect(open, &QPushButton::clicked, this, [this] { openImagesDialog(); });
  auto* holder = new QWidget;
  auto* line = new QHBoxLayout(holder);
  line->setContentsMargins(16, 12, 16, 12);
  line->addWidget(open);
  card.addWidget(holder);
}

// Returns as soon as the dialog is shown, or null when no store is open.
FormDialog* ImagesSettingsView::openImagesDialog() {
  const std::optional<quelva::Store> store = openStore();
  if (!store) return nullptr;
  auto choice = std::make_shared<StoreImagesChoice>(StoreImagesChoice{store->iconUrl, store->logoUrl});
  // Measured once, at opening: 499 gives one column and 500 puts the fields side by side. A later
  // resize of the window does not change the arrangement.
  const bool narrow = logicalWindowWidthOf(this) < 500;
  FormDialog::Options options;
  options.form.title = imagesTexts().settingsView().images().updateImages();
  options.form.submitLabel = imagesTexts().app().general().save();
  // Captures copies, since the builder is kept in the options and may run after this method has
  // returned.
  options.form.builder = [choice, narrow, storeId = storeId(), stores = services().stores](FormKey&) {
    const auto& texts = imagesTexts().settingsView().images();
    auto* box = new QWidget;
    auto* sides = new QBoxLayout(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, box);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(16);
    auto* iconColumn = new QVBoxLayout;
    iconColumn->addWidget(storeImageHeading(LineIcon::apps, texts.storeIcon().storeIcon(),
                                            texts.storeIcon().squareImageUsedStore()));
    iconColumn->addWidget(storeImageField(StoreImageSlot::icon, StoreImagesForm::dialog, storeId, stores, choice));
    auto* logoColumn = new QVBoxLayout;
    // The logo's ratio reads "(21:9)" in the one column, "(300×100)" beside the icon.
    logoColumn->addWidget(storeImageHeading(
        LineIcon::image, texts.storeLogo().storeLogo(),
        narrow ? texts.storeLogo().wideImageRatio() : texts.storeLogo().wideImageUsedStore()));
    logoColumn->addWidget(storeImageField(StoreImageSlot::logo, StoreImagesForm::dialog, storeId, stores, choice));
    // Equal stretch gives the icon and the logo the same share of the space.
    sides->addLayout(iconColumn, 1);
    sides->addLayout(logoColumn, 1);
    return box;
  };
  // The page is held weakly because it may be gone by the time the form is submitted. The choice
  // is the one the fields write to.
  options.form.onSubmit = [screen = QPointer<QWidget>(this), saver = services().saver, storeId = storeId(), choice] {
    return saveStoreImages(screen, saver, storeId, choice);
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("imagesDialog"));
  dialog->show();
  return dialog;
}

// `storeId` must be the id of the open store: the addresses shown come from the open store, while
// the save goes to `storeId`. Returns null when no store is open.
PanelRoute* openStoreImagesPanel(QWidget* context, ReravuzaStoresBloc& stores, IntegrationSaver& saver,
                                 const QString& storeId) {
  const std::optional<quelva::Store> store = stores.state().store;
  if (!store) return nullptr;
  auto choice = std::make_shared<StoreImagesChoice>(StoreImagesChoice{store->iconUrl, store->logoUrl});
  QPointer<QWidget> screen(context);
  QPointer<ReravuzaStoresBloc> holder(&stores);
  // Captures by reference, so it has to run before this function returns. The builder and the save
  // handler inside it run later and therefore capture copies.
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    const auto builder = [choice, storeId, holder](FormKey&) {
      const auto& texts = imagesTexts().settingsView().images();
      auto* box = new QWidget;
      auto* column = new QVBoxLayout(box);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(8);
      column->addWidget(storeImageHeading(LineIcon::apps, texts.storeIcon().storeIcon(),
                                          texts.storeIcon().squareImageUsedStore()));
      // The icon centred in a 200 by 200 box.
      auto* iconBox = new QWidget;
      iconBox->setFixedSize(200, 200);
      auto* iconLayout = new QVBoxLayout(iconBox);
      iconLayout->setContentsMargins(0, 0, 0, 0);
      iconLayout->addWidget(storeImageField(StoreImageSlot::icon, StoreImagesForm::panel, storeId, holder, choice));
      column->addWidget(iconBox, 0, Qt::AlignHCenter);
      column->addSpacing(16);
      column->addWidget(storeImageHeading(LineIcon::image, texts.storeLogo().storeLogo(),
                                          texts.storeLogo().wideImageUsedStore()));
      column->addWidget(storeImageField(StoreImageSlot::logo, StoreImagesForm::panel, storeId, holder, choice), 0,
                        Qt::AlignHCenter);
      return box;
    };
    // The saver is kept as a plain pointer and must outlive the panel. `screen` is weak, so
    // `context` may go first.
    auto* panel = new FormPanel(route, imagesTexts().settingsView().images().updateImages(), builder,
                                [screen, saver = &saver, storeId, choice] {
                                  return saveStoreImages(screen, saver, storeId, choice);
                                });
    panel->setObjectName(QStringLiteral("imagesPanel"));
    return panel;
  });
}

}  // namespace ravureda

#include "moc_images_settings_view.cpp"
