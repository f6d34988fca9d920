/*
 * Builds the review page's text for screen readers from the values the renderers hold now, and
 * lets the drawn picture answer as a static text whose name and text are that whole page.
 * MarkReviewPage must come first: it installs the factory and remembers the picture.
 * ReviewPageShown then compares the fresh text with lastText and announces the change either to
 * Qt's accessibility or to the listener set by SetReaderListener. Without accessibility support in
 * Qt, only the picture is remembered and announcements do nothing.
 */
#include "PageAccessible.h"

#include "ImageButtonAccessible.h"
#include "PageLabels.h"
#include "PageLayout.h"
#include "PageValues.h"
#include "Paintdat.h"
#include "Paintlog.h"
#include "Paintpic.h"
#include "TImage.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A QPointer turns null when the picture is destroyed, so the checks below see no page rather than
// a dangling one.
QPointer<TImage> reviewPage;
ReaderListener readerListener = nullptr;

const QString &LabelText(PageLabelKind kind, int index)
{
    // Built once, on the first call, from ReviewPageLabels; a later label with the same kind and
    // index replaces an earlier one.
    static const std::map<std::pair<PageLabelKind, int>, QString> texts = [] {
        std::map<std::pair<PageLabelKind, int>, QString> made;
        for (const PageLabel &label : ReviewPageLabels())
            made[{label.kind, label.index}] = label.text;
        return made;
    }();
    // at() throws std::out_of_range where the labels hold no entry for the pair.
    return texts.at({kind, index});
}

// A label and its value as one line; a label without a value stands alone.
QString Line(PageLabelKind kind, int index, const QString &value)
{
    const QString text = value.trimmed();
    // E.g. Fact 0 with "  1996 " gives the label, a blank and "1996"; with "   " it gives the
    // label alone.
    return text.isEmpty() ? LabelText(kind, index) : LabelText(kind, index) + u' ' + text;
}

QString PageText()
{
    // Rebuilt on every call, so name, text and character count always follow the store as it is at
    // that moment; the join leaves no newline after the last line.
    return ReviewPageLines().join(u'\n');
}

} // namespace

QStringList ReviewPageLines()
{
    const auto value = [](int slot) { return DetailPageValue(slot); };
    // A null value gives a null text, which Line treats as no value, so only the label is read.
    const auto text = [&](int slot) { return value(slot).isNull() ? QString() : value(slot).toText(); };
    QStringList lines;
    // The title is read first and again inside the screenshot line.
    const QString title = DisplayTitle(value(0));
    lines << title;
    for (int k = 0; k < PageLayout::FactCount; ++k)
        lines << Line(PageLabelKind::Fact, k, text(8 + k));
    for (int k = 0; k < PageLayout::HardwareCount; ++k)
        lines << Line(PageLabelKind::Hardware, k, text(14 + k));
    lines << LabelText(PageLabelKind::Heading, 0);
    for (int i = 0; i < PageLayout::RatingCount; ++i)
        lines << Line(PageLabelKind::Rating, i, RatingRowWords(value(2 + i)));
    lines << Line(PageLabelKind::Overall, 0, OverallWords(value(1)));
    // Only the gold and platinum codes add a line; 0 or any other code adds none.
    const int award = BadgeAwardCode();
    if (award == int(Award::Gold) || award == int(Award::Platinum))
        lines << AwardName(Award(award));
    if (BadgeExtraCd())
        lines << ExtraCdName();
    lines << ScreenshotWords(ScreenshotShownCode(), title);
    return lines;
}

#if QT_CONFIG(accessibility)

namespace {

// Cleared whenever the page is marked, the listener changes or nobody listens, so the next shown
// page counts as new.
QString lastText; // what readers were last told; empty while none listens

// The drawn page: a static text (a label, to AT-SPI) whose name is the whole page, with a
// text interface for reading it line by line.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(TImage *page) : QAccessibleWidget(page, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt finds the text interface through interface_cast, so this one object serves as both
        // the widget and its text.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return PageText();
        // The description stays empty: the whole page travels in the name.
        if (t == QAccessible::Description)
            return {};
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = PageText();
        const int start = qBound(0, startOffset, int(all.size()));
        // Offsets are clamped to the text: with 50 characters, 40 to -1 gives 40..50, 60 to
        // anything gives the empty text, and 20 to 10 gives the empty text because the end is
        // raised to the start.
        const int end = endOffset < 0 ? int(all.size()) : qBound(start, endOffset, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(PageText().size()); }

    // Read, never edited or selected.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};

QAccessibleInterface *MakePageInterface(const QString &className, QObject *object)
{
    // Only the marked picture gets this interface; for any other object nullptr lets Qt ask the
    // next factory.
    if (className == QStringLiteral("TImage") && object && object == reviewPage.data())
        return new PageAccessible(reviewPage.data());
    return nullptr;
}

void Tell(QAccessibleEvent *event)
{
    // A listener replaces Qt's path entirely, so a test hears every event even with no reader
    // running.
    if (readerListener)
        readerListener(event);
    else
        QAccessible::updateAccessibility(event);
}

} // namespace

void MarkReviewPage(TImage *page)
{
    // Asked before the pictures' factory, which is installed first.
    InstallImageAccessibility();
    QAccessible::installFactory(MakePageInterface);
    reviewPage = page;
    // Cleared so the first show after marking announces even when its text equals the previous
    // page's.
    lastText.clear();
}

void ReviewPageShown()
{
    // With no page or nobody listening, forgetting the text makes the current page count as new
    // once a reader appears.
    if (!reviewPage || (!readerListener && !QAccessible::isActive())) {
        lastText.clear();
        return;
    }
    const QString text = PageText();
    // Unchanged or hidden: nothing is sent and lastText keeps the old text, so a change made while
    // hidden is announced when the page is next shown visible.
    if (text == lastText || !reviewPage->isVisible())
        return;
    // The old text becomes the replaced text of the update event at offset 0: the whole text is
    // replaced at once.
    const QString before = std::exchange(lastText, text);
    // The name change goes first, then the text change.
    QAccessibleEvent named(reviewPage.data(), QAccessible::NameChanged);
    Tell(&named);
    QAccessibleTextUpdateEvent changed(reviewPage.data(), 0, before, text);
    Tell(&changed);
}

void SetReaderListener(ReaderListener listener)
{
    // Cleared so the new listener hears the next shown page even if it is unchanged.
    readerListener = listener;
    lastText.clear();
}

#else

void MarkReviewPage(TImage *page)
{
    // Only remembered; ReviewPageLines still works from the store.
    reviewPage = page;
}

void ReviewPageShown() {}
void SetReaderListener(ReaderListener) {}

#endif
