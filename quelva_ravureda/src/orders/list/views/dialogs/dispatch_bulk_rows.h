#pragma once
// The rows of every carrier's bulk-send dialog as one painted list: a record
// list model of DispatchBulkRow and one card delegate, no widget per row, so
// a selection of a thousand orders costs one view. Rows differ in height
// (a result text, field messages, the "Edit and resend" button), which the
// delegate measures from the row alone; the list is as tall as its rows and
// scrolls with the dialog's column around it.

#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"

#include <QListView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ravureda {

// What a row's card shows of the carrier's request.
struct DispatchBulkAddress {
  QString stateName;  // empty or "unknown" when the request has none
  QString cityName;
  bool stopDesk = false;
  bool operator==(const DispatchBulkAddress&) const = default;
};

// One card of the list, as the bulk send draws its row.
struct DispatchBulkRow {
  // Shared, never replaced: rows are copied on every change of their
  // result, and an order record is large.
  std::shared_ptr<const quelva::Order> order;
  DispatchBulkAddress address;
  // Set when the row's last send failed: the one test of a failed row.
  std::optional<LaravelValidationError> validationError;
  std::optional<QString> statusMessage;
  bool isSuccess = false;
  bool isSending = false;
  // A sent row's tracking, which its card offers to copy; none without.
  std::optional<QString> tracking;
  // The order's total at the end of the title line, written as the carrier
  // writes it; none where the carrier's row shows no total.
  std::optional<QString> total;
  // The row's last send had no answer in time: it failed, and its button
  // checks the order instead of editing and resending it.
  bool checkFirst = false;

  // Every field is shown: a row whose fields all match draws the same, in
  // whatever language it was worded (the total's currency included).
  bool operator==(const DispatchBulkRow&) const = default;

  [[nodiscard]] bool failed() const { return validationError.has_value(); }
  [[nodiscard]] bool hasState() const;
  [[nodiscard]] bool hasCity() const;
};

// The badge of an order: its "displayId" when set, else its id, cut to four
// characters.
[[nodiscard]] QString dispatchBulkBadge(const quelva::Order& order);

// A snack bar for the orders screen after an operation of a bulk dialog.
struct DispatchBulkNotice {
  enum class Kind { none, info, success, error };
  Kind kind = Kind::none;
  QString text;
};

// Where the parts of one card go, placed left to right inside the card's
// content; paint, height and clicks read the same placement.
struct DispatchBulkCardLayout {
  QRect badge;
  QRect mark;
  QList<QRect> lines;  // title, order number, state, city, delivery type
  QRect total;         // at the title line's end; empty without a total
  QRect notice;        // the hint, the warning box or the result's first line
  QList<QRect> statusLines;
  QList<QRect> fieldLines;
  QRect resendButton;  // empty unless the row failed
  QRect copyButton;    // empty unless the row has a tracking
  int height = 0;
};

class DispatchBulkRowDelegate final : public RecordCardDelegate<DispatchBulkRow> {
 public:
  explicit DispatchBulkRowDelegate(QObject* parent = nullptr);

  // `width` is the card's content width, in device pixels.
  [[nodiscard]] DispatchBulkCardLayout layoutFor(const DispatchBulkRow& row, int width) const;
  // The row's whole height in the list (card, padding and gap).
  [[nodiscard]] int rowHeight(const DispatchBulkRow& row) const;
  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The row's "Edit and resend" button inside the row's rectangle; empty
  // when it has none.
  [[nodiscard]] QRect resendButtonIn(const QRect& rowRect, Qt::LayoutDirection direction,
                                     const DispatchBulkRow& row) const;
  // The same for the button that copies a sent row's tracking.
  [[nodiscard]] QRect copyButtonIn(const QRect& rowRect, Qt::LayoutDirection direction,
                                   const DispatchBulkRow& row) const;
  // How many field messages a failed row lists (3 unless a carrier says).
  void setFieldLineLimit(int limit) { fieldLineLimit_ = limit; }
  [[nodiscard]] int fieldLineLimit() const { return fieldLineLimit_; }

  // A click on a row that is not sending: on one of its buttons, or
  // anywhere else.
  std::function<void(int row)> onTap;
  std::function<void(int row)> onResend;
  std::function<void(int row)> onCopy;

 protected:
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const DispatchBulkRow& row) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  [[nodiscard]] QStringList fieldLines(const DispatchBulkRow& row) const;
  [[nodiscard]] QRect contentButton(const QRect& rowRect, Qt::LayoutDirection direction, const DispatchBulkRow& row,
                                    QRect DispatchBulkCardLayout::*button) const;

  int fieldLineLimit_ = 3;
};

class DispatchBulkRowList final : public QListView {
  Q_OBJECT

 public:
  explicit DispatchBulkRowList(QWidget* parent = nullptr);
  ~DispatchBulkRowList() override;

  // The rows in order: changed rows are updated in place (the scroll place
  // stays), another set of orders replaces the list.
  void setRows(const QList<DispatchBulkRow>& rows);
  [[nodiscard]] const RecordListModel<DispatchBulkRow>& rows() const { return *model_; }
  [[nodiscard]] DispatchBulkRowDelegate& delegate() const { return *delegate_; }
  // Where a row's "Edit and resend" button is, in the viewport; empty when
  // the row has none.
  [[nodiscard]] QRect resendButtonRect(int row) const;
  [[nodiscard]] QRect copyButtonRect(int row) const;
  void setFieldLineLimit(int limit);

 signals:
  void rowTapped(int row);
  void resendTapped(int row);
  void copyTapped(int row);

 private:
  void fitHeight();

  RecordListModel<DispatchBulkRow>* model_;
  DispatchBulkRowDelegate* delegate_;
};

}  // namespace ravureda
