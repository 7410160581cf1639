#include "core/state_layout.h"

#include <QObject>
#include <QStringList>

namespace varnolith {

QString layoutEnding(const QString& path)
{
    return path.right(3).toLower();
}

namespace {

struct FamilyEndings {
    QStringList a;
    QStringList b;
};

// Nesticle files are layout A, NESten files layout B. There is no "st0" in list A.
const FamilyEndings nintendo = {
    {"sta", "st1", "st2", "st3", "st4", "st5", "st6", "st7", "st8", "st9"},
    {"ss0", "ss1", "ss2", "ss3", "ss4", "ss5", "ss6", "ss7", "ss8", "ss9"},
};

// REW files are layout A, helloGB files layout B. There is no "sta" in list A.
const FamilyEndings gameBoy = {
    {"st0", "st1", "st2", "st3", "st4", "st5", "st6", "st7", "st8", "st9"},
    {"gs0", "gs1", "gs2", "gs3", "gs4", "gs5", "gs6", "gs7", "gs8", "gs9"},
};

std::optional<StateLayout> match(const FamilyEndings& family, const QString& ending)
{
    if (family.a.contains(ending))
        return StateLayout::A;
    if (family.b.contains(ending))
        return StateLayout::B;
    return std::nullopt;
}

} // namespace

QString knownEndings(LayoutFamily family)
{
    switch (family) {
    case LayoutFamily::Single: break;
    case LayoutFamily::Nintendo:
        return QObject::tr(".sta or .st1 to .st9 for one emulator and .ss0 to .ss9 for the other");
    case LayoutFamily::GameBoy:
        return QObject::tr(".st0 to .st9 for one emulator and .gs0 to .gs9 for the other");
    }
    return {};
}

std::optional<StateLayout> layoutFor(LayoutFamily family, const QString& ending)
{
    switch (family) {
    case LayoutFamily::Single: return StateLayout::A;
    case LayoutFamily::Nintendo: return match(nintendo, ending);
    case LayoutFamily::GameBoy: return match(gameBoy, ending);
    }
    return std::nullopt;
}

}
