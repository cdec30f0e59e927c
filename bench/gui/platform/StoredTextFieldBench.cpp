// A field over a stored text, offscreen: ten keys (five typed, five deleted) at the end of
// the field; one paint of it, which its blinking cursor asks for twice a second; and the
// processor time that a second of the field sitting idle takes (cpuPerSecond). The field
// holds a stored text of 64 KiB, or a text of 2,000,000 characters pasted over all; the
// paste itself is timed too.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <ctime>
#include <memory>
#include <string>

#include "gui/platform/EditedText.h"
#include "gui/platform/StoredTextField.h"

using namespace skein;

namespace {

const QString& Pasted() {
  static const QString pasted(2'000'000, QChar('P'));
  return pasted;
}

// A shown, focused field over `stored`; `paste` pastes the long text over all of it.
std::unique_ptr<QLineEdit> Field(const std::string& stored, bool paste) {
  auto field = std::make_unique<QLineEdit>();
  field->resize(400, 30);
  field->show();
  field->activateWindow();
  field->setFocus();
  StoredTextField::Edit(*field, stored);
  if (paste) {
    QGuiApplication::clipboard()->setText(Pasted());
    QTest::keyClick(field.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field.get(), Qt::Key_V, Qt::ControlModifier);
  }
  QTest::keyClick(field.get(), Qt::Key_End);
  QApplication::processEvents();
  return field;
}

// The field over 64 KiB of stored text; `paste` pastes the long text over all of it.
std::unique_ptr<QLineEdit> HeldField(bool paste) { return Field(std::string(kEditableBytes, 'L'), paste); }

void BM_TenKeys(benchmark::State& state, bool paste) {
  const auto field = HeldField(paste);
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) QTest::keyClick(field.get(), Qt::Key_X);
    for (int i = 0; i < 5; ++i) QTest::keyClick(field.get(), Qt::Key_Backspace);
  }
  state.counters["fieldUnits"] = static_cast<double>(field->text().size());
}

void BM_Paint(benchmark::State& state, bool paste) {
  const auto field = HeldField(paste);
  for (auto _ : state) field->repaint();
}

void BM_IdleSecond(benchmark::State& state, bool paste) {
  const auto field = HeldField(paste);
  for (auto _ : state) {
    const std::clock_t start = std::clock();
    QTest::qWait(1000);
    state.counters["cpuPerSecond"] = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  }
}

BENCHMARK_CAPTURE(BM_TenKeys, StoredText64KiB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TenKeys, AfterPasteOf2000000, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Paint, StoredText64KiB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Paint, AfterPasteOf2000000, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleSecond, StoredText64KiB, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_IdleSecond, AfterPasteOf2000000, true)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PasteOf2000000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const auto field = Field("OLD", false);
    QGuiApplication::clipboard()->setText(Pasted());
    QTest::keyClick(field.get(), Qt::Key_A, Qt::ControlModifier);
    state.ResumeTiming();
    QTest::keyClick(field.get(), Qt::Key_V, Qt::ControlModifier);
  }
}
BENCHMARK(BM_PasteOf2000000)->Unit(benchmark::kMillisecond);

}  // namespace
