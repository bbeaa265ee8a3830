#pragma once

#include <QObject>

#include "ole/Component.h"

// The plugin that makes the virtual brick a component: the registry finds it by the class
// identifier in vbrick.json.
class VirtualBrickPlugin : public QObject, public ComponentFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KIWA_COMPONENT_FACTORY_IID FILE "vbrick.json")
    Q_INTERFACES(ComponentFactory)

public:
    std::unique_ptr<OleObject> create(const QUuid& classId) override;
};
