#include "EventReport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class Report;
Report *report = nullptr;

class Report : public QObject {
public:
    explicit Report(const QString &fileName) : file_(fileName) {}
    ~Report() override { report = nullptr; }

    bool Open() { return file_.open(QIODevice::WriteOnly | QIODevice::Append); }

    void Write(const QString &line)
    {
        file_.write((line + u'\n').toUtf8());
        file_.flush();
    }

    // After what is already queued: the paint an event set off, and whatever else it posted.
    void WriteLater(const QString &line)
    {
        QTimer::singleShot(0, this, [this, line] { Write(line); });
    }

    void FocusChanged(QWidget *, QWidget *now)
    {
        if (now)
            Write(u"focus|"_s + now->window()->windowTitle() + u'|' + WidgetName(now));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Input comes to the window first, then to its widgets: seen once, at the window.
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (event->type() == QEvent::KeyRelease) {
                const auto *key = static_cast<QKeyEvent *>(event);
                if (!key->isAutoRepeat())
                    WriteLater(u"key|"_s + QKeySequence(key->key()).toString());
            } else if (event->type() == QEvent::MouseButtonRelease) {
                WriteLater(u"click|"_s + window->title());
            }
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // The framework's dialog standing unseen behind the system's own is no window shown.
        if (!widget || widget->window()->testAttribute(Qt::WA_DontShowOnScreen))
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (widget->isWindow())
                unpainted_.append(widget);
            if (const QString name = ReportedName(widget); !name.isEmpty())
                Write(u"shown|"_s + name);
            break;
        case QEvent::Hide:
            if (const QString name = ReportedName(widget); !name.isEmpty())
                Write(u"hidden|"_s + name);
            break;
        case QEvent::Paint:
            // The picture goes to the window system at the end of this update.
            if (unpainted_.removeAll(widget) > 0)
                WriteLater(u"painted|"_s + widget->windowTitle());
            break;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            if (widget->isWindow())
                Write((event->type() == QEvent::WindowActivate ? u"active|"_s : u"inactive|"_s) + widget->windowTitle());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A window by its title, a widget of the program's by its object name; Qt's own parts
    // of a widget (qt_...) and widgets without a name are not reported.
    static QString ReportedName(const QWidget *widget)
    {
        if (widget->isWindow() && !widget->windowTitle().isEmpty())
            return widget->windowTitle();
        const QString name = widget->objectName();
        return name.startsWith(u"qt_"_s) ? QString() : name;
    }

    static QString WidgetName(const QWidget *widget)
    {
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !button->text().isEmpty())
            return QString(button->text()).remove(u'&');
        if (!widget->objectName().isEmpty())
            return widget->objectName();
        return QString::fromLatin1(widget->metaObject()->className());
    }

    QFile file_;
    QList<QPointer<QWidget>> unpainted_; // shown, not drawn yet
};

} // namespace

void StartEventReport(QApplication &app)
{
    const QString fileName = qEnvironmentVariable("SPIELDEX_EVENT_LOG");
    if (fileName.isEmpty() || report)
        return;
    auto made = std::make_unique<Report>(fileName);
    if (!made->Open())
        return;
    report = made.release();
    report->setParent(&app);
    app.installEventFilter(report);
    QObject::connect(&app, &QApplication::focusChanged, report, &Report::FocusChanged);
}

void ReportEvent(const QString &kind, const QString &what)
{
    if (report)
        report->Write(kind + u'|' + what);
}
