#pragma once

#include <QPushButton>

#include "vcl/Events.h"

// A push button: a click, or Enter or Space while it has the focus, runs its handler.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    explicit TButton(QWidget* parent = nullptr);

    TNotifyEvent OnClick;
};
