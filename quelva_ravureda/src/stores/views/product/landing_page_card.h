#pragma once
// The card of one product landing page: a picture of the live page on top
// (a screenshot of its public address, taken anew whenever the page
// changes), the check box that selects it, the owner's menu in the
// picture's top corner and an optional badge in its bottom corner; below,
// the page's name, its description and the time since its last change, and
// a button that opens the public page. The card keeps no state of its own:
// its owner decides what a tap, a long press, the check box and the menu do.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva/stores/store.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;

namespace ravureda {

struct LandingPageCardOptions {
  quelva::ProductLandingPage page;
  bool selected = false;
  // The check box's new value.
  std::function<void(std::optional<bool>)> onSelectionChanged;
  std::function<void()> onTap;
  std::function<void()> onLongPress;
  // Made once, shown in the picture's top corner (the owner's page menu).
  std::function<QWidget*(const quelva::ProductLandingPage& page, QWidget* parent)> menuBuilder;
  // The page's public address; none or empty: no screenshot is asked for.
  std::optional<QString> previewUrl;
  // Taken; shown in the picture's bottom corner.
  QWidget* badge = nullptr;
  // Read when the open button is pressed; none opens nothing.
  std::function<std::optional<quelva::Store>()> currentStore;
  // Opens an address in the system's browser.
  std::function<void(const QString&)> openUrl;
};

class LandingPageCard final : public QWidget {
  Q_OBJECT

 public:
  // A press held this long is a long press.
  static constexpr int kLongPressMs = 500;

  explicit LandingPageCard(LandingPageCardOptions options, QWidget* parent = nullptr);
  ~LandingPageCard() override;

  [[nodiscard]] const quelva::ProductLandingPage& page() const { return options_.page; }
  [[nodiscard]] bool selected() const { return options_.selected; }
  // Redraws the border and the check box without rebuilding the card.
  void setSelected(bool selected);

  // The address of the picture; empty without a preview address.
  [[nodiscard]] QString screenshotUrl() const;
  [[nodiscard]] QCheckBox* checkBox() const { return check_; }
  [[nodiscard]] QToolButton* openButton() const { return open_; }
  [[nodiscard]] QWidget* badge() const { return options_.badge; }
  [[nodiscard]] QWidget* menu() const { return menu_; }
  [[nodiscard]] QLabel* descriptionLabel() const { return description_; }
  [[nodiscard]] bool showsPicture() const { return !picture_.isNull(); }
  // Opens the store's public page of this landing page, as the open button does.
  void openPage();

  // The screenshot service's host (scheme and host), a deployment setting.
  [[nodiscard]] static QUrl screenshotServiceUrl();
  static void setScreenshotServiceUrl(const QUrl& url);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QCoro::Task<void> loadPicture();
  void place();
  [[nodiscard]] QRectF pictureBox() const;

  LandingPageCardOptions options_;
  QImage picture_;
  QCheckBox* check_ = nullptr;
  QWidget* menu_ = nullptr;
  QWidget* badgeBox_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* updated_ = nullptr;
  QToolButton* open_ = nullptr;
  QTimer* longPress_ = nullptr;
  bool pressed_ = false;
  bool longPressed_ = false;
};

// The screenshot service's address of a page's picture: "/v1/screenshot"
// with "url" the preview address and "?v=" the page's change time (so a
// changed page gets a new picture), percent-encoded as a URI component,
// then "&width=1024&height=512.0".
[[nodiscard]] QString landingPageScreenshotUrl(const QUrl& service, const QString& previewUrl,
                                               const quelva::DateTime& updatedAt);

}  // namespace ravureda
