/*
 * Declares a caption widget whose look is set through Qt properties, so that it can also be
 * configured by property name. With AutoSize on, a new caption or font resizes the label at once,
 * whichever was set first. Mouse events end in the three public handlers, each of which may stay
 * empty.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include "vcl/Events.h"

// A label that draws its caption on its own background. A press of any mouse button, its
// release and a left click each reach their handler; the pressed label keeps the mouse until
// the release.
class TLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int Layout READ Layout WRITE setLayout)

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor Color() const { return color_; }
    void setColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);
    // The name as it was set, not the family drawn: after "Arial" this still returns "Arial" while
    // font() names Liberation Sans.
    QString FontName() const { return fontName_; }
    void setFontName(const QString& name);
    // In pixels; Qt answers -1 while the font's size is given in points.
    int FontHeight() const { return font().pixelSize(); }
    void setFontHeight(int pixels);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    // Horizontal: 0 left, 1 right, 2 centred. Vertical layout: 0 top, 1 centred, 2 bottom.
    int Alignment() const { return alignment_; }
    // Stored unchecked and used as a table index when painting, so keep it within 0 to 2; the same
    // holds for setLayout.
    void setAlignment(int alignment);
    int Layout() const { return layout_; }
    void setLayout(int layout);

    // Fires after OnMouseUp, when the left button was pressed and released inside the label.
    TNotifyEvent OnClick;
    // X and Y count from the label's own top left corner.
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event);
    // Does nothing unless autoSize_ is set.
    void adjustSizeToCaption();

    QString caption_;
    QString fontName_;
    QColor color_;
    QColor fontColor_;
    bool transparent_ = false;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int alignment_ = 0;
    int layout_ = 0;
    // True from a left press until the release, another button's press or a double click.
    bool clickArmed_ = false;
};
