#include "quelva_ravureda/src/router/page_registry.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/route_table.h"
#include "quelva_ravureda/src/router/router.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

QString describe(const QVariant& value) {
  if (value.typeId() == QMetaType::QByteArray) return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  if (value.canConvert<QString>()) return value.toString();
  return QString::fromLatin1(value.typeName());
}

QString describe(const QVariantMap& arguments) {
  QStringList parts;
  for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
    parts.append(it.key() + QLatin1Char('=') + describe(it.value()));
  }
  return parts.join(QStringLiteral(", "));
}

// The way back from a page outside the store shell, whose sidebar it lacks,
// and from every error page: the page it was pushed over, else the nearest
// screen above it, else the stores list.
QToolButton* placeholderBackButton(Router* router, QWidget* parent) {
  auto* back = new QToolButton(parent);
  back->setObjectName(QStringLiteral("placeholderBack"));
  back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back->setAutoRaise(true);
  // The standard back arrow points the way the layout reads.
  back->setIcon(back->style()->standardIcon(QStyle::SP_ArrowBack));
  bindTexts(back, [back] { back->setText(LocaleSettings::instance().currentTranslations().app().general().back()); });
  QObject::connect(back, &QToolButton::clicked, back, [router = QPointer<Router>(router)] {
    if (!router) return;
    if (router->canPop()) {
      router->pop();
    } else {
      router->go(QStringLiteral("/stores"));
    }
  });
  return back;
}

// Stands in for a screen whose feature has not registered it yet. Its texts
// are developer-facing names, not translated wording; only its way back is.
class PlaceholderPage final : public QWidget, public RoutedPage {
 public:
  explicit PlaceholderPage(const PageRequest& request) : QWidget(request.parent) {
    setObjectName(QStringLiteral("placeholderPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    // An error page is no screen of its own: it always shows the way back.
    const bool error = request.page == QLatin1String(kRouteErrorPage);
    if (request.router && (error || !request.match.shellStoreId)) {
      auto* bar = new QHBoxLayout;
      bar->addWidget(placeholderBackButton(request.router, this));
      bar->addStretch();
      layout->addLayout(bar);
    }
    if (error) {
      // What the merchant reads, in their language; the names below are
      // for whoever reports it.
      auto* message = new QLabel(this);
      message->setObjectName(QStringLiteral("routeErrorMessage"));
      message->setAlignment(Qt::AlignCenter);
      message->setWordWrap(true);
      const bool missing = request.arguments.value(QStringLiteral("kind")).toString() == u"noRoute";
      bindTexts(message, [message, missing] {
        const auto& general = LocaleSettings::instance().currentTranslations().app().general();
        message->setText(missing ? general.pageNotFound() : general.pageNotOpened());
      });
      UiScale::instance().bind(message, [message] {
        QFont font;
        font.setPixelSize(UiScale::instance().px(20));
        font.setWeight(QFont::DemiBold);
        message->setFont(font);
      });
      message_ = message;
    }
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("placeholderTitle"));
    title_->setAlignment(Qt::AlignCenter);
    // Only size and weight are set, so the family keeps following the
    // theme; the theme's fonts carry pixel sizes, which have no point size
    // to scale from.
    UiScale::instance().bind(title_, [title = title_] {
      QFont font;
      font.setPixelSize(UiScale::instance().px(18));
      font.setWeight(QFont::DemiBold);
      title->setFont(font);
    });
    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("placeholderArguments"));
    details_->setAlignment(Qt::AlignCenter);
    details_->setWordWrap(true);
    // Developer-facing Latin names and paths: read left to right in every
    // locale, or right to left would reorder their punctuation.
    title_->setLayoutDirection(Qt::LeftToRight);
    details_->setLayoutDirection(Qt::LeftToRight);
    layout->addStretch();
    if (message_) layout->addWidget(message_);
    layout->addWidget(title_);
    layout->addWidget(details_);
    layout->addStretch();
    display(request);
  }

  void routeChanged(const PageRequest& request) override { display(request); }

 private:
  void display(const PageRequest& request) {
    // A page beneath the location's own names the path up to its route; an
    // error page names the location that failed.
    const RouteMatch& match = request.match;
    const bool own = request.page == QLatin1String(kRouteErrorPage) || match.pageKey.isEmpty() ||
                     match.pageKey == match.location.path;
    title_->setText(request.page + QStringLiteral(" — ") + (own ? match.uri() : match.pageKey));
    details_->setText(describe(request.arguments));
  }

  QLabel* message_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* details_ = nullptr;
};

