/*
 * Builds the chip for one tag, the button whose menu puts a store tag on an order, and the dialog
 * that changes or removes one tag's entries. None of them alters the entry list itself: each turns
 * the user's choice into an edit function, and OrderTagWriter applies it to the entries it has
 * when that edit's turn comes. The writes run as QCoro tasks that the click handlers start and let
 * go, so each task catches its own failures. Adding from the menu gives no message, while the
 * dialog reports both outcomes in snack bars.
 */
#include "quelva_ravureda/src/orders/tags/order_tag_widgets.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/actions/order_menu_card.h"
#include "quelva_ravureda/src/orders/table/order_cell_texts.h"
#include "quelva_ravureda/src/orders/tags/order_tag_edits.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& tagTexts() { return LocaleSettings::instance().currentTranslations(); }

// The narrowing to 32 bits keeps the ARGB bits whether the number was stored unsigned or signed:
// 4280391411 and -14575885 both become 0xFF2196F3. fromRgba keeps the alpha byte, which building a
// QColor straight from a QRgb would drop.
QColor storedColor(qint64 argb) { return QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(argb))); }

// "2026-12-01 at 09:30" in the current language, from the time as stored.
QString tagDateText(const quelva::DateTime& time) {
  return storedTimeText(time, tagTexts().ordersView().customTags().addedAtFormat());
}

// A failed menu write shows nothing to the merchant; it goes to the trace.
QCoro::Task<void> addTagInBackground(OrderTagWriter* writer, quelva::Order order, OrderTagWriter::Edit edit) {
  // Nobody awaits this task, so an exception leaving it would reach no handler; catching all here
  // is what puts the failure in the trace. The order and the edit are taken by value because they
  // must outlive the click that started the write.
  try {
    (void)co_await writer->write(std::move(order), std::move(edit));
  } catch (...) {
    qWarning().noquote() << "Adding a tag to an order failed:" << errorText(std::current_exception());
  }
}

// Delete closes the dialog only once the write went through; a failure
// leaves it open under its message.
QCoro::Task<void> deleteTagEntries(OrderTagWriter* writer, quelva::Order order, QString name,
                                   std::shared_ptr<QPointer<FormDialog>> dialogRef, QString done) {
  try {
    // The edit carries its own copy of the name and filters whatever entries the writer passes in,
    // so entries of other tags that were added since the dialog opened stay.
    OrderTagWriter::Edit remove = [name](TagEntries current) { return withoutTag(std::move(current), name); };
    (void)co_await writer->write(std::move(order), std::move(remove));
    // Looked up only after the write has finished: if the user closed the dialog meanwhile, the
    // pointer is null and nothing is shown or dismissed.
    if (QPointer<FormDialog> dialog = *dialogRef) {
      // The parent is fetched before dismiss(), because the success message has to appear on a
      // widget that stays when the dialog goes.
      QWidget* where = dialog->parentWidget();
      dialog->dismiss();
      if (where) SnackbarContextX::showSuccessSnackBar(where, done);
    }
  } catch (...) {
    const QString error = errorText(std::current_exception());
    if (QPointer<FormDialog> dialog = *dialogRef) SnackbarContextX::showErrorSnackBar(dialog, error);
  }
}

}  // namespace

// The background keeps the stored alpha through the #AARRGGBB form, while the text colour is
// written as plain #RRGGBB. The radius of 12 is half the fixed height of 24, which gives fully
// round ends; change the two together.
OrderTagChip::OrderTagChip(const quelva::CustomOrderTag& tag, QWidget* parent) : QPushButton(tag.name, parent) {
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(24);
  setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:12px;padding:0 10px;"
                               "min-height:0;font-size:11px;}")
                    .arg(storedColor(tag.color).name(QColor::HexArgb), textColorOnStored(tag.color).name()));
}

// Defined here so that the header can do with forward declarations of the order and tag types.
// `offered` is worked out once in the constructor and is not refreshed, so a menu shows the tags
// that were free when it was built.
struct AddCustomTagMenu::Data {
  quelva::Order order;
  QList<quelva::CustomOrderTag> offered;
  OrderTagInputs inputs;
};

