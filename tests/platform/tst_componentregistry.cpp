// The component registry: classes registered in the process, plugins found beside the program,
// and the errors for a class nothing serves.
#include <QtTest>

#include "ole/Apartment.h"
#include "ole/ComponentRegistry.h"
#include "ole/Exceptions.h"

namespace {
// The class served by the plugin. The in-process test registers the same id, so that both sources
// compete for it.
const QUuid kProbeClass{QStringLiteral("{5C0B2E7A-0000-4000-8000-0000000042AA}")};
const QUuid kNobodysClass{QStringLiteral("{5C0B2E7A-0000-4000-8000-00000000DEAD}")};
}  // namespace

class tst_ComponentRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pluginBesideTheProgramServesItsClass() {
        // Must exist before create() is called. Being declared first, it is also destroyed last,
        // after the dispatch and the object.
        OleApartment apartment;
        auto object = ComponentRegistry::instance().create(kProbeClass);
        QVERIFY(object);
        auto dispatch = object->queryDispatch(QUuid());
        QCOMPARE(dispatchMethod(*dispatch, 1, {}).toInt16(), std::int16_t{42});
    }

    void classNobodyServesIsNamedInTheError() {
        OleApartment apartment;
        try {
            ComponentRegistry::instance().create(kNobodysClass);
            // Reached only if create() returns normally; without it the test would pass when
            // nothing is thrown.
            QFAIL("created a class nobody serves");
        } catch (const EOleSysError& error) {
            QCOMPARE(error.ErrorCode(), hresult::ClassNotRegistered);
            QCOMPARE(error.Message(), QStringLiteral("Class not registered: "
                                                     "{5C0B2E7A-0000-4000-8000-00000000DEAD}"));
        }
    }

    void classRegisteredInTheProcessComesFirst() {
        OleApartment apartment;
        int created = 0;
        // The factory only counts its calls and hands back a null object; the count is enough to
        // show that it was asked instead of the plugin.
        ComponentRegistry::instance().registerClass(kProbeClass, [&created] {
            ++created;
            return std::unique_ptr<OleObject>();
        });
        ComponentRegistry::instance().create(kProbeClass);
        // The registry is shared by all slots and the factory refers to the local counter. It
        // therefore has to go before the comparison, which leaves the function early when it
        // fails.
        ComponentRegistry::instance().unregisterClass(kProbeClass);
        QCOMPARE(created, 1);
    }

    // No apartment is open here: those of the other slots end with their functions. The id is one
    // that can be created otherwise, so the error comes from the missing apartment.
    void creationNeedsTheApartment() {
        QVERIFY_THROWS_EXCEPTION(EOleSysError, ComponentRegistry::instance().create(kProbeClass));
    }

    void unknownCodesShowTheirNumber() {
        QCOMPARE(sysErrorMessage(hresult::fromBits(0x800401F3)),
                 QStringLiteral("OLE error 800401f3"));
        // The code is padded to eight hex digits: 1 becomes 00000001.
        QCOMPARE(sysErrorMessage(hresult::fromBits(0x00000001)),
                 QStringLiteral("OLE error 00000001"));
    }
};

QTEST_GUILESS_MAIN(tst_ComponentRegistry)
#include "tst_componentregistry.moc"
