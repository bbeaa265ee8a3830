#include "tools/PathPicture.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "ReadableError.h"
#include "tools/OutputFile.h"
#include "world/ObstacleShapes.h"
#include "world/Scene.h"

namespace vbrick {

namespace {

// The marks' sizes in floor centimetres: the arrow fits inside the ring, whatever its heading.
constexpr double kRingRadiusCm = 5.5;
constexpr double kRingWidthCm = 1.1;
constexpr double kArrowAheadCm = 4.0;
constexpr double kArrowBackCm = 2.6;
constexpr double kArrowNotchCm = 1.2;
constexpr double kArrowHalfWidthCm = 2.6;
constexpr double kBumpHalfCm = 2.0;
constexpr double kBumpWidthCm = 1.0;
// A white rim under every mark keeps it readable on dark floors.
constexpr double kRimCm = 0.8;
// How far each mark reaches from its centre, to fit it into a line of the legend.
constexpr double kRingReachCm = kRingRadiusCm + (kRingWidthCm + kRimCm) / 2.0;
constexpr double kArrowReachCm = (kArrowAheadCm + kArrowBackCm) / 2.0 + kRimCm;
constexpr double kBumpReachCm = kBumpHalfCm * 1.42 + (kBumpWidthCm + kRimCm) / 2.0;

// Overlays are laid out in pixels, so that their text reads the same on every scene.
constexpr int kTextPixels = 13;
constexpr int kMarginPixels = 6;
constexpr int kPaddingPixels = 5;
// Points of the run this close to an overlay count as hidden by it.
constexpr int kClearancePixels = 8;
const QColor kBacking(255, 255, 255, 225);
const QColor kText(30, 30, 30);

QFont overlayFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(kTextPixels);
    return font;
}

// The marks take lengths in floor centimetres times scale, the pixels of a centimetre on a
// painter that is not scaled, 1 on one that is scaled to the floor.
void drawStart(QPainter& painter, QPointF at, double scale) {
    painter.setBrush(Qt::NoBrush);
    const double radius = kRingRadiusCm * scale;
    painter.setPen(QPen(Qt::white, (kRingWidthCm + kRimCm) * scale));
    painter.drawEllipse(at, radius, radius);
    painter.setPen(QPen(pathmarks::kStart, kRingWidthCm * scale));
    painter.drawEllipse(at, radius, radius);
}

void drawEnd(QPainter& painter, QPointF at, double headingDegrees, double scale) {
    QTransform placed;
    placed.translate(at.x(), at.y());
    placed.rotate(headingDegrees);
    placed.scale(scale, scale);
    const QPolygonF arrow = placed.map(
        QPolygonF({QPointF(kArrowAheadCm, 0.0), QPointF(-kArrowBackCm, -kArrowHalfWidthCm),
                   QPointF(-kArrowNotchCm, 0.0), QPointF(-kArrowBackCm, kArrowHalfWidthCm)}));
    painter.setPen(
        QPen(Qt::white, kRimCm / 2.0 * scale, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(pathmarks::kEnd);
    painter.drawPolygon(arrow);
}

void drawBump(QPainter& painter, QPointF at, double scale) {
    const double half = kBumpHalfCm * scale;
    const std::array strokes{QLineF(at - QPointF(half, half), at + QPointF(half, half)),
                             QLineF(at - QPointF(half, -half), at + QPointF(half, -half))};
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), kBumpWidthCm + kRimCm},
                                        std::pair{pathmarks::kBump, kBumpWidthCm}}) {
        painter.setPen(QPen(colour, width * scale, Qt::SolidLine, Qt::RoundCap));
        for (const QLineF& stroke : strokes) painter.drawLine(stroke);
    }
}

void drawBacking(QPainter& painter, const QRect& area) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBacking);
    painter.drawRoundedRect(area, 4, 4);
}

