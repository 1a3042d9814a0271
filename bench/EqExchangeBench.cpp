// EQ import of a 20-filter file as a measurement program writes it: parse,
// map to the box's steps for a 20-band microphone channel, the writes that
// change a store, and the preview (the asked and the box's response with
// their largest difference).

#include "graph/EqExchange.h"
#include "graph/EqPreview.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

QString TwentyFilterFile()
{
    QString text = QStringLiteral("Filter Settings file\r\n\r\nRoom EQ V5.20\r\nNotes:\r\n\r\nEqualiser: Generic\r\n");
    for (int i = 0; i < 20; ++i) {
        const double hz = 22.123 * std::pow(2.0, i * 0.49);  // about 22 Hz .. 13 kHz
        const double gain = ((i % 9) - 5) * 1.37;
        const double q = 0.6 + (i % 7) * 0.83;
        const char* type = i == 0 ? "LSC" : i == 19 ? "HSC" : "PK";
        text += QStringLiteral("Filter %1: ON %2 Fc %3 Hz Gain %4 dB Q %5\r\n")
                    .arg(i + 1)
                    .arg(QLatin1String(type))
                    .arg(QString::number(hz, 'f', 2).replace('.', ','))
                    .arg(QString::number(gain, 'f', 1))
                    .arg(QString::number(i == 0 || i == 19 ? 0.9 : q, 'f', 3));
    }
    return text;
}

void BM_EqImportAndPreview(benchmark::State& state)
{
    const QByteArray bytes = TwentyFilterFile().toUtf8();
    const EqChannelInfo mic = *EqChannelInfoOf(3);
    const ParameterStore store;
    for (auto _ : state) {
        const EqPlan plan = PlanEqImport(ParseEqFilterBytes(bytes), mic, {QStringLiteral("MicA")});
        const auto writes = EqImportWrites(plan, store);
        const EqPreview preview = ComputeEqPreview(plan);
        benchmark::DoNotOptimize(writes.data());
        benchmark::DoNotOptimize(preview.largestDifferenceDb);
        if (plan.failed() || plan.count(EqRowStatus::Applied) != 20)
            state.SkipWithError("the file did not map");
    }
}
BENCHMARK(BM_EqImportAndPreview)->Unit(benchmark::kMillisecond);

} // namespace
