#pragma once

#include <QPoint>
#include <QScrollArea>
#include <QSet>
#include <QSize>

#include "ole/OleControl.h"
#include "vcl/Events.h"

// A top-level window whose controls live in a client area that scrolls when the window is too
// small for them. Key preview hands every key press and release to the window's own handlers
// before the focused control handles it, and so are the keys that the window's controls pass on
// from windows of their own. Closing the application's main window ends the program.
class TForm : public QScrollArea, public OleInPlaceFrame {
    Q_OBJECT

public:
    // Set in the environment, it has the window print each visible control's rectangle on its
    // first showing to the standard error, as "control <name> <x> <y> <width> <height>".
    static constexpr char kPrintControlsVariable[] = "KIWA_PRINT_CONTROLS";

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The area the window's description puts its controls into.
    QWidget* client() const { return client_; }

    // Takes the caption, place, outer size, font and key preview from the description's root.
    void adoptDescription();

    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on);

    // A key that a control on the window passes on: with key preview on, the window's handlers
    // take it as they take a key of the window's own focused control.
    void translateAccelerator(QKeyEvent& key) override;

    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when a handler failed.
    bool previewKey(QKeyEvent* key);
    // Whether the key's release ends a press this window saw, and forgets that press.
    bool endsPressSeenHere(const QKeyEvent& release);
    void passFocusFromDisabled(QWidget* old);
    void fitOuterSize();
    void printControls() const;

    QWidget* client_;
    QMetaObject::Connection focusWatch_;
    bool keyPreview_ = false;
    // The keys pressed while this window had them, by the keyboard's own code where there is one.
    QSet<quint32> keysDown_;
    bool shownOnce_ = false;
    QSize outerSize_;
    QPoint describedPosition_;
};
