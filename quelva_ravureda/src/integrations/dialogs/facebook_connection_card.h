#pragma once
// The Meta Business card at the top of the Meta pixel form: it connects the
// merchant's ad account, keeps the grant in the form and offers the
// account's pixels in a picker, each added with its access token. Nothing is
// saved until the form is. A change of language draws the card again; the
// picker rewords its texts and rows in place, the ticks kept.

#include "quelva_ravureda/src/integrations/facebook_marketing_connection.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace ravureda {

class IconDialog;
class PixelDialogContent;
class ProductPixelRowList;

// The pixels the picker adds: for each id in `selection`, in its order, the
// first fetched pixel with it, unless `form` already holds that id; an
// unnamed one takes `unnamed`.
[[nodiscard]] QList<quelva::MetaPixel> pickedFacebookPixels(const QList<FacebookMarketingPixel>& fetched,
                                                            const QStringList& selection,
                                                            const QList<QString>& formIds, const QString& unnamed);

class FacebookConnectionCard final : public QWidget {
  Q_OBJECT

 public:
  // `connection` may be null (no browser session): the button then does
  // nothing. `form` owns the card.
  FacebookConnectionCard(PixelDialogContent& form, QString storeId, FacebookMarketingConnection* connection,
                         QWidget* parent = nullptr);

  [[nodiscard]] bool isConnecting() const { return connecting_; }
  // Whether the form holds a grant (its own or the stored one).
  [[nodiscard]] bool isConnected() const;
  [[nodiscard]] const QList<FacebookMarketingPixel>& fetchedPixels() const { return fetched_; }
  [[nodiscard]] QPushButton* connectButton() const { return button_; }

  // The button: connects unless a connection runs.
  void connectAccount();
  // What a connection gave, or its failure's text.
  void handleOAuthSuccess(const FacebookMarketingResult& result);
  void handleOAuthError(const QString& error);
  // The picker over the fetched pixels.
  IconDialog* showSelectPixelsDialog();

 private:
  static QCoro::Task<void> runConnection(QPointer<FacebookConnectionCard> self, FacebookMarketingConnection* connection,
                                         QString storeId);
  void render();

  PixelDialogContent& form_;
  QString storeId_;
  FacebookMarketingConnection* connection_;
  bool connecting_ = false;
  QList<FacebookMarketingPixel> fetched_;
  QVBoxLayout* column_;
  QPushButton* button_ = nullptr;
};

// The picker's content: the count, the access token note, and one row per
// fetched pixel (those the form holds ticked and locked); "Add (N)" adds
// the ticked ones in the order they were ticked.
class FacebookPixelPicker final : public QWidget {
  Q_OBJECT

 public:
  FacebookPixelPicker(PixelDialogContent& form, QList<FacebookMarketingPixel> fetched, QWidget* parent = nullptr);

  [[nodiscard]] const QStringList& selection() const { return selection_; }
  [[nodiscard]] ProductPixelRowList* rows() const { return rows_; }
  [[nodiscard]] QPushButton* addButton() const { return add_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  void toggle(const QString& id, bool ticked);
  // Adds the selection to the form; false when nothing is selected.
  bool addSelected();

 signals:
  void done();

 private:
  // The rows of the fetched pixels, worded in the current language, the
  // ticked ones ticked.
  void fillRows();
  void refresh();

  PixelDialogContent& form_;
  QList<FacebookMarketingPixel> fetched_;
  QStringList selection_;
  ProductPixelRowList* rows_;
  QPushButton* add_;
  QPushButton* cancel_;
};

}  // namespace ravureda