// Stands in for a wrapper or gate nobody registered: a frame naming it,
// around its content.
QFrame* placeholderFrame(const QString& name, const PageRequest& request) {
  auto* frame = new QFrame(request.parent);
  frame->setObjectName(QStringLiteral("placeholderWrapper"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(4, 4, 4, 4);
  const QString subject = name == QLatin1String(kStoreDashboard)
                              ? request.match.shellStoreId.value_or(QString())
                              : request.match.uri();
  auto* title = new QLabel(name + QStringLiteral(" — ") + subject, frame);
  title->setObjectName(QStringLiteral("placeholderWrapperTitle"));
  layout->addWidget(title);
  return frame;
}

QWidget* placeholderWrapper(const QString& name, QWidget* content, const PageRequest& request) {
  QFrame* frame = placeholderFrame(name, request);
  static_cast<QBoxLayout*>(frame->layout())->addWidget(content, 1);
  return frame;
}

// The page of an unregistered gate is built at once, inside the frame.
QWidget* placeholderGate(const QString& name, const PageRegistry::ContentBuilder& content, const PageRequest& request) {
  QFrame* frame = placeholderFrame(name, request);
  static_cast<QBoxLayout*>(frame->layout())->addWidget(content(frame), 1);
  return frame;
}

}  // namespace

void PageRegistry::registerPage(const QString& name, PageBuilder builder) {
  pages_[name] = std::move(builder);
}

void PageRegistry::registerWrapper(const QString& name, WrapperBuilder builder) {
  wrappers_[name] = std::move(builder);
}

void PageRegistry::registerGate(const QString& name, GateBuilder builder) { gates_[name] = std::move(builder); }

void PageRegistry::unregisterPage(const QString& name) { pages_.erase(name); }

bool PageRegistry::hasPage(const QString& name) const { return pages_.count(name) > 0; }

namespace {

template <typename Builders>
QStringList namesOf(const Builders& builders) {
  QStringList names;
  for (const auto& [name, builder] : builders) names.append(name);
  return names;
}

template <typename Builders>
typename Builders::mapped_type builderOf(const Builders& builders, const QString& name) {
  const auto it = builders.find(name);
  return it != builders.end() ? it->second : typename Builders::mapped_type();
}

}  // namespace

QStringList PageRegistry::pageNames() const { return namesOf(pages_); }
QStringList PageRegistry::wrapperNames() const { return namesOf(wrappers_); }
QStringList PageRegistry::gateNames() const { return namesOf(gates_); }
PageRegistry::PageBuilder PageRegistry::pageBuilder(const QString& name) const { return builderOf(pages_, name); }
PageRegistry::WrapperBuilder PageRegistry::wrapperBuilder(const QString& name) const {
  return builderOf(wrappers_, name);
}
PageRegistry::GateBuilder PageRegistry::gateBuilder(const QString& name) const { return builderOf(gates_, name); }

namespace {

// The page is an editor, or holds its editor view (a page that owns the
// view's holders) from the start.
bool answersForDrafts(QWidget& page) {
  if (dynamic_cast<DraftHolder*>(&page)) return true;
  const QList<QWidget*> inside = page.findChildren<QWidget*>();
  return std::any_of(inside.begin(), inside.end(), [](QWidget* widget) { return dynamic_cast<DraftHolder*>(widget); });
}

}  // namespace

QWidget* PageRegistry::buildPage(const PageRequest& request) const {
  const auto it = pages_.find(request.page);
  if (it == pages_.end()) return new PlaceholderPage(request);
  QWidget* page = it->second(request);
  if (page && request.parent && page->parentWidget() != request.parent) page->setParent(request.parent);
  // An editor route's page answers for its drafts, or is not shown: an
  // editor that could lose work without a question is a fault of the build.
  const bool editor =
      request.match.route && request.match.route->editor && request.page != QLatin1String(kRouteErrorPage);
  if (editor && page && !answersForDrafts(*page)) {
    delete page;
    throw PageArgumentError((request.page + QStringLiteral(" edits but is not a DraftHolder")).toStdString());
  }
  return page;
}

QWidget* PageRegistry::buildWrapper(const QString& name, QWidget* content, const PageRequest& request) const {
  const auto it = wrappers_.find(name);
  QWidget* wrapper = it != wrappers_.end() ? it->second(content, request) : placeholderWrapper(name, content, request);
  if (wrapper && request.parent && wrapper->parentWidget() != request.parent) wrapper->setParent(request.parent);
  return wrapper;
}

QWidget* PageRegistry::buildGate(const QString& name, ContentBuilder content, const PageRequest& request) const {
  const auto it = gates_.find(name);
  QWidget* gate = it != gates_.end() ? it->second(std::move(content), request) : placeholderGate(name, content, request);
  if (gate && request.parent && gate->parentWidget() != request.parent) gate->setParent(request.parent);
  return gate;
}

PageRegistry& appPages() {
  static PageRegistry registry;
  return registry;
}

}  // namespace ravureda
