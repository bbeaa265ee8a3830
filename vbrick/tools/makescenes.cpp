// Paints the built-in scenes and writes them as JSON and PNG into the folder given:
//   kiwa_make_scenes vbrick/world/scenes
// Positions are in floor centimetres; every floor has 4 pixels per cm.

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "world/BuiltInScenes.h"
#include "world/SceneFile.h"

namespace {

using vbrick::BuiltInScene;
using vbrick::Obstacle;
using vbrick::Scene;

constexpr double kPixelsPerCm = 4.0;
const QColor kWhite(255, 255, 255);
const QColor kBlack(20, 20, 20);   // reads 32
const QColor kTable(62, 44, 30);   // dark wood, reads 37
const QColor kGreen(20, 160, 20);  // reads 32
const QColor kArenaFloor(236, 234, 226);
const QColor kArenaGrid(214, 211, 200);

// A floor of the given size in cm, painted by paint in cm coordinates.
template <typename Paint>
QImage paintFloor(QSizeF sizeCm, const QColor& ground, Paint paint) {
    QImage floor((sizeCm * kPixelsPerCm).toSize(), QImage::Format_RGB32);
    floor.fill(ground);
    QPainter painter(&floor);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kPixelsPerCm, kPixelsPerCm);
    paint(painter);
    return floor;
}

void strokeBand(QPainter& painter, const QPainterPath& path, double widthCm) {
    painter.setPen(QPen(kBlack, widthCm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// Walled, with room for a 40 cm square right and below the start; obstacles further out.
Scene arena() {
    const QSizeF size(200, 150);
    Scene scene;
    scene.name = QStringLiteral("Arena mit Hindernissen");
    scene.floor = paintFloor(size, kArenaFloor, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kArenaGrid, 0));  // a 10 cm grid of hairlines to judge distances by
        for (int x = 10; x < size.width(); x += 10)
            painter.drawLine(QLineF(x, 0, x, size.height()));
        for (int y = 10; y < size.height(); y += 10)
            painter.drawLine(QLineF(0, y, size.width(), y));
    });
    scene.start = {35, 35, 0};
    const QPointF corners[] = {{0.5, 0.5}, {199.5, 0.5}, {199.5, 149.5}, {0.5, 149.5}};
    for (int i = 0; i < 4; ++i) scene.walls.push_back({corners[i], corners[(i + 1) % 4]});
    scene.walls.push_back({{130, 149.5}, {130, 125}});
    scene.obstacles = {Obstacle::rectangle({150, 40}, {24, 16}), Obstacle::circle({155, 100}, 20),
                       Obstacle::rectangle({70, 125}, {30, 12}), Obstacle::circle({110, 75}, 14)};
    return scene;
}

// An A1 sheet with a wide margin of table around it.
Scene whiteSheet() {
    Scene scene;
    scene.name = QStringLiteral("Weißes Blatt");
    scene.floor = paintFloor({130, 100}, kTable, [](QPainter& painter) {
        painter.fillRect(QRectF(23, 20, 84, 60), kWhite);
    });
    scene.start = {40, 50, 0};
    return scene;
}

// An elliptic band that curves right all the way round when driven clockwise, so a program
// that only ever turns right finds it again; the start faces clockwise on its top.
Scene darkTrack() {
    Scene scene;
    scene.name = QStringLiteral("Dunkle Rundstrecke");
    scene.floor = paintFloor({180, 130}, kWhite, [](QPainter& painter) {
        QPainterPath band;
        band.addEllipse(QPointF(90, 65), 70, 45);
        strokeBand(painter, band, 3.5);
    });
    scene.start = {90, 20, 0};
    return scene;
}

// A rounded rectangle with a dent in its bottom side, so the line bends both ways.
Scene twoSensorLine() {
    Scene scene;
    scene.name = QStringLiteral("Linie für zwei Sensoren");
    scene.floor = paintFloor({180, 130}, kWhite, [](QPainter& painter) {
        QPainterPath line({55, 25});
        line.lineTo(125, 25);
        line.arcTo(QRectF(100, 25, 50, 50), 90, -90);
        line.lineTo(150, 80);
        line.arcTo(QRectF(100, 55, 50, 50), 0, -90);
        line.cubicTo({110, 105}, {105, 85}, {90, 85});
        line.cubicTo({75, 85}, {70, 105}, {55, 105});
        line.arcTo(QRectF(30, 55, 50, 50), 270, -90);
        line.lineTo(30, 50);
        line.arcTo(QRectF(30, 25, 50, 50), 180, -90);
        line.closeSubpath();
        strokeBand(painter, line, 2.0);
    });
    scene.start = {70, 25, 0};
    return scene;
}

// Five bars 3 cm wide, 15 cm apart, across the way of the left sensor from the start.
Scene greenBars() {
    Scene scene;
    scene.name = QStringLiteral("Grüne Balken");
    scene.floor = paintFloor({150, 60}, kWhite, [](QPainter& painter) {
        for (int bar = 0; bar < 5; ++bar)
            painter.fillRect(QRectF(43.5 + 15 * bar, 10, 3, 40), kGreen);
    });
    scene.start = {20, 30, 0};
    return scene;
}

Scene make(BuiltInScene which) {
    switch (which) {
        case BuiltInScene::Arena:
            return arena();
        case BuiltInScene::WhiteSheet:
            return whiteSheet();
        case BuiltInScene::DarkTrack:
            return darkTrack();
        case BuiltInScene::TwoSensorLine:
            return twoSensorLine();
        case BuiltInScene::GreenBars:
            return greenBars();
    }
    Q_UNREACHABLE();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kiwa_make_scenes <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    try {
        for (BuiltInScene which : vbrick::kBuiltInScenes) {
            Scene scene = make(which);
            scene.pixelsPerCm = kPixelsPerCm;
            vbrick::saveScene(scene,
                              folder.filePath(vbrick::builtInSceneFileName(which) + ".json"));
        }
    } catch (const vbrick::SceneError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
