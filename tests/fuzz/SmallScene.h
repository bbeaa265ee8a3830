#pragma once

#include <QPainter>

#include "world/Scene.h"

// A floor of 24 x 20 cm, white with a black band, an obstacle and a wall: the vehicle just fits,
// and the light map is built in moments for each input, with light and dark to read and things
// to bump into.
inline vbrick::Scene smallScene() {
    vbrick::Scene scene;
    scene.name = QStringLiteral("klein");
    scene.pixelsPerCm = 2.0;
    scene.floor = QImage(48, 40, QImage::Format_RGB32);
    scene.floor.fill(Qt::white);
    QPainter(&scene.floor).fillRect(32, 0, 4, 40, Qt::black);
    scene.start = {12.0, 10.0, 0.0};
    scene.walls = {{{22.0, 12.0}, {22.0, 18.0}}};
    scene.obstacles = {vbrick::Obstacle::circle({21.0, 3.0}, 2.0)};
    return scene;
}
