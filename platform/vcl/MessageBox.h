#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// Modal message boxes of the platform. A test can take the boxes instead of showing them.
class MessageBoxes {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    using Interceptor = std::function<void(const Box&)>;

    static void show(const Box& box);
    static void setInterceptor(Interceptor interceptor);
};