AddCustomTagMenu::AddCustomTagMenu(const quelva::Order& order, const QList<quelva::CustomOrderTag>& storeTags,
                                   OrderTagInputs inputs, double windowWidth, QWidget* parent)
    : QWidget(parent),
      d_(std::make_unique<Data>(Data{order, tagsOfferedFor(order, storeTags), std::move(inputs)})),
      button_(new QPushButton),
      controller_(new MenuController(this)) {
  const auto& texts = tagTexts().ordersView().customTags();
  const QColor primary = currentTheme().colorScheme.primary;
  button_->setToolTip(texts.customTags());
  button_->setIcon(lineIcon(LineIcon::edit, primary, 18));
  button_->setFixedHeight(30);
  button_->setMinimumWidth(30);
  // Below 500 the button shrinks to its icon: at 499 it is 30 wide with no text and 5px right
  // padding, at 500 it shows the text with 10px. The radius of 15 is half the height, so the
  // narrow form is a circle.
  const bool narrow = windowWidth < 500;
  if (narrow) button_->setFixedWidth(30);
  else button_->setText(texts.tag());
  button_->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:1px solid %1;"
                                        "border-radius:15px;font-size:11px;min-height:0;padding:0 %2px 0 5px;}")
                             .arg(primary.name())
                             .arg(narrow ? 5 : 10));

  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(4, 4, 4, 4);
  rows->setSpacing(0);
  auto* addNew = new OrderMenuLine(lineIcon(LineIcon::edit, primary, 16), texts.addNewTag(), content);
  addNew->setObjectName(QStringLiteral("addNewTag"));
  // The menu closes first, so that it is not left open behind whatever the callback shows.
  // `content` is only the context widget for that callback; without a callback the click just
  // closes the menu.
  connect(addNew, &QPushButton::clicked, this, [this, content] {
    controller_->close();
    if (d_->inputs.addNewTag) d_->inputs.addNewTag(content);
  });
  rows->addWidget(addNew);
  auto* divider = new QFrame(content);
  divider->setFrameShape(QFrame::HLine);
  rows->addWidget(divider);
  for (const quelva::CustomOrderTag& tag : d_->offered) {
    auto* row = new QWidget(content);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* entry = new OrderMenuLine(lineIcon(LineIcon::edit, storedColor(tag.color), 16), tag.name, row);
    entry->setObjectName(QStringLiteral("tag:") + tag.name);
    // The handlers of a row hold their own copy of the tag, since the loop variable is gone by the
    // time of a click.
    connect(entry, &QPushButton::clicked, this, [this, tag] {
      controller_->close();
      addTagToOrder(tag);
    });
    auto* remove = new QToolButton(row);
    remove->setIcon(lineIcon(LineIcon::trash, currentTheme().roles.danger, 16));
    remove->setAutoRaise(true);
    // This concerns the store's tag, not the order: the callback receives the tag and nothing is
    // written to the order here. Unlike the entry beside it, it does not close the menu itself.
    connect(remove, &QToolButton::clicked, this, [this, content, tag] {
      if (d_->inputs.deleteStoreTag) d_->inputs.deleteStoreTag(content, tag);
    });
    line->addWidget(entry, 1);
    line->addWidget(remove);
    rows->addWidget(row);
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* menu = new Menu(button_, orderMenuCard(content), controller_, MenuAlignment::bottomLeft, this);
  layout->addWidget(menu);
  connect(button_, &QPushButton::clicked, controller_, &MenuController::toggle);
}

// Defaulted here and not in the header, because unique_ptr can delete Data only where the type is
// complete.
AddCustomTagMenu::~AddCustomTagMenu() = default;

QStringList AddCustomTagMenu::offeredNames() const {
  QStringList names;
  for (const auto& tag : d_->offered) names.append(tag.name);
  return names;
}

// User and time are fixed at the click, so an edit that waits behind another write still records
// when the tag was chosen. `d_->order` is the order as it was when the menu was built; the lambda
// appends to the entries the writer supplies, not to that order's list. Without a writer the call
// does nothing.
void AddCustomTagMenu::addTagToOrder(const quelva::CustomOrderTag& tag) {
  if (!d_->inputs.writer) return;
  const std::optional<QString> userId = d_->inputs.signedInUserId ? d_->inputs.signedInUserId() : std::nullopt;
  const quelva::DateTime now = quelva::DateTime::now();  // local time, written without a zone
  addTagInBackground(d_->inputs.writer, d_->order,
                     [tag, userId, now](TagEntries entries) { return withTagAdded(std::move(entries), tag, userId, now); });
}

