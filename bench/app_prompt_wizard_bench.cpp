// The image prompt wizard's prompt as the holder renders it before each
// generation, with a goal under 1 ms: a template of 10 kB that names 200
// variables, each placeholder met several times, every variable set, and a
// custom prompt after it. The floor beside it: the same 200 replacements
// done bare over the same text.

#include "quelva/image_prompt_templates/image_prompt_template.h"
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_logic.h"

#include <benchmark/benchmark.h>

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

void BM_PromptWizardRenderPrompt(benchmark::State& state) {
  const PromptWizardBenchInput& in = promptWizardBenchInput();
  const std::optional<quelva::ImagePromptTemplate> promptTemplate = in.promptTemplate;
  const QString heading = QStringLiteral("Template variables");
  for (auto _ : state) {
    QString prompt = _renderPrompt(promptTemplate, in.props, QStringLiteral("  warm light  "), heading);
    benchmark::DoNotOptimize(prompt);
  }
}
BENCHMARK(BM_PromptWizardRenderPrompt)->Unit(benchmark::kMicrosecond);

void BM_PromptWizardBareReplacements(benchmark::State& state) {
  const PromptWizardBenchInput& in = promptWizardBenchInput();
  QStringList placeholders, values;
  for (int i = 0; i < 200; ++i) {
    placeholders << QStringLiteral("{{variable_%1}}").arg(i);
    values << QStringLiteral("a value of %1").arg(i);
  }
  for (auto _ : state) {
    QString prompt = in.promptTemplate.prompt;
    for (int i = 0; i < 200; ++i) prompt.replace(placeholders[i], values[i]);
    benchmark::DoNotOptimize(prompt);
  }
}
BENCHMARK(BM_PromptWizardBareReplacements)->Unit(benchmark::kMicrosecond);

}  // namespace
