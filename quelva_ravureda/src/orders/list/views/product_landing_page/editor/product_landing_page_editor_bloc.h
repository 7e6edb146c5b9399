#pragma once
// The holder of the landing-page editor screen: the page (handed over by
// the list, else fetched), the editor's controller built from the page's
// template data and its own schema (the template service's when it has
// none), and the save of the edited content, which writes the page's
// "defaults" alone.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace quelva {
class ProductLandingPageRepository;
}

namespace ravureda {

class TemplateEditorController;
struct TemplateData;
struct TemplateSchema;

enum class LandingPageEditorStatus { loading, preparing, ready, failed };

struct LandingPageEditorNotice {
  enum class Kind { none, saved, saveFailed };
  Kind kind = Kind::none;
  QString text;  // the failure's text
  quint64 serial = 0;
  friend bool operator==(const LandingPageEditorNotice&, const LandingPageEditorNotice&) = default;
};

struct LandingPageEditorState {
  LandingPageEditorStatus status = LandingPageEditorStatus::loading;
  std::optional<quelva::ProductLandingPage> page;
  std::optional<FailureReason> error;  // the failure of fetching or preparing, worded when shown
  LandingPageEditorNotice notice;
  friend bool operator==(const LandingPageEditorState&, const LandingPageEditorState&) = default;
};

namespace landing_page_editor_event {
struct Start {};
}  // namespace landing_page_editor_event
using LandingPageEditorEvent = std::variant<landing_page_editor_event::Start>;

class ProductLandingPageEditorBloc final : public Bloc<LandingPageEditorState, LandingPageEditorEvent> {
  Q_OBJECT

 public:
  // `repository` outlives the holder. With `page` nothing is fetched.
  // `templateServiceUrl` empty: the deployment's.
  ProductLandingPageEditorBloc(quelva::ProductLandingPageRepository& repository, QString pageId,
                               std::optional<quelva::ProductLandingPage> page = std::nullopt,
                               QUrl templateServiceUrl = {}, QObject* parent = nullptr);
  ~ProductLandingPageEditorBloc() override;

  // Null until the editor is prepared; owned by the holder.
  [[nodiscard]] TemplateEditorController* controller() const { return controller_.get(); }

  // PUT {"defaults": data} for the page; never throws: the outcome is the
  // state's notice. The page record is not replaced by the reply.
  QCoro::Task<void> save(TemplateData data);

  // Where the editor opens: the first page of `dataPages` that the schema
  // knows; else the schema's "landing_page", its first page, or
  // "landing_page" when it has none.
  [[nodiscard]] static QString chooseTemplatePage(const TemplateSchema& schema, const QStringList& dataPages);
  // The first breakpoint of that schema page's layout; "sm" without one.
  [[nodiscard]] static QString chooseBreakpoint(const TemplateSchema& schema, const QString& pageKey);
  // The content the editor opens: the page's own; an empty one (the
  // platform creates an AI page so) is the empty landing page a new page
  // starts with. The template service's defaults are the storefront's and
  // never a landing page's content.
  [[nodiscard]] static TemplateData pageContent(const quelva::JsonObject& page);

 protected:
  QCoro::Task<void> handle(LandingPageEditorEvent event, Run run) override;

 private:
  QCoro::Task<void> prepare(Run run);

  quelva::ProductLandingPageRepository& repository_;
  QString pageId_;
  QUrl templateServiceUrl_;
  std::unique_ptr<TemplateEditorController> controller_;
  quint64 noticeSerial_ = 0;
};

}  // namespace ravureda
