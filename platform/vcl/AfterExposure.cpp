/*
 * Holds work back until a window is on the screen. For a window already exposed the work is queued
 * at once. Otherwise a watcher filters events, on the widget until it is shown with a native
 * window and then on that native window, and queues the work at the first exposure.
 */
#include "vcl/AfterExposure.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {

// Follows the window from its showing, when its native window exists, to that window's
// exposure; then hands the work to the event loop and goes.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWidget* window, QObject* context, std::function<void()> work)
        : QObject(context), window_(window), work_(std::move(work)) {
        if (window->isVisible() && window->windowHandle()) {
            window->windowHandle()->installEventFilter(this);
        } else {
            window->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // window_ turns null when the widget is destroyed, and the conditions below dereference
        // it.
        if (!window_) return false;
        if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle()) {
            window_->removeEventFilter(this);
            window_->windowHandle()->installEventFilter(this);
        } else if (watched == window_->windowHandle() && event->type() == QEvent::Expose &&
                   window_->windowHandle()->isExposed()) {
            // deleteLater() takes effect only later, so the filter is removed first: another
            // expose event would otherwise queue the work again after it was moved out.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(work_));
            deleteLater();
        }
        // False lets the event go on to its receiver; the watcher only observes.
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> work_;
};

}  // namespace

void afterExposure(QWidget* window, QObject* context, std::function<void()> work) {
    if (const QWindow* handle = window->windowHandle(); handle && handle->isExposed()) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    // The context owns the watcher as its parent, so destroying the context also drops work still
    // waiting.
    new ExposureWatch(window, context, std::move(work));
}
