/*
 * Measures report text in millimetres with font metrics taken on a 1200 dpi image, where device
 * pixels convert at 25.4 / 1200 mm each. FontMetricsMeasurer keeps one QFontMetricsF per distinct
 * ReportFont, resolved on first request. defaultMeasurer creates one shared instance on first use
 * and hands out references to it until the application shuts down.
 */
#include "platform/report/TextMeasurer.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <utility>

namespace platform::report {
namespace {
constexpr double referenceDpi = 1200;
constexpr double millimetresPerInch = 25.4;

double toMm(double devicePixels)
{
    // At 1200 dpi, 600 device pixels are half an inch: 600 * 25.4 / 1200 = 12.7 mm.
    return devicePixels * millimetresPerInch / referenceDpi;
}
} // namespace

const QPaintDevice& referenceDevice()
{
    // Built once, on the first call; the 1x1 image is only a paint device whose resolution the
    // metrics read. qRound(1200 / 0.0254) gives 47244 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(referenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

// Wrapping a long memo measures thousands of prefixes in the same few fonts.
struct FontMetricsMeasurer::Cache {
    QList<std::pair<ReportFont, QFontMetricsF>> metrics;

    const QFontMetricsF& metricsFor(const ReportFont& font)
    {
        // A linear search, since a report uses few fonts; a font not yet seen is resolved once and
        // appended.
        for (const auto& [known, fontMetrics] : metrics)
            if (known == font)
                return fontMetrics;
        metrics.append({font, QFontMetricsF(resolveReportFont(font), &referenceDevice())});
        return metrics.back().second;
    }
};

FontMetricsMeasurer::FontMetricsMeasurer() : cache_(std::make_unique<Cache>()) {}
FontMetricsMeasurer::~FontMetricsMeasurer() = default;

double FontMetricsMeasurer::widthMm(const ReportFont& font, const QString& text) const
{
    return toMm(cache_->metricsFor(font).horizontalAdvance(text));
}

double FontMetricsMeasurer::lineHeightMm(const ReportFont& font) const
{
    return toMm(cache_->metricsFor(font).height());
}

namespace {
FontMetricsMeasurer* sharedMeasurer = nullptr;

// Font metrics must not outlive the application's font database.
void dropSharedMeasurer()
{
    delete std::exchange(sharedMeasurer, nullptr);
}
} // namespace

const TextMeasurer& defaultMeasurer()
{
    // qAddPostRoutine runs dropSharedMeasurer when the application object goes away; the exchange
    // leaves the pointer null, so a later call builds a new measurer.
    if (sharedMeasurer == nullptr) {
        sharedMeasurer = new FontMetricsMeasurer;
        qAddPostRoutine(dropSharedMeasurer);
    }
    return *sharedMeasurer;
}

} // namespace platform::report
