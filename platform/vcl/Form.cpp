#include "vcl/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTextStream>
#include <QWindow>

#include "vcl/Application.h"
#include "vcl/Fonts.h"
#include "vcl/HandlerCall.h"
#include "vcl/SystemColors.h"
#include "vcl/VirtualKeys.h"
#include "vcl/X11Desktop.h"

namespace {
// A key's identity from press to release: the keyboard's code, which the modifiers held in
// between do not change, or Qt's key where the window system gives none.
quint32 keyIdentity(const QKeyEvent& key) {
    return key.nativeScanCode() != 0 ? key.nativeScanCode() : quint32(key.key());
}
}  // namespace

TForm::TForm(QWidget* parent) : QScrollArea(parent), client_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(client_);
    QPalette face = client_->palette();
    face.setColor(QPalette::Window, syscolor::btnFace());
    client_->setPalette(face);
    client_->setAutoFillBackground(true);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget*) { passFocusFromDisabled(old); });
    // The window manager's answer to the frame it will add (see fitOuterSize) arrives while the
    // controls are made, rather than being waited for as the window is shown.
    if (isWindow() && x11desktop::onX11()) {
        winId();
        x11desktop::askFrameExtents(*windowHandle());
    }
}

// The base classes still move the focus while they take the controls down: stop watching first.
TForm::~TForm() {
    disconnect(focusWatch_);
    qApp->removeEventFilter(this);
}

void TForm::adoptDescription() {
    setWindowTitle(client_->windowTitle());
    QFont font = describedFont(QFont(), client_->property("FontName").toString());
    font.setPixelSize(client_->property("FontHeight").toInt());
    client_->setFont(font);
    setKeyPreview(client_->property("KeyPreview").toBool());
    outerSize_ = client_->size();
    describedPosition_ =
        QPoint(client_->property("Left").toInt(), client_->property("Top").toInt());
    move(describedPosition_);
    resize(outerSize_);
}

void TForm::setKeyPreview(bool on) {
    if (on == keyPreview_) return;
    keyPreview_ = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The close stays refused until the handler returns: one that fails keeps the window open.
    event->ignore();
    TCloseAction action = TCloseAction::caHide;
    if (!fire(OnClose, this, action) || action == TCloseAction::caNone) return;
    event->accept();
    auto* application = TApplication::instance();
    if (application && application->MainForm() == this) application->Terminate();
}

void TForm::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    QRect reach;
    for (auto* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) reach |= child->geometry();
    }
    client_->setMinimumSize(reach.right() + 1, reach.bottom() + 1);
    fitOuterSize();
    if (qEnvironmentVariableIsSet(kPrintControlsVariable)) printControls();
}

void TForm::printControls() const {
    // In the screen's pixels from the client area's corner, grown to whole pixels, so that a
    // test can lay them over the window system's own geometry of the window.
    const qreal ratio = devicePixelRatioF();
    QTextStream err(stderr);
    for (const auto* child : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden()) continue;
        const QRectF area(QPointF(child->mapTo(this, QPoint(0, 0))) * ratio,
                          QSizeF(child->size()) * ratio);
        const QRect pixels = area.toAlignedRect();
        err << "control " << child->objectName() << ' ' << pixels.x() << ' ' << pixels.y() << ' '
            << pixels.width() << ' ' << pixels.height() << '\n';
    }
}

void TForm::fitOuterSize() {
    // The description gives the size with frame and title bar.
    const QSize frame = frameGeometry().size() - size();
    if (!frame.isEmpty()) {
        resize(outerSize_ - frame);
        return;
    }
    // On X11 the window manager adds the frame only once the window is mapped. Asked before, it
    // tells the frame it will add, so the window appears at its place and size at once. The
    // window is then placed by its client area, which lies inside the frame.
    if (!windowHandle()) return;
    const auto margins = x11desktop::frameExtentsBeforeMapping(*windowHandle());
    if (!margins) return;
    resize(outerSize_.shrunkBy(*margins));
    move(describedPosition_ + QPoint(margins->left(), margins->top()));
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // The window itself does not scroll with the keys: they belong to its handlers.
    QWidget::keyPressEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    // Every key the window system reports for this window arrives once at the window's own
    // system window, before Qt hands it to the focused control and on to its parents: preview
    // it there, and each press and release passes the preview exactly once.
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // A handler that fails ends the key's way: the focused control does not see it.
    if (isKey && watched == windowHandle() && !previewKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm::translateAccelerator(QKeyEvent& key) {
    if (keyPreview_) previewKey(&key);
}

bool TForm::endsPressSeenHere(const QKeyEvent& release) {
    return keysDown_.remove(keyIdentity(release));
}

bool TForm::previewKey(QKeyEvent* key) {
    quint16 code = virtualKeyCode(*key);
    if (key->type() == QEvent::KeyRelease) {
        // An auto-repeated key sends releases between its repeats; only the last one counts. A
        // release whose press went elsewhere, such as Return that closed a message box, is no
        // key-up of this window's.
        return key->isAutoRepeat() || !endsPressSeenHere(*key) ||
               fire(OnKeyUp, this, code, key->modifiers());
    }
    keysDown_.insert(keyIdentity(*key));
    // An arrow key without Alt moves the focus when the window's focused control does not take
    // arrow keys itself, as a push button does not; it then never reaches the window's handler.
    // A key passed on by a control's window counts as one of this window's focused control.
    const bool navigates = isArrowKey(code) && !(key->modifiers() & Qt::AltModifier) &&
                           qobject_cast<QAbstractButton*>(focusWidget());
    return navigates || fire(OnKeyDown, this, code, key->modifiers());
}

void TForm::passFocusFromDisabled(QWidget* old) {
    // Disabling the focused control passes the focus to the window itself, not to a neighbour.
    if (old && !old->isEnabled() && old->window() == this) client_->setFocus();
}