// A bar of a round length with its length written beside it.
class ScaleBar {
public:
    ScaleBar(const QFontMetrics& metrics, const Scene& scene, int pictureWidth)
        : lengthCm_(scaleBarCm(scene.pixelsPerCm, pictureWidth)),
          barPixels_(static_cast<int>(std::lround(lengthCm_ * scene.pixelsPerCm))),
          label_(QStringLiteral("%1 cm").arg(lengthCm_)),
          size_(barPixels_ + metrics.horizontalAdvance(label_) + 3 * kPaddingPixels,
                metrics.height() + 2 * kPaddingPixels) {}

    QSize size() const { return size_; }

    void draw(QPainter& painter, const QRect& area) const {
        drawBacking(painter, area);
        const int y = area.center().y();
        const int left = area.left() + kPaddingPixels;
        painter.setPen(QPen(kText, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(left, y, left + barPixels_, y);
        for (const int end : {left, left + barPixels_}) painter.drawLine(end, y - 4, end, y + 4);
        painter.drawText(
            QRect(QPoint(left + barPixels_ + kPaddingPixels, area.top()), area.bottomRight()),
            Qt::AlignLeft | Qt::AlignVCenter, label_);
    }

private:
    int lengthCm_;
    int barPixels_;
    QString label_;
    QSize size_;
};

// Each mark with its meaning, shrunk to a line of text.
class Legend {
public:
    explicit Legend(const QFontMetrics& metrics) : line_(metrics.height() + 4) {
        int textWidth = 0;
        for (const QString& name : names()) {
            textWidth = std::max(textWidth, metrics.horizontalAdvance(name));
        }
        size_ = {line_ + textWidth + 3 * kPaddingPixels,
                 static_cast<int>(names().size()) * line_ + 2 * kPaddingPixels};
    }

    QSize size() const { return size_; }

    void draw(QPainter& painter, const QRect& area) const {
        drawBacking(painter, area);
        const double half = line_ / 2.0 - 1.0;
        for (int row = 0; row < names().size(); ++row) {
            const int top = area.top() + kPaddingPixels + row * line_;
            const QPointF centre(area.left() + kPaddingPixels + line_ / 2.0, top + line_ / 2.0);
            switch (row) {
                case 0:
                    painter.setPen(QPen(pathmarks::kPath, 3, Qt::SolidLine, Qt::RoundCap));
                    painter.drawLine(centre - QPointF(half - 1.0, 0.0),
                                     centre + QPointF(half - 1.0, 0.0));
                    break;
                case 1:
                    drawStart(painter, centre, half / kRingReachCm);
                    break;
                case 2: {
                    // The arrow turns about a point behind the middle of its length.
                    const double scale = half / kArrowReachCm;
                    drawEnd(painter,
                            centre - QPointF((kArrowAheadCm - kArrowBackCm) / 2.0 * scale, 0.0),
                            0.0, scale);
                    break;
                }
                default:
                    drawBump(painter, centre, half / kBumpReachCm);
            }
            painter.setPen(kText);
            painter.drawText(QRect(QPoint(area.left() + 2 * kPaddingPixels + line_, top),
                                   QPoint(area.right(), top + line_ - 1)),
                             Qt::AlignLeft | Qt::AlignVCenter, names()[row]);
        }
    }

private:
    static const QStringList& names() {
        static const QStringList names{QStringLiteral("Weg"), QStringLiteral("Start"),
                                       QStringLiteral("Ende"), QStringLiteral("Anstoß")};
        return names;
    }

    int line_;
    QSize size_;
};

enum class Corner { TopRight, BottomLeft, BottomRight, TopLeft };

QRect inCorner(Corner corner, const QSize& box, const QSize& picture) {
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    return {right ? picture.width() - kMarginPixels - box.width() : kMarginPixels,
            bottom ? picture.height() - kMarginPixels - box.height() : kMarginPixels, box.width(),
            box.height()};
}

// Of the corners, in the order of preference given, the first that hides the fewest points of
// the run.
Corner emptiestCorner(const std::vector<Corner>& corners, const QSize& box, const QSize& picture,
                      const std::vector<QPoint>& run) {
    Corner best = corners.front();
    auto fewest = std::numeric_limits<std::ptrdiff_t>::max();
    for (const Corner corner : corners) {
        const QRect area =
            inCorner(corner, box, picture)
                .adjusted(-kClearancePixels, -kClearancePixels, kClearancePixels, kClearancePixels);
        const auto hidden = std::count_if(run.begin(), run.end(),
                                          [&area](QPoint point) { return area.contains(point); });
        if (hidden < fewest) {
            fewest = hidden;
            best = corner;
        }
    }
    return best;
}

// The legend, preferably at the top right, and the scale bar, preferably at the bottom left,
// each in a corner of its own where it hides least of the run.
void drawOverlays(QPainter& painter, const Scene& scene, const DrivenPath& driven,
                  const QSize& picture) {
    std::vector<QPoint> run;
    for (const auto* points : {&driven.points, &driven.bumps}) {
        for (const QPointF& point : *points) run.push_back((point * scene.pixelsPerCm).toPoint());
    }
    painter.setFont(overlayFont());
    const QFontMetrics metrics(painter.font());

    const Legend legend(metrics);
    const Corner legendCorner =
        emptiestCorner({Corner::TopRight, Corner::BottomRight, Corner::TopLeft, Corner::BottomLeft},
                       legend.size(), picture, run);
    legend.draw(painter, inCorner(legendCorner, legend.size(), picture));

    const ScaleBar bar(metrics, scene, picture.width());
    std::vector<Corner> free;
    for (const Corner corner :
         {Corner::BottomLeft, Corner::BottomRight, Corner::TopLeft, Corner::TopRight}) {
        if (corner != legendCorner) free.push_back(corner);
    }
    bar.draw(painter,
             inCorner(emptiestCorner(free, bar.size(), picture, run), bar.size(), picture));
}

}  // namespace

int scaleBarCm(double pixelsPerCm, int widthPixels) {
    int chosen = 1;
    for (int magnitude = 1; magnitude <= 10000; magnitude *= 10) {
        for (const int step : {1, 2, 5}) {
            if (step * magnitude * pixelsPerCm <= widthPixels / 5.0) chosen = step * magnitude;
        }
    }
    return chosen;
}

QImage pathPicture(const Scene& scene, const DrivenPath& driven) {
    QImage picture = scene.floor.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.scale(scene.pixelsPerCm, scene.pixelsPerCm);

    painter.setPen(QPen(Qt::darkGray, kWallThicknessCm, Qt::SolidLine, Qt::RoundCap));
    for (const Wall& wall : scene.walls) painter.drawLine(wall.from, wall.to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 90, 60));
    for (const Obstacle& obstacle : scene.obstacles) drawObstacle(painter, obstacle);

