/*
 * Passes Qt's clicked signal on to the button's own handler through fire().
 */
#include "vcl/Button.h"

#include "vcl/HandlerCall.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { fire(OnClick, this); });
}
