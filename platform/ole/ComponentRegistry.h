#pragma once

#include <QStringList>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>

#include "ole/Component.h"

// Finds the component class behind a class identifier: classes registered in this process first,
// then the component plugins in the folder beside the program and in the installed folder.
class ComponentRegistry {
public:
    using Creator = std::function<std::unique_ptr<OleObject>()>;

    static ComponentRegistry& instance();

    void registerClass(const QUuid& classId, Creator creator);
    void unregisterClass(const QUuid& classId);

    // Throws EOleSysError "Class not registered", naming the identifier, when nothing serves it.
    std::unique_ptr<OleObject> create(const QUuid& classId);

    static QStringList searchFolders();

private:
    ComponentFactory* findPlugin(const QUuid& classId);

    std::map<QUuid, Creator> registered_;
};
