/*
 * Turns a page setup into its paper size and Qt page layout, and adds labels to a header band.
 */
#include "platform/report/ReportDefinition.h"

namespace platform::report {

QSizeF PageSetup::paperSizeMm() const
{
    const QSizeF portrait = QPageSize(paper).size(QPageSize::Millimeter);
    // Landscape swaps the portrait size that QPageSize gives, so 210 by 297 mm becomes 297 by 210.
    return orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(QPageSize(paper), orientation, marginsMm, QPageLayout::Millimeter);
}

ReportLabel& HeaderBand::addLabel(const TextPlacement& placement, const QString& caption)
{
    ReportLabel label;
    static_cast<TextPlacement&>(label) = placement;
    label.caption = caption;
    labels.push_back(label);
    return labels.back();
}

} // namespace platform::report