    if (!driven.points.empty()) {
        QPainterPath way(driven.points.front());
        for (const QPointF& point : driven.points) way.lineTo(point);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(pathmarks::kPath, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(way);
        // A bump against the floor's edge is marked whole, just inside it.
        const QSizeF floor = scene.sizeCm();
        for (const QPointF& bump : driven.bumps) {
            drawBump(painter,
                     QPointF(std::clamp(bump.x(), kBumpReachCm, floor.width() - kBumpReachCm),
                             std::clamp(bump.y(), kBumpReachCm, floor.height() - kBumpReachCm)),
                     1.0);
        }
        // The end over the start: the ring stays in sight around the arrow.
        drawStart(painter, driven.points.front(), 1.0);
        drawEnd(painter, driven.points.back(), driven.endHeading, 1.0);
    }
    painter.restore();
    drawOverlays(painter, scene, driven, picture.size());
    painter.end();
    return picture;
}

void savePathPicture(const Scene& scene, const DrivenPath& driven, const QString& file) {
    const QImage picture = pathPicture(scene, driven);
    // Encoded in memory first: the image writer would not tell why writing the file failed.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        throw spirit::ReadableError(
            QStringLiteral("Das Bild „%1“ lässt sich nicht als PNG kodieren")
                .arg(file)
                .toStdString());
    }
    OutputFile output(file, QStringLiteral("Das Bild"));
    output.write(png);
    output.close();
}

}  // namespace vbrick
