/*
 * Serves a single class: an identifier other than CLASS_Spirit is refused before the environment's
 * options are read, which may throw too.
 */
#include "plugin/VirtualBrickPlugin.h"

#include "SpiritOperations.h"
#include "ole/Exceptions.h"
#include "plugin/VirtualBrickObject.h"

std::unique_ptr<OleObject> VirtualBrickPlugin::create(const QUuid& classId) {
    if (classId != CLASS_Spirit) throw EOleSysError(hresult::ClassNotRegistered);
    return std::make_unique<vbrick::VirtualBrickObject>(
        vbrick::VirtualBrickOptions::fromEnvironment());
}
