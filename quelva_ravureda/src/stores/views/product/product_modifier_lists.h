#pragma once
// The offers and add-ons sections of the modifiers panel. Each draws its
// list from the product editor's values and changes it only by sending the
// holder a whole new list (or none): add and edit through their form panel,
// remove and switch off after a confirmation, reorder by dragging a card.
// Every operation works on the list the holder holds when its form or
// question has closed, and on the card's position, so two equal items stay
// two cards.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/product_modifiers.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace ravureda {

class AddonPhotoOpener;
class ProductEditorBloc;
class ReorderableCardList;
enum class LineIcon;
struct ModifierCardIcons;

// The header row of a modifiers section: the icon, the title, the section's
// AI button (none until it is given) and the switch. A tap on the row or a
// move of the switch asks `onToggle` for the other value; the switch keeps
// showing `enabled` until setEnabledValue says otherwise.
class ModifierSectionTile final : public QFrame {
  Q_OBJECT

 public:
  ModifierSectionTile(LineIcon icon, const QString& title, bool enabled, std::function<void(bool)> onToggle,
                      QWidget* aiButton = nullptr, QWidget* parent = nullptr);

  void setEnabledValue(bool enabled);
  void setTitle(const QString& title);
  [[nodiscard]] bool enabledValue() const { return enabled_; }
  [[nodiscard]] QCheckBox* switchButton() const { return switch_; }
  [[nodiscard]] QLabel* titleLabel() const { return title_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool enabled_;
  std::function<void(bool)> onToggle_;
  QLabel* title_;
  QCheckBox* switch_;
};

// One card of the offers and add-ons lists, painted as one widget (a long
// list would otherwise make a dozen widgets per item): the drag handle, the
// add-on's photo, the title with the offer's code, the subtitle in at most
// two lines, the price with the free-delivery chip, and the edit and delete
// buttons. A tap that is no drag and lands on neither button runs `onTap`.
class ModifierCard final : public QWidget {
  Q_OBJECT

 public:
  struct Content {
    QString title;
    std::optional<QString> code;
    std::optional<QString> subtitle;
    QString price;
    std::optional<QString> chip;
    // Add-ons: the photo square, showing `placeholder` until setPhoto.
    bool hasPhoto = false;
  };
  ModifierCard(Content content, const ModifierCardIcons& icons, QWidget* parent = nullptr);

  void setPhoto(const QPixmap& photo);
  [[nodiscard]] const Content& content() const { return content_; }
  [[nodiscard]] QToolButton* editButton() const { return edit_; }
  [[nodiscard]] QToolButton* removeButton() const { return remove_; }
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;

  std::function<void()> onTap;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Where the parts of the card go at one width.
  struct Lines {
    QRect handle;
    QRect photo;
    int textLeft = 0;
    int textWidth = 0;
    int titleHeight = 0;
    int subtitleHeight = 0;
    int priceHeight = 0;
    int height = 0;
  };
  struct MeasuredLines {
    int width = -1;
    Lines lines;
  };
  // Measuring wraps the subtitle, and a layout asks each card again on every
  // pass (the hint widths and the real one), so the last few widths are
  // kept until the style or the zoom changes.
  [[nodiscard]] const Lines& linesFor(int width) const;
  [[nodiscard]] Lines measure(int width) const;
  void placeButtons();

  mutable std::array<MeasuredLines, 3> measured_;
  mutable std::size_t nextMeasured_ = 0;
  mutable double measuredZoom_ = 0;
  Content content_;
  QPixmap photo_;
  QIcon handle_;
  QToolButton* edit_;
  QToolButton* remove_;
};

// The header of the offers and add-ons lists.
[[nodiscard]] ModifierSectionTile* offersOrAddonsSectionTile(LineIcon icon, std::function<void(bool)> onToggle,
                                                             const QString& title, QWidget* aiButton, bool enabled);

struct ModifierListServices {
  // The current store's currency symbol; empty without a store or currency.
  std::function<QString()> currencySymbol;
  // The product's id, none while it is being created (add-ons only).
  std::optional<QString> productId;
  // Outlives the panel (add-ons only).
  AddonPhotoOpener* photos = nullptr;
};

class ModifierListPanel final : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { offers, addons };

  // `editor` outlives the panel; `aiButton` may be null.
  ModifierListPanel(Kind kind, ProductEditorBloc& editor, ModifierListServices services, QWidget* aiButton = nullptr,
                    QWidget* parent = nullptr);

  // Draws the list again when the holder's list is not the one shown.
  void render();
  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] ModifierSectionTile* header() const { return header_; }
  [[nodiscard]] QPushButton* addButton() const { return add_; }
  [[nodiscard]] QWidget* emptyState() const { return empty_; }
  [[nodiscard]] QPushButton* emptyAddButton() const { return emptyAdd_; }
  [[nodiscard]] ReorderableCardList* cardList() const { return list_; }

  QCoro::Task<void> add();
  QCoro::Task<void> edit(int position);
  QCoro::Task<void> remove(int position);
  void move(int from, int to);
  QCoro::Task<void> toggle(bool on);

 private:
  template <typename Item>
  ModifierList<Item>& shownList();
  template <typename Item>
  void renderItems(const ModifierList<Item>& list);
  template <typename Item>
  QCoro::Task<void> addItem();
  template <typename Item>
  QCoro::Task<void> editItem(int position);
  template <typename Item>
  QCoro::Task<void> removeItem(int position);
  template <typename Item>
  void moveItem(int from, int to);
  template <typename Item>
  QCoro::Task<std::optional<Item>> openForm(std::optional<Item> item);
  QWidget* makeCard(const quelva::ProductOffer& offer);
  QWidget* makeCard(const quelva::ProductAddon& addon);
  ModifierCard* finishCard(ModifierCard* card);
  // The card's place now: it may have moved since the card was made.
  [[nodiscard]] int positionOf(const QWidget* card) const;
  [[nodiscard]] std::function<void(QWidget*)> editCard();
  [[nodiscard]] std::function<void(QWidget*)> removeCard();

  Kind kind_;
  ProductEditorBloc& editor_;
  ModifierListServices services_;
  ModifierList<quelva::ProductOffer> shownOffers_;
  ModifierList<quelva::ProductAddon> shownAddons_;
  bool rendered_ = false;
  QString shownCurrency_;
  std::shared_ptr<const ModifierCardIcons> icons_;

  ModifierSectionTile* header_ = nullptr;
  QWidget* body_ = nullptr;
  QPushButton* add_ = nullptr;
  QWidget* empty_ = nullptr;
  QPushButton* emptyAdd_ = nullptr;
  ReorderableCardList* list_ = nullptr;
};

}  // namespace ravureda
