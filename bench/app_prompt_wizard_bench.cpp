// The image prompt wizard's Generate, pressed in its customize step as the
// merchant meets it, with a goal under one 16 ms frame: the holder renders
// the prompt of a template of 10 kB that names 200 variables, each
// placeholder met several times, every variable set, and a custom prompt
// after it, and the generation request leaves; timed until the platform's
// double has the request and the event loop is quiet. The floor beside it,
// in the same iterations: a bare button whose press does the same 200
// replacements over the same text and sends the same request through the
// same repository. A new wizard is brought to its customize step after
// each, untimed.

#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva/image_generations/image_generations_repository.h"
#include "quelva/image_prompt_templates/image_prompt_template.h"
#include "quelva/image_prompt_templates/image_prompt_template_repository.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_view.h"
#include "testing/fake_platform/fake_platform.h"

#include <QPushButton>
#include <QTest>

#include <QCoro/QCoroTask>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace ravureda;

struct PromptWizardBenchInput {
  quelva::ImagePromptTemplate promptTemplate;
  quelva::Json props = quelva::Json::object();
};

const PromptWizardBenchInput& promptWizardBenchInput() {
  static const PromptWizardBenchInput input = [] {
    PromptWizardBenchInput in;
    quelva::Json schema = quelva::Json::object();
    QString prompt;
    for (int i = 0; i < 200; ++i) {
      const QString key = QStringLiteral("variable_%1").arg(i);
      quelva::Json definition = quelva::Json::object();
      definition.set(QStringLiteral("placeholder"), QStringLiteral("{{%1}}").arg(key));
      if (i % 2) definition.set(QStringLiteral("name"), QStringLiteral("Variable %1").arg(i));
      definition.set(QStringLiteral("default"), QStringLiteral("value"));
      schema.set(key, definition);
      in.props.set(key, QStringLiteral("a value of %1").arg(i));
    }
    for (int i = 0; prompt.size() < 10 * 1024; ++i)
      prompt += QStringLiteral("Studio photo with {{variable_%1}} in soft light. ").arg(i % 200);
    in.promptTemplate.id = QStringLiteral("bench");
    in.promptTemplate.prompt = prompt;
    in.promptTemplate.propsSchema = quelva::JsonObject(schema);
    return in;
  }();
  return input;
}

const QString kPromptWizardBenchGenerate = QStringLiteral("/v1/image_generations/generate");

struct PromptWizardBench {
  PromptWizardBench() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    generations = std::make_unique<quelva::ImageGenerationsRepository>(*http);
    templates = std::make_unique<quelva::ImagePromptTemplateRepository>(*http);
  }
  [[nodiscard]] qsizetype generated() const { return platform.requests("POST", kPromptWizardBenchGenerate).size(); }
  // A new wizard over the product's pictures, in its customize step with
  // the bench's template and every variable set.
  void open() {
    view.reset();
    const QString host = platform.hostUrl();
    ProductImagePromptWizardServices services;
    services.holder.generations = generations.get();
    services.holder.plainClient = &plain;
    services.templates = templates.get();
    view = std::make_unique<ProductImagePromptWizardView>(
        ProductImagePromptWizardInputs{host + QStringLiteral("/storage/a.png"),
                                       {host + QStringLiteral("/storage/b.png")},
                                       QStringLiteral("prd_001"),
                                       QStringLiteral("sto_atlas01"),
                                       std::nullopt},
        services, [](std::optional<ProductImagePromptWizardResult>) {});
    view->resize(1000, 820);
    view->show();
    const PromptWizardBenchInput& in = promptWizardBenchInput();
    ProductImagePromptWizardBloc& bloc = view->bloc();
    bloc.selectTemplate(in.promptTemplate);
    (void)bloc.handleNext();
    for (int i = 0; i < 200; ++i) {
      const QString key = QStringLiteral("variable_%1").arg(i);
      bloc.setProp(key, in.props.value(key));
    }
    bloc.setCustomPrompt(QStringLiteral("  warm light  "));
    bench_support::untilQuiet();
  }

  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  quelva::HttpClient plain;
  std::unique_ptr<quelva::ImageGenerationsRepository> generations;
  std::unique_ptr<quelva::ImagePromptTemplateRepository> templates;
  std::unique_ptr<ProductImagePromptWizardView> view;
};

void BM_PromptWizardGenerate(benchmark::State& state) {
  static auto* bench = new PromptWizardBench;
  bench->open();
  const PromptWizardBenchInput& in = promptWizardBenchInput();
  QStringList placeholders, values;
  for (int i = 0; i < 200; ++i) {
    placeholders << QStringLiteral("{{variable_%1}}").arg(i);
    values << QStringLiteral("a value of %1").arg(i);
  }
  qsizetype wanted = 0;
  const bench_support::Step screen{[&] {
                                     wanted = bench->generated() + 1;
                                     QTest::mouseClick(bench->view->nextButton(), Qt::LeftButton);
                                   },
                                   [&] { bench->open(); }, [&] { return bench->generated() >= wanted; }};
  QPushButton generate(QStringLiteral("Generate"));
  QObject::connect(&generate, &QPushButton::clicked, &generate, [&] {
    QString prompt = in.promptTemplate.prompt;
    for (int i = 0; i < 200; ++i) prompt.replace(placeholders[i], values[i]);
    quelva::ImageGenerationsRepository::GenerateRequest request;
    request.aspectRatio = QStringLiteral("1:1");
    request.imageSize = QStringLiteral("2K");
    request.prompt = prompt + QStringLiteral("\n\nwarm light");
    QCoro::connect(bench->generations->generateImageGeneration(std::move(request)), &generate,
                   [](const quelva::JsonObject&) {});
  });
  generate.show();
  bench_support::untilQuiet();
  const bench_support::Step floor{[&] {
                                    wanted = bench->generated() + 1;
                                    QTest::mouseClick(&generate, Qt::LeftButton);
                                  },
                                  {}, [&] { return bench->generated() >= wanted; }};
  bench_support::timeBesideFloor(state, screen, floor);
  bench->view.reset();
}
BENCHMARK(BM_PromptWizardGenerate)->Unit(benchmark::kMillisecond);

}  // namespace