FormDialog* editCustomOrderTagsHistories(QWidget* context, const quelva::Order& order, const QString& name,
                                         const OrderTagInputs& inputs) {
  const auto& texts = tagTexts();
  const auto& group = texts.ordersView().customTags();
  // Texts as read at opening; the lambdas below keep copies.
  const QString noteText = group.note(), addDateText = group.addDate(), addedByText = group.addedBy();
  const QString taggedText = group.orderTagged(), deletedText = group.tagDeleted();
  const QString deleteText = texts.app().general().delete_(), saveText = texts.app().general().save();
  const TagEntries entries = quelva::customOrderTagHistories(order);
  // Several entries may carry the same tag name; the first one supplies the note, date and author
  // shown. `entry` points into the local list, so what the later callbacks need is copied out of
  // it before this function returns.
  const auto first = std::find_if(entries.cbegin(), entries.cend(), [&](const auto& e) { return e.tag.name == name; });
  const quelva::CustomOrderTagHistory* entry = first == entries.cend() ? nullptr : &*first;
  // Save writes this same time back, so changing a note keeps the entry's date. Without an entry
  // it is the moment of opening.
  const quelva::DateTime addedAt = entry ? entry->createdAt : quelva::DateTime::now();
  const quelva::Store* store = inputs.store ? inputs.store() : nullptr;
  const std::optional<QString> userId = inputs.signedInUserId ? inputs.signedInUserId() : std::nullopt;
  // Without a store or a signed-in user nobody counts as the owner, and two missing ids can never
  // match each other.
  const bool owns = store && userId && store->userId == *userId;
  const bool mayEdit = mayEditTagEntry(owns, userId, entries, name);
  const QString author =
      tagAuthorText(entry, userId, store ? store->members : quelva::KeepingMap<quelva::StoreMember>{},
                    texts.app().general().you(), group.unknown());

  // The callbacks are made before the field and the dialog exist, so they share these holders,
  // which are filled later. The QPointer inside turns null once its widget is destroyed.
  auto note = std::make_shared<QPointer<QLineEdit>>();
  auto dialogRef = std::make_shared<QPointer<FormDialog>>();
  OrderTagWriter* writer = inputs.writer;

  FormDialog::Options options;
  options.form.title = texts.ordersView().orderLabel();
  options.form.showCancel = false;
  options.form.builder = [=, initialNote = entry ? entry->note.value_or(QString()) : QString()](FormKey&) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* noteLabel = new QLabel(noteText, body);
    auto* edit = new QLineEdit(initialNote, body);
    edit->setObjectName(QStringLiteral("tagNote"));
    *note = edit;
    column->addWidget(noteLabel);
    column->addWidget(edit);
    // Both texts are escaped because the label is read as HTML. The two-argument arg() replaces
    // both places in one pass, so a "%2" inside the first text is left alone.
    auto* date = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(addDateText.toHtmlEscaped(),
                                                               tagDateText(addedAt).toHtmlEscaped()),
                            body);
    date->setObjectName(QStringLiteral("tagDate"));
    column->addWidget(date);
    auto* by = new QLabel(addedByText + QLatin1Char(' ') + author, body);
    by->setObjectName(QStringLiteral("tagAuthor"));
    by->setStyleSheet(QStringLiteral("font-size:10px;color:%1;").arg(cssColor(currentTheme().roles.neutral)));
    column->addWidget(by);
    return body;
  };
  // Save rewrites every entry of the tag from the list read at opening; the
  // dialog closes after its message either way.
  options.form.onSubmit = [=]() -> QCoro::Task<QVariant> {
    const QString text = *note ? (*note)->text() : QString();
    const std::optional<QString> author = userId;
    QPointer<FormDialog> dialog = *dialogRef;
    try {
      // Works on the entries the writer hands in and puts the signed-in user down as author, so an
      // owner who saves somebody else's entry becomes its author.
      OrderTagWriter::Edit save = [=](TagEntries current) {
        return withTagSaved(std::move(current), name, author, text, addedAt);
      };
      (void)co_await writer->write(order, std::move(save));
      if (dialog) SnackbarContextX::showSuccessSnackBar(dialog, taggedText);
    } catch (...) {
      const QString error = errorText(std::current_exception());
      if (dialog) SnackbarContextX::showErrorSnackBar(dialog, error);
    }
    co_return QVariant();
  };
  options.form.submitButtonBuilder = [=](std::function<void()> submit) -> QWidget* {
    auto* row = new QWidget;
    // Without the right to edit, the row stays empty, and the dialog offers neither button.
    if (!mayEdit) return row;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* remove = new QPushButton(deleteText, row);
    remove->setObjectName(QStringLiteral("deleteTag"));
    remove->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border-radius:8px;padding:6px 14px;}")
                              .arg(cssColor(currentTheme().roles.danger)));
    auto* save = new QPushButton(saveText, row);
    save->setObjectName(QStringLiteral("saveTag"));
    QObject::connect(save, &QPushButton::clicked, row, [submit] { submit(); });
    // Delete bypasses submit(), so the form does not close by itself; deleteTagEntries dismisses
    // it after the write.
    QObject::connect(remove, &QPushButton::clicked, row,
                     [=] { deleteTagEntries(writer, order, name, dialogRef, deletedText); });
    buttons->addStretch();
    buttons->addWidget(remove);
    buttons->addWidget(save);
    return row;
  };
  // Until the holder is filled just below, the callbacks find no dialog and would show no message.
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogRef = dialog;
  return dialog;
}

}  // namespace ravureda

#include "moc_order_tag_widgets.cpp"
